#pragma once
// Saving a whole file in a folder that several users and PCs share, without changing what the
// file is: a symbolic link stays a link (its target gets the new content), hard links stay
// linked, the owner and group stay. The new content replaces the old atomically (a temporary
// `NAME.XXXXXX` beside the file, flushed, renamed over it) wherever that keeps the file what it
// is; otherwise it is written in place, the old content kept as `NAME.bak` meanwhile when the
// folder allows. Savers hold an exclusive lock from their check to the replace: on the file
// itself on POSIX; on Windows, where a file held open cannot be replaced, on `NAME.lock` beside
// it, which goes away with the last saver.

#include "FileIo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kio {

enum class FileSaveResult {
    Saved,
    OpenFailed,   // the file is write-protected, or nothing could be created for it; nothing written
    WriteFailed,  // writing or flushing failed; the old content is whole (put back when written in place)
    RenameFailed, // the new file could not replace the old one; the old file is untouched
    Locked,       // another saver held the file throughout the wait; nothing written
    Refused,      // the caller's check refused the file as it found it; nothing written
    Damaged,      // writing in place failed and the old content could not be put back
};

enum class FileSaveMethod { Replaced, InPlace };

struct FileSaveOutcome {
    FileSaveResult result = FileSaveResult::OpenFailed;
    int error = 0; // errno of the failure (EWOULDBLOCK when Locked), 0 otherwise
    FileSaveMethod method = FileSaveMethod::Replaced;
    FileStatus written = {}; // the saved file as it was left, when Saved
    std::string backup = {}; // Damaged: where the old content is kept; empty when nowhere
};

struct FileSaveOptions {
    // The saved file's permissions; by default the old file's, or those of any new file.
    std::optional<mode_t> mode = std::nullopt;
    // Runs once the file is locked, before anything is written, with the file open for
    // reading (-1 when it does not exist); false stops the save as Refused.
    std::function<bool(int fd)> check = {};
};

// Makes bytes the whole content of the file at path, creating it when it does not exist.
FileSaveOutcome SaveFile(const std::string& path, std::span<const std::uint8_t> bytes,
                         const FileSaveOptions& options = {});

} // namespace kio
