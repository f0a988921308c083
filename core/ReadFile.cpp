/*
 * Opens and reads whole files under a size limit, and turns a failure into a finding.
 * OpenForReading refuses whatever is not a regular file within the limit, and ReadFile builds on
 * it and then reads until the file ends. A failure travels as a ReadError, with errno where a
 * system call gave one, until ReadErrorFinding puts it into a finding.
 */
#include "ReadFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>

namespace kio {
namespace {

ReadError OpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return {ReadErrorCode::Missing, error};
    case EACCES:
    case EPERM:
        return {ReadErrorCode::AccessDenied, error};
    case EISDIR:
        return {ReadErrorCode::Folder, error};
    default:
        return {ReadErrorCode::ReadFailed, error};
    }
}

} // namespace

std::variant<OpenedFile, ReadError> OpenForReading(const std::string& path, std::size_t maxSize) {
    FileDescriptor fd(OpenFile(path, OpenFor::Reading));
    if (!fd)
        return OpenError(errno);
    FileStatus status;
    // The status is taken from the open descriptor and not from the path, so it describes the very
    // file that will be read even if the name is given to another one meanwhile.
    if (!StatusOf(fd.Get(), status))
        return ReadError{ReadErrorCode::ReadFailed, errno};
    // Tested before the regular-file check, which would otherwise report a folder as NotRegular.
    if (status.folder)
        return ReadError{ReadErrorCode::Folder, EISDIR};
    if (!status.regular)
        return ReadError{ReadErrorCode::NotRegular, 0};
    // A file of exactly maxSize bytes is accepted. The check also comes before the cast below,
    // which therefore can't cut the size short.
    if (status.size > maxSize)
        return ReadError{ReadErrorCode::TooLarge, 0};
    return OpenedFile{std::move(fd), static_cast<std::size_t>(status.size)};
}

std::variant<std::string, ReadError> ReadFile(const std::string& path, std::size_t maxSize) {
    auto opened = OpenForReading(path, maxSize);
    if (auto* error = std::get_if<ReadError>(&opened))
        return *error;
    auto& file = std::get<OpenedFile>(opened);
    // One byte more than the size: a file that grew since fstat is read to its limit, not cut.
    std::string bytes(file.size + 1, '\0');
    std::size_t got = 0;
    while (true) {
        const auto n = ReadFully(file.fd.Get(),
                                 std::span(reinterpret_cast<std::uint8_t*>(bytes.data()) + got, bytes.size() - got));
        if (!n)
            return ReadError{ReadErrorCode::ReadFailed, errno};
        got += *n;
        // Room left in the buffer means the end of the file was reached. For a file of 10 bytes
        // the buffer has 11, so one round is enough unless the file has grown.
        if (got < bytes.size())
            break;
        // The buffer is full here. It is never larger than maxSize + 1, so being past maxSize
        // means that one byte too many was really read.
        if (bytes.size() > maxSize)
            return ReadError{ReadErrorCode::TooLarge, 0};
        // Doubling keeps the number of rounds small, and the cap leaves just the one extra byte
        // that tells a file at the limit from one beyond it.
        bytes.resize(std::min(bytes.size() * 2, maxSize + 1));
    }
    // Drops the unused zero bytes at the end, at least one on this path.
    bytes.resize(got);
    return bytes;
}

Finding ReadErrorFinding(const ReadError& error, const std::string& path, std::size_t maxSize) {
    Finding finding;
    finding.position.file = path;
    const std::string number = std::to_string(error.error);
    switch (error.code) {
    case ReadErrorCode::Missing:
        finding.code = FindingCode::FileMissing;
        finding.values = {number};
        break;
    case ReadErrorCode::AccessDenied:
        finding.code = FindingCode::FileAccessDenied;
        finding.values = {number};
        break;
    case ReadErrorCode::Folder:
        finding.code = FindingCode::FileIsFolder;
        break;
    case ReadErrorCode::NotRegular:
        finding.code = FindingCode::FileNotRegular;
        break;
    case ReadErrorCode::TooLarge:
        finding.code = FindingCode::FileTooLarge;
        // The limit in units of 1,048,576 bytes, rounded down: 5,242,880 gives "5".
        finding.values = {std::to_string(maxSize >> 20)};
        break;
    case ReadErrorCode::ReadFailed:
        finding.code = FindingCode::FileReadFailed;
        finding.values = {number};
        break;
    }
    return finding;
}

} // namespace kio
