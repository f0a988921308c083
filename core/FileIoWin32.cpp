// The file calls on Windows: wide-character names made from UTF-8, handles behind C runtime
// descriptors in binary mode, and the system's errors told as errno values.

#include "FileIo.h"
#include "Utf8Path.h"

#include <cerrno>
#include <limits>
#include <random>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace kio {
namespace {

// 100-nanosecond ticks from 1601 to 1970.
constexpr std::int64_t kEpochTicks = 116'444'736'000'000'000;

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// Adopts a handle as a descriptor, or closes it; -1 with errno set.
int Adopt(HANDLE handle, int flags) {
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(::GetLastError());
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

int ErrnoOf(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EAGAIN;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    default:
        return EIO;
    }
}

void FileDescriptor::Reset(int fd) {
    if (m_fd >= 0)
        ::_close(m_fd);
    m_fd = fd;
}

bool FileDescriptor::Close() {
    return ::_close(Release()) == 0;
}

int OpenFile(const std::string& path, OpenFor purpose) {
    const std::wstring name = WideFromUtf8(path);
    const DWORD access = purpose == OpenFor::Reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // Others may go on reading, writing and renaming, as on POSIX.
    const HANDLE handle =
        ::CreateFileW(name.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            errno = EISDIR;
            return -1;
        }
        ::SetLastError(ERROR_ACCESS_DENIED);
    }
    return Adopt(handle, purpose == OpenFor::Reading ? _O_RDONLY : _O_RDWR);
}

int CreateNewFile(const std::string& path, mode_t) {
    const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return Adopt(handle, _O_RDWR);
}

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 pick{std::random_device{}()};
    constexpr int kAttempts = 100;
    constexpr int kSuffix = 6;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = path + ".";
        for (int i = 0; i < kSuffix; ++i)
            temporary += kLetters[pick() % (sizeof kLetters - 1)];
        const int fd = CreateNewFile(temporary, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool RenameFile(const std::string& from, const std::string& to, bool replace) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), flags))
        return true;
    errno = ErrnoOf(::GetLastError());
    return false;
}

bool RemoveFile(const std::string& path) {
    if (::DeleteFileW(WideFromUtf8(path).c_str()))
        return true;
    errno = ErrnoOf(::GetLastError());
    return false;
}

namespace {

bool StatusOf(HANDLE handle, FileStatus& status) {
    // A device or a pipe has no file information; it is simply no regular file.
    if (const DWORD type = ::GetFileType(handle); type != FILE_TYPE_DISK && type != FILE_TYPE_UNKNOWN) {
        status = FileStatus{};
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        errno = ErrnoOf(::GetLastError());
        return false;
    }
    const auto join = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
    constexpr std::int64_t kNanosecondsPerTick = 100;
    status.size = join(info.nFileSizeHigh, info.nFileSizeLow);
    status.modified =
        (static_cast<std::int64_t>(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) -
         kEpochTicks) *
        kNanosecondsPerTick;
    status.device = info.dwVolumeSerialNumber;
    status.index = join(info.nFileIndexHigh, info.nFileIndexLow);
    status.links = info.nNumberOfLinks;
    status.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.regular = !status.folder;
    status.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    return true;
}

} // namespace

bool StatusOf(int fd, FileStatus& status) {
    return StatusOf(HandleOf(fd), status);
}

bool StatusOf(const std::string& path, FileStatus& status) {
    // Backup semantics open folders too; nothing is read or written through the handle.
    const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(::GetLastError());
        return false;
    }
    const bool ok = StatusOf(handle, status);
    ::CloseHandle(handle);
    return ok;
}

bool TruncateFile(int fd, std::uint64_t size) {
    const HANDLE handle = HandleOf(fd);
    LARGE_INTEGER position{};
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    // The end is set at the file pointer; the pointer goes back where it was.
    if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) ||
        !::SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
        errno = ErrnoOf(::GetLastError());
        return false;
    }
    ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
    return true;
}

