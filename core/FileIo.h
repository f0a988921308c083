#pragma once
// The small pieces every reader and writer of the data folder's files builds on: an owned
// descriptor, reads and writes that do not stop short, and names joined to their folder. This
// is the one place that knows the operating system's file calls (FileIoPosix.cpp,
// FileIoWin32.cpp). Names are the system's bytes on POSIX and UTF-8 on Windows; descriptors
// are C runtime descriptors on both, opened in binary mode; failures set errno.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <sys/types.h>

namespace kio {

// Owns an open file descriptor and closes it, unchecked, unless it was released.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(-1); }

    explicit operator bool() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd);
    // Closes and reports what close reports: a network file system may tell of a failed write
    // only here. Returns false with errno set.
    bool Close();

private:
    int m_fd = -1;
};

enum class OpenFor {
    Reading,        // an existing file
    ReadingWriting, // an existing file, to be written in place
};
// Opens an existing file; -1 with errno set (EISDIR for a folder).
int OpenFile(const std::string& path, OpenFor purpose);
// Creates a file that must not exist yet (EEXIST when it does), open for writing, with the
// permissions on POSIX (Windows gives the folder's).
int CreateNewFile(const std::string& path, mode_t mode);
// Creates `path.XXXXXX`, a new name beside path, and says which in temporary.
int CreateTemporaryBeside(const std::string& path, std::string& temporary);
// Renames from over to, replacing a file there only when asked (EEXIST otherwise), through to
// the disk; atomic where the file system is.
bool RenameFile(const std::string& from, const std::string& to, bool replace);
// Removes a name; false with errno set.
bool RemoveFile(const std::string& path);

// What the savers and the readers need to know of an open file.
struct FileStatus {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // last write, nanoseconds since 1970
    std::uint64_t device = 0;  // device and index together name the file while it exists
    std::uint64_t index = 0;
    std::uint64_t links = 1;
    bool regular = false;
    bool folder = false;
    mode_t mode = 0; // permission bits (POSIX; 0666 or 0444 on Windows)
    unsigned owner = 0;
    unsigned group = 0;
};
// False with errno set.
bool StatusOf(int fd, FileStatus& status);
bool StatusOf(const std::string& path, FileStatus& status);

// Cuts or extends the file to the size; flushes what was written to the disk.
bool TruncateFile(int fd, std::uint64_t size);
bool FlushFile(int fd);
// Permissions and owner of an open file; both succeed doing nothing on Windows.
bool SetFileMode(int fd, mode_t mode);
bool SetFileOwner(int fd, unsigned owner, unsigned group);

// Takes an exclusive lock on the whole open file without waiting: 0, or the errno (EAGAIN or
// EACCES while another open file holds one). POSIX locks belong to the open file, Windows
// locks to the handle: either way a second open of the same file in the same process is
// locked out too.
int TryLockFile(int fd);
// The name that symbolic links finally lead to, which need not exist yet; nothing with errno
// set when they loop. Windows names are taken as they are.
std::optional<std::string> FinalTarget(const std::string& path);

// Reads from the file's position until the buffer is full or the file ends; the byte count,
// or nothing with errno set.
std::optional<std::size_t> ReadFully(int fd, std::span<std::uint8_t> buffer);
// Reads from the given offset on, leaving the file's position alone.
std::optional<std::size_t> ReadFullyAt(int fd, std::span<std::uint8_t> buffer, std::uint64_t offset);

// Writes every byte, through interrupted and partial writes; false with errno set.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes);
// The same at an offset, leaving the file's position alone; counts what was written, in
// case a failure must be undone.
bool WriteFullyAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::size_t* written = nullptr);

// The name in the folder; the name alone when no folder is given (the current one).
std::string InFolder(const std::string& folder, const std::string& name);
// The folder part of a path: "." for a bare name, "/" for a name in the root. Windows takes
// either slash.
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string BaseName(const std::string& path);

// Makes the folder's entries durable (a new, renamed or removed name). Best effort: a folder
// that cannot be synced is no reason to fail what was already written.
void SyncFolder(const std::string& folder);

// The mode the process gives a new file it creates with 0666.
mode_t DefaultFileMode();

#ifdef _WIN32
// The errno value for a Windows error code (GetLastError); EIO for what has none.
int ErrnoOf(unsigned long error);
// Opens or creates `path.lock`, the file savers lock on Windows.
int OpenSaveLock(const std::string& path);
#endif

} // namespace kio
