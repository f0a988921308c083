#pragma once
// The small pieces every reader and writer of the data folder's files builds on: an owned
// descriptor, reads and writes that do not stop short, and names joined to their folder.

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

// Reads from the file's position until the buffer is full or the file ends; the byte count,
// or nothing with errno set.
std::optional<std::size_t> ReadFully(int fd, std::span<std::uint8_t> buffer);
// Reads from the given offset on, leaving the file's position alone.
std::optional<std::size_t> ReadFullyAt(int fd, std::span<std::uint8_t> buffer, off_t offset);

// Writes every byte, through interrupted and partial writes; false with errno set.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes);
// The same at an offset, leaving the file's position alone; counts what was written, in
// case a failure must be undone.
bool WriteFullyAt(int fd, std::span<const std::uint8_t> bytes, off_t offset, std::size_t* written = nullptr);

// The name in the folder; the name alone when no folder is given (the current one).
std::string InFolder(const std::string& folder, const std::string& name);
// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string BaseName(const std::string& path);

// Makes the folder's entries durable (a new, renamed or removed name). Best effort: a folder
// that cannot be synced is no reason to fail what was already written.
void SyncFolder(const std::string& folder);

// The mode the process gives a new file it creates with 0666.
mode_t DefaultFileMode();

} // namespace kio
