/*
 * Implements the file calls on POSIX, mostly as thin wrappers that leave errno as the system call
 * set it. The read and write loops retry interrupted calls and carry on after partial transfers.
 * Name resolution follows symbolic links one at a time, using the shared path helpers.
 */
#include "FileIo.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kio {

// Move assignment releases the source before calling this, so moving an object onto itself finds
// m_fd at -1 and gets its descriptor back. Passing the descriptor already held would store a
// closed one.
void FileDescriptor::Reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

// On an object that holds nothing this closes -1 and so returns false with EBADF.
bool FileDescriptor::Close() {
    // Linux frees the descriptor even when close fails, so it is never closed twice.
    return ::close(Release()) == 0;
}

int OpenFile(const std::string& path, OpenFor purpose) {
    // Not blocking: a pipe or a device named by mistake must not stop the opener; the flag is
    // cleared again for the reads.
    const int access = purpose == OpenFor::Reading ? O_RDONLY : O_RDWR | O_NOCTTY;
    const int fd = ::open(path.c_str(), access | O_CLOEXEC | O_NONBLOCK);
    // F_SETFL ignores the access mode, and close-on-exec is a descriptor flag, so both survive
    // this reset.
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, 0);
    return fd;
}

// O_EXCL makes the check and the creation one step, and a symbolic link at the path counts as
// existing even when it leads nowhere. The process's umask still reduces the mode.
int CreateNewFile(const std::string& path, mode_t mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    temporary = path + ".XXXXXX";
    // mkostemp replaces the six X's inside the string itself, so temporary holds the real name
    // afterwards. The file starts with mode 0600, whatever mode path has.
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

bool RenameFile(const std::string& from, const std::string& to, bool replace) {
    if (replace)
        return ::rename(from.c_str(), to.c_str()) == 0;
    // The kernel checks and renames in one step, so no file can appear at the new name in between.
    // An existing one gives EEXIST, which skips the fallback below.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that knows no such rename: the caller's lock is all there is.
    return errno == EINVAL && ::rename(from.c_str(), to.c_str()) == 0;
}

// Unlike the mode given at creation, this one is not reduced by the umask.
bool SetFileMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode) == 0;
}

// Changing the owner can clear the set-user-ID and set-group-ID bits, so a mode that has them must
// be set afterwards.
bool SetFileOwner(int fd, unsigned owner, unsigned group) {
    return ::fchown(fd, owner, group) == 0;
}

int TryLockFile(int fd) {
    // Zeroing matters: a length of 0 means up to the end of the file however far it grows, and
    // this kind of lock requires l_pid to be 0. The write lock needs a descriptor open for
    // writing.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

// Each pass follows one link in the last part of the path; links among the folders are left to the
// kernel. A name that does not exist fails lstat and is returned as it stands, while two links
// naming each other use up the passes and end in ELOOP.
std::optional<std::string> FinalTarget(const std::string& name) {
    constexpr int kMaxLinks = 40; // as the kernel follows them
    std::string path = name;
    for (int links = 0; links < kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        // readlink neither ends the text with a zero nor reports a cut, so one spare byte is
        // added: a completely filled buffer means the target may be longer.
        std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            return path; // changed meanwhile; the open that follows reports what is there
        target.resize(static_cast<std::size_t>(n));
        // A relative target counts from the link's own folder, not the current one: "data/a"
        // pointing to "b" becomes "data/b".
        path = target.starts_with('/') ? target : InFolder(FolderOf(path), target);
    }
    errno = ELOOP;
    return std::nullopt;
}

namespace {

FileStatus StatusFrom(const struct stat& info) {
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    FileStatus status;
    status.size = info.st_size < 0 ? 0 : static_cast<std::uint64_t>(info.st_size);
    // Seconds are scaled before the rest is added: 2 s and 5 ns give 2'000'000'005.
    status.modified = info.st_mtim.tv_sec * kNanosecondsPerSecond + info.st_mtim.tv_nsec;
    status.device = info.st_dev;
    status.index = info.st_ino;
    status.links = info.st_nlink;
    status.regular = S_ISREG(info.st_mode);
    status.folder = S_ISDIR(info.st_mode);
    // Drops the file type bits but keeps set-user-ID, set-group-ID and sticky along with the
    // permissions.
    status.mode = info.st_mode & 07777;
    status.owner = info.st_uid;
    status.group = info.st_gid;
    return status;
}

} // namespace

bool StatusOf(int fd, FileStatus& status) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    status = StatusFrom(info);
    return true;
}

// stat follows symbolic links, so this describes the target and fails for a dangling link. On
// failure status is left untouched.
bool StatusOf(const std::string& path, FileStatus& status) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    status = StatusFrom(info);
    return true;
}

// The file position does not move, and an extended part reads as zeros.
bool TruncateFile(int fd, std::uint64_t size) {
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

bool FlushFile(int fd) {
    return ::fsync(fd) == 0;
}

// A count below the buffer's size means the file ended: 6 bytes left for a buffer of 10 take one
// read of 6, one of 0, and return 6. After an error the position may already have moved.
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

std::optional<std::size_t> ReadFullyAt(int fd, std::span<std::uint8_t> buffer, std::uint64_t offset) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        // The offset advances with the bytes already read, because pread does not move the
        // position.
        const ssize_t n = ::pread(fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(offset + got));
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
    // A call that returns 0 sets no errno, so one is supplied for the caller to report.
    if (n == 0)
        errno = EIO;
    if (n <= 0)
        return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    return true;
}

} // namespace

// On failure part of the bytes may already be in the file, and the count is not told; WriteFullyAt
// tells it. An empty span succeeds without a call.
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

bool WriteFullyAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::size_t* written) {
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        std::span<const std::uint8_t> rest = bytes.subspan(done);
        const ssize_t n = ::pwrite(fd, rest.data(), rest.size(), static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = Advance(n, rest);
        // Advance shortens rest just by what was written: of 10 bytes, a write of 4 leaves 6, so
        // done is 4 and the next write starts at offset + 4. A failure leaves rest, and so done,
        // as it was.
        done = bytes.size() - rest.size();
    }
    // Set on success and failure alike.
    if (written)
        *written = done;
    return ok;
}

// Errors are dropped here, though errno may change, so a caller must save an earlier one first.
void SyncFolder(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.Get());
}

mode_t DefaultFileMode() {
    // umask can only be read by setting it; the program runs one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    return 0666 & ~mask;
}

} // namespace kio
