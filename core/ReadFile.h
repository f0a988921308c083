#pragma once
// One way to read a whole file: its bytes, or why not as a code, with a size limit so that no
// file can take the memory a reader was not made for.

#include "FileIo.h"
#include "Finding.h"

#include <cstddef>
#include <string>
#include <variant>

namespace kio {

enum class ReadErrorCode {
    Missing,      // there is no such file (or a part of its folder is missing)
    AccessDenied, // the file or its folder may not be read
    Folder,       // the name is a folder
    NotRegular,   // a device, a pipe or the like
    TooLarge,     // larger than the limit
    ReadFailed,   // opening or reading failed otherwise
};

struct ReadError {
    ReadErrorCode code = ReadErrorCode::ReadFailed;
    int error = 0; // errno where the system gave one

    friend bool operator==(const ReadError&, const ReadError&) = default;
};

// An open regular file of at most the limit, and its size, for a reader that fills its own buffer.
struct OpenedFile {
    FileDescriptor fd;
    std::size_t size = 0;
};
std::variant<OpenedFile, ReadError> OpenForReading(const std::string& path, std::size_t maxSize);

std::variant<std::string, ReadError> ReadFile(const std::string& path, std::size_t maxSize);

// The error as a finding at the file: FileMissing, FileTooLarge (with the limit in MB) and so on.
Finding ReadErrorFinding(const ReadError& error, const std::string& path, std::size_t maxSize);

} // namespace kio