bool FlushFile(int fd) {
    if (::FlushFileBuffers(HandleOf(fd)))
        return true;
    errno = ErrnoOf(::GetLastError());
    return false;
}

// A new file takes the folder's permissions, which is what keeps it what it was on Windows.
bool SetFileMode(int, mode_t) {
    return true;
}

bool SetFileOwner(int, unsigned, unsigned) {
    return true;
}

int TryLockFile(int fd) {
    OVERLAPPED whole{};
    constexpr DWORD kAll = 0xFFFFFFFF;
    if (::LockFileEx(HandleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, kAll, kAll, &whole))
        return 0;
    return ErrnoOf(::GetLastError());
}

std::optional<std::string> FinalTarget(const std::string& path) {
    return path;
}

int OpenSaveLock(const std::string& path) {
    // Deleted with its last handle, so no lock file stays behind; one about to be deleted
    // refuses to open (EACCES), which the saver takes as held.
    const HANDLE handle =
        ::CreateFileW(WideFromUtf8(path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    return Adopt(handle, _O_RDWR);
}

namespace {

constexpr std::size_t kMaxChunk = std::numeric_limits<DWORD>::max() / 2;

// One read or write of at most kMaxChunk bytes, at the offset when one is given; the count, or
// -1 with errno set. A positioned call moves the file pointer on Windows, so it is put back.
long long Transfer(int fd, void* data, std::size_t size, const std::uint64_t* offset, bool write) {
    const HANDLE handle = HandleOf(fd);
    LARGE_INTEGER position{};
    if (offset && !::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT)) {
        errno = ErrnoOf(::GetLastError());
        return -1;
    }
    OVERLAPPED at{};
    if (offset) {
        at.Offset = static_cast<DWORD>(*offset);
        at.OffsetHigh = static_cast<DWORD>(*offset >> 32);
    }
    const auto count = static_cast<DWORD>(size < kMaxChunk ? size : kMaxChunk);
    DWORD done = 0;
    BOOL ok = write ? ::WriteFile(handle, data, count, &done, offset ? &at : nullptr)
                    : ::ReadFile(handle, data, count, &done, offset ? &at : nullptr);
    if (!ok && !write && ::GetLastError() == ERROR_HANDLE_EOF)
        ok = TRUE; // a positioned read past the end
    const DWORD error = ::GetLastError();
    if (offset)
        ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
    if (!ok) {
        errno = ErrnoOf(error);
        return -1;
    }
    return done;
}

std::optional<std::size_t> Read(int fd, std::span<std::uint8_t> buffer, const std::uint64_t* offset) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        std::uint64_t at = offset ? *offset + got : 0;
        const long long n = Transfer(fd, buffer.data() + got, buffer.size() - got, offset ? &at : nullptr, false);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bool Write(int fd, std::span<const std::uint8_t> bytes, const std::uint64_t* offset, std::size_t* written) {
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        std::uint64_t at = offset ? *offset + done : 0;
        // WriteFile takes a non-const pointer only through this shared helper.
        auto* data = const_cast<std::uint8_t*>(bytes.data() + done);
        const long long n = Transfer(fd, data, bytes.size() - done, offset ? &at : nullptr, true);
        if (n == 0)
            errno = EIO; // no progress and no error would loop for ever
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    if (written)
        *written = done;
    return ok;
}

} // namespace

std::optional<std::size_t> ReadFully(int fd, std::span<std::uint8_t> buffer) {
    return Read(fd, buffer, nullptr);
}

std::optional<std::size_t> ReadFullyAt(int fd, std::span<std::uint8_t> buffer, std::uint64_t offset) {
    return Read(fd, buffer, &offset);
}

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    return Write(fd, bytes, nullptr, nullptr);
}

bool WriteFullyAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::size_t* written) {
    return Write(fd, bytes, &offset, written);
}

// A folder's entries are written through on Windows when the file is moved with
// MOVEFILE_WRITE_THROUGH; there is nothing to flush for the folder itself.
void SyncFolder(const std::string&) {}

mode_t DefaultFileMode() {
    return 0666;
}

} // namespace kio
