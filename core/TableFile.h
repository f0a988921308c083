#pragma once
// Speed table files: a 38,880-byte image of a SpeedTable, named after the source selection,
// resolved against the current folder.

#include "SpeedTable.h"

#include <cstdint>
#include <string>

namespace kio {

// machine + material + wire + ".dat", byte for byte.
std::string DataFileName(const std::string& machine, const std::string& wire, const std::string& material);
// A name stays in the current folder: no '/', no NUL byte, not empty. Other bytes (GBK included) pass.
bool IsValidDataFileName(const std::string& name);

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
    int error = 0; // errno of the failure, 0 on success
};

// Atomic: writes the whole image to a temporary file in the same folder, flushes it to disk,
// then renames it over the old file.
SaveOutcome SaveTable(const std::string& name, const SpeedTable& table);

// Words for a result, for the command-line tool and the save dialog.
std::string Describe(const LoadOutcome& outcome);
std::string Describe(const SaveOutcome& outcome);

} // namespace kio
