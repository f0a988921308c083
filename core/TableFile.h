#pragma once
// Speed table files: a 38,880-byte image of a SpeedTable, named after the source selection,
// resolved against the data folder.

#include "SpeedTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kio {

// machine + material + wire + ".dat", byte for byte.
std::string DataFileName(const std::string& machine, const std::string& wire, const std::string& material);
// A name stays in the current folder: no '/', no NUL byte, not empty. Other bytes (GBK included) pass.
bool IsValidDataFileName(const std::string& name);

// What a reader saw of a table file, to tell later whether someone has written it since: its size,
// its modification time and a hash of the bytes a load reads (the image; a longer file's tail
// counts through the size only).
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // nanoseconds since the epoch
    std::uint64_t hash = 0;      // 64-bit FNV-1a, by words
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

enum class LoadResult {
    Loaded,       // a whole image was read (a longer file's tail is ignored)
    Short,        // the file ended early; only the whole values it holds were replaced
    CreatedEmpty, // the file did not exist and was created empty; nothing read
    Missing,      // the file did not exist and creation was not asked for; nothing read
    OpenFailed,   // the file could not be opened or read; nothing read
    InvalidName,  // the name would leave the current folder; nothing read, nothing created
};

struct LoadOutcome {
    LoadResult result = LoadResult::OpenFailed;
    std::size_t bytesRead = 0; // bytes of the file that were read (at most one image)
    int error = 0;             // errno of the failure, 0 otherwise
    // The file as it was read, or as it was created; taken on the open file, so a file that
    // another program replaces meanwhile cannot be mistaken for the one read.
    std::optional<FileStamp> stamp = std::nullopt;
};

enum class MissingFile { Create, Leave };

// Reads the file into the table. A missing file is created empty when asked (the window does,
// the command-line tool does not). The table keeps whatever the file does not cover. The name is
// resolved against the folder, the current one when none is given.
LoadOutcome LoadTable(const std::string& name, SpeedTable& table, MissingFile missing = MissingFile::Create,
                      const std::string& folder = {});

enum class SaveResult {
    Saved,
    InvalidName, // nothing written
    OpenFailed,  // the old file is write-protected or the temporary file could not be made; nothing changed
    WriteFailed, // writing or flushing failed; the old file is untouched, the temporary removed
    RenameFailed // the new file could not replace the old one; the old file is untouched
};

struct SaveOutcome {
    SaveResult result = SaveResult::OpenFailed;
    int error = 0;                                 // errno of the failure, 0 on success
    std::optional<FileStamp> stamp = std::nullopt; // the new file's, when saved
};

// Atomic: writes the whole image to a temporary file in the same folder, flushes it to disk,
// then renames it over the old file. The name is resolved against the folder, the current one
// when none is given.
SaveOutcome SaveTable(const std::string& name, const SpeedTable& table, const std::string& folder = {});

// The file's stamp now; nothing when it does not exist or cannot be read.
std::optional<FileStamp> StampTableFile(const std::string& name, const std::string& folder = {});

// Words for a result, for the command-line tool and the save dialog.
std::string Describe(const LoadOutcome& outcome);
std::string Describe(const SaveOutcome& outcome);

} // namespace kio
