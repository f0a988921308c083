#include "FileIo.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kio {

void FileDescriptor::Reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

bool FileDescriptor::Close() {
    // Linux frees the descriptor even when close fails, so it is never closed twice.
    return ::close(Release()) == 0;
}

std::optional<std::size_t> ReadFully(int fd, std::span<std::uint8_t> buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::optional<std::size_t> ReadFullyAt(int fd, std::span<std::uint8_t> buffer, off_t offset) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::pread(fd, buffer.data() + got, buffer.size() - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

namespace {

// A write that makes no progress and reports no error would loop for ever.
bool Advance(ssize_t n, std::span<const std::uint8_t>& bytes) {
    if (n == 0)
        errno = EIO;
    if (n <= 0)
        return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    return true;
}

} // namespace

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (!Advance(n, bytes))
            return false;
    }
    return true;
}

bool WriteFullyAt(int fd, std::span<const std::uint8_t> bytes, off_t offset, std::size_t* written) {
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        std::span<const std::uint8_t> rest = bytes.subspan(done);
        const ssize_t n = ::pwrite(fd, rest.data(), rest.size(), offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = Advance(n, rest);
        done = bytes.size() - rest.size();
    }
    if (written)
        *written = done;
    return ok;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.Get());
}

mode_t DefaultFileMode() {
    // umask can only be read by setting it; the program runs one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace kio
