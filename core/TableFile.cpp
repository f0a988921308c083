#include "TableFile.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kio {

namespace {

// Owns an open file descriptor and closes it, unchecked, unless it was released.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(-1); }

    explicit operator bool() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Reads until the buffer is full or the file ends; returns the byte count, or -1 with errno set.
ssize_t ReadFully(int fd, std::span<std::uint8_t> buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// The replacement keeps the old file's permissions, or gets those of any newly created file.
mode_t NewFileMode(const std::string& name) {
    struct stat old {};
    if (::stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        return old.st_mode & 0777;
    // umask can only be read by setting it; the program runs one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail the save.
void SyncFolder(const std::string& name) {
    const FileDescriptor folder(::open(name.empty() ? "." : name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.Get());
}

constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// FNV-1a taken eight bytes at a time (the rest byte by byte): a change of any one word always
// changes the hash, and a load pays a few microseconds for it instead of tens.
std::uint64_t ContentHash(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = kFnvOffsetBasis;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        hash = (hash ^ word) * kFnvPrime;
    }
    for (; at < bytes.size(); ++at)
        hash = (hash ^ bytes[at]) * kFnvPrime;
    return hash;
}

// The stamp of an open file, given the bytes of it that a load reads.
std::optional<FileStamp> StampOf(int fd, std::span<const std::uint8_t> leading) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return FileStamp{static_cast<std::uint64_t>(info.st_size),
                     info.st_mtim.tv_sec * kNanosecondsPerSecond + info.st_mtim.tv_nsec, ContentHash(leading)};
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

} // namespace

std::string DataFileName(const std::string& machine, const std::string& wire, const std::string& material) {
    return machine + material + wire + ".dat";
}

bool IsValidDataFileName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

LoadOutcome LoadTable(const std::string& name, SpeedTable& table, MissingFile missing, const std::string& folder) {
    if (!IsValidDataFileName(name))
        return {LoadResult::InvalidName};
    const std::string path = InFolder(folder, name);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file && errno == ENOENT) {
        if (missing == MissingFile::Leave)
            return {LoadResult::Missing, 0, ENOENT};
        if (const FileDescriptor created(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)); created)
            return {LoadResult::CreatedEmpty, 0, 0, StampOf(created.Get(), {})};
        if (errno != EEXIST)
            return {LoadResult::OpenFailed, 0, errno};
        // Created by someone else in the meantime: read what is there now.
        file.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    }
    if (!file)
        return {LoadResult::OpenFailed, 0, errno};

    TableImage image;
    const ssize_t got = ReadFully(file.Get(), image);
    if (got < 0)
        return {LoadResult::OpenFailed, 0, errno};
    const auto bytesRead = static_cast<std::size_t>(got);
    const std::span<const std::uint8_t> read(image.data(), bytesRead);
    table.ReplaceLeadingValues(read);
    return {bytesRead == kImageSize ? LoadResult::Loaded : LoadResult::Short, bytesRead, 0, StampOf(file.Get(), read)};
}

SaveOutcome SaveTable(const std::string& name, const SpeedTable& table, const std::string& folder) {
    if (!IsValidDataFileName(name))
        return {SaveResult::InvalidName};
    const std::string path = InFolder(folder, name);
    // Replacing the file by a rename would get round a file that is write-protected; keep it protected.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return {SaveResult::OpenFailed, errno};

    std::string temporary = path + ".XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        return {SaveResult::OpenFailed, errno};
    const auto fail = [&](SaveResult result) {
        const int error = errno;
        file.Reset(-1);
        ::unlink(temporary.c_str());
        return SaveOutcome{result, error};
    };

    if (::fchmod(file.Get(), NewFileMode(path)) != 0)
        return fail(SaveResult::OpenFailed);
    const TableImage image = table.Image();
    if (!WriteFully(file.Get(), image) || ::fsync(file.Get()) != 0)
        return fail(SaveResult::WriteFailed);
    // The rename keeps the time the data got, so the stamp is the new file's.
    const std::optional<FileStamp> stamp = StampOf(file.Get(), image);
    // close can report a write error that fsync did not (network file systems).
    if (::close(file.Release()) != 0)
        return fail(SaveResult::WriteFailed);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(SaveResult::RenameFailed);
    SyncFolder(folder);
    return {SaveResult::Saved, 0, stamp};
}

std::optional<FileStamp> StampTableFile(const std::string& name, const std::string& folder) {
    if (!IsValidDataFileName(name))
        return std::nullopt;
    const std::string path = InFolder(folder, name);
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return std::nullopt;
    TableImage image;
    const ssize_t got = ReadFully(file.Get(), image);
    if (got < 0)
        return std::nullopt;
    return StampOf(file.Get(), std::span(image.data(), static_cast<std::size_t>(got)));
}

std::string Describe(const LoadOutcome& outcome) {
    switch (outcome.result) {
    case LoadResult::Loaded:
        return "loaded";
    case LoadResult::Short:
        return "short file: only " + std::to_string(outcome.bytesRead) + " of " + std::to_string(kImageSize) + " bytes";
    case LoadResult::CreatedEmpty:
        return "no such file; created it empty";
    case LoadResult::Missing:
        return "no such file";
    case LoadResult::OpenFailed:
        return "cannot read: " + ErrorText(outcome.error);
    case LoadResult::InvalidName:
        return "not a file name in the current folder";
    }
    return "unknown result";
}

std::string Describe(const SaveOutcome& outcome) {
    switch (outcome.result) {
    case SaveResult::Saved:
        return "saved";
    case SaveResult::InvalidName:
        return "not a file name in the current folder";
    case SaveResult::OpenFailed:
        return "cannot create: " + ErrorText(outcome.error);
    case SaveResult::WriteFailed:
        return "cannot write: " + ErrorText(outcome.error);
    case SaveResult::RenameFailed:
        return "cannot replace the old file: " + ErrorText(outcome.error);
    }
    return "unknown result";
}

} // namespace kio
