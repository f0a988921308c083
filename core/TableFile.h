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
    InvalidName,  // nothing written
    OpenFailed,   // the old file is write-protected or nothing could be created for it; nothing changed
    WriteFailed,  // writing or flushing failed; the old content is whole, the temporary removed
    RenameFailed, // the new file could not replace the old one; the old file is untouched
    Locked,       // another user went on saving the file throughout the wait; nothing written
    Changed,      // someone else wrote the file since the caller read it; nothing written
    Deleted,      // someone else removed the file since the caller read it; nothing written
    Damaged,      // writing in place failed midway and the old image could not be put back
};

struct SaveOutcome {
    SaveResult result = SaveResult::OpenFailed;
    int error = 0; // errno of the failure, 0 otherwise
    // Saved: the new file's. Changed: the file's as found, to save over it once the user agrees.
    std::optional<FileStamp> stamp = std::nullopt;
    std::string backup = {}; // Damaged: the file that keeps the old image; empty when none could be made
};

// Writes the whole image as the file, keeping what the file is (a link, its other names, its
// owner and group, its permissions): atomically through a temporary file beside it wherever
// that keeps it so, otherwise in place with the old image kept as NAME.bak meanwhile. Other
// savers are kept out by a lock on the file. Temporary files (NAME.XXXXXX) and NAME.bak never
// end in ".dat", so they are never taken for tables.
SaveOutcome SaveTable(const std::string& name, const SpeedTable& table, const std::string& folder = {});

// The same, only when the file is still as the caller last saw it: expected is the stamp a
// load or save gave, or nothing for a file that was not there. Checked under the save's lock,
// so no other save can come between the check and the write.
SaveOutcome SaveTableIfUnchanged(const std::string& name, const SpeedTable& table,
                                 const std::optional<FileStamp>& expected, const std::string& folder = {});

// The file's stamp now; nothing when it does not exist or cannot be read.
std::optional<FileStamp> StampTableFile(const std::string& name, const std::string& folder = {});

// Words for a result, for the command-line tool and the save dialog.
std::string Describe(const LoadOutcome& outcome);
std::string Describe(const SaveOutcome& outcome);

} // namespace kio
