#include "FileSave.h"

#include "FileIo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kio {
namespace {

constexpr int kMaxLinks = 40; // as the kernel follows them
// Another saver holds the lock for one save, milliseconds; a second is ample.
constexpr int kLockAttempts = 20;
constexpr auto kLockPause = std::chrono::milliseconds(50);
// Writing in place needs the old content at hand to put it back; a table file is 38,880 bytes.
constexpr off_t kMaxInPlaceBytes = off_t{16} << 20;

FileSaveOutcome Failed(FileSaveResult result, int error) {
    return {result, error};
}

// Follows symbolic links to the name they finally give, which need not exist yet.
std::optional<std::string> FinalTarget(std::string path) {
    for (int links = 0; links < kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            return path; // changed meanwhile; the open below reports what is there
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : InFolder(FolderOf(path), target);
    }
    errno = ELOOP;
    return std::nullopt;
}

// 0, or the errno: EAGAIN or EACCES while another open file holds a lock on it.
int TryLock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

struct LockedFile {
    FileSaveOutcome failure{FileSaveResult::Saved};
    FileDescriptor fd = FileDescriptor(); // empty when the file does not exist
    struct stat info {};
};

// Opens the file for writing and locks it. A lock guards the file it was taken on only, so a
// file that a rename replaced meanwhile is given up for the one now under the name. A file
// system without locks (some network mounts) is saved to without one, as it always was.
LockedFile OpenLocked(const std::string& path) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        LockedFile file;
        file.fd.Reset(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file.fd && errno == ENOENT)
            return file;
        if (!file.fd)
            return {Failed(errno == EISDIR ? FileSaveResult::RenameFailed : FileSaveResult::OpenFailed, errno)};
        if (const int error = TryLock(file.fd.Get()); error == EAGAIN || error == EACCES) {
            std::this_thread::sleep_for(kLockPause);
            continue;
        }
        struct stat named {};
        if (::fstat(file.fd.Get(), &file.info) != 0)
            return {Failed(FileSaveResult::OpenFailed, errno)};
        if (!S_ISREG(file.info.st_mode))
            return {Failed(FileSaveResult::OpenFailed, EINVAL)};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == file.info.st_dev && named.st_ino == file.info.st_ino)
            return file;
    }
    return {Failed(FileSaveResult::Locked, EWOULDBLOCK)};
}

// Writes a temporary file beside the target and renames it over the target, or creates the
// target when there is none (old is null). Nothing when that would change what the old file
// is: its owner or group cannot be given to the new one, or the folder takes no new file.
std::optional<FileSaveOutcome> Replace(const std::string& target, std::span<const std::uint8_t> bytes,
                                       const struct stat* old, mode_t mode) {
    std::string temporary = target + ".XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file && old && (errno == EACCES || errno == EPERM))
        return std::nullopt;
    if (!file)
        return Failed(FileSaveResult::OpenFailed, errno);
    const auto fail = [&](FileSaveResult result) {
        const int error = errno;
        file.Reset(-1);
        ::unlink(temporary.c_str());
        return Failed(result, error);
    };

    FileSaveOutcome saved{FileSaveResult::Saved};
    if (::fstat(file.Get(), &saved.written) != 0)
        return fail(FileSaveResult::OpenFailed);
    if (old && (saved.written.st_uid != old->st_uid || saved.written.st_gid != old->st_gid) &&
        ::fchown(file.Get(), old->st_uid, old->st_gid) != 0) {
        file.Reset(-1);
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    if (::fchmod(file.Get(), mode) != 0)
        return fail(FileSaveResult::OpenFailed);
    if (!WriteFully(file.Get(), bytes) || ::fsync(file.Get()) != 0 || ::fstat(file.Get(), &saved.written) != 0)
        return fail(FileSaveResult::WriteFailed);
    if (!file.Close())
        return fail(FileSaveResult::WriteFailed);
    // A new file must not replace one that another saver created meanwhile unchecked.
    int renamed = old ? ::rename(temporary.c_str(), target.c_str())
                      : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && !old && errno == EINVAL) // a file system that knows no such rename
        renamed = ::rename(temporary.c_str(), target.c_str());
    if (renamed != 0)
        return fail(FileSaveResult::RenameFailed);
    SyncFolder(FolderOf(target));
    return saved;
}

// Keeps the old content beside the file for as long as the file is written in place; empty
// when the folder takes no new file.
std::string KeepBackup(const std::string& target, std::span<const std::uint8_t> content, mode_t mode) {
    std::string backup = target + ".bak";
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT)
        return {};
    FileDescriptor file(::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!file)
        return {};
    if (!WriteFully(file.Get(), content) || ::fsync(file.Get()) != 0 || !file.Close()) {
        ::unlink(backup.c_str());
        return {};
    }
    SyncFolder(FolderOf(target));
    return backup;
}

void RemoveBackup(const std::string& backup) {
    if (!backup.empty() && ::unlink(backup.c_str()) == 0)
        SyncFolder(FolderOf(backup));
}

// Overwrites the open file from its first byte and cuts it to the new length. A failure puts
// back the bytes it overwrote; only when that fails too is the file left damaged.
FileSaveOutcome WriteInPlace(const std::string& target, const LockedFile& file, std::span<const std::uint8_t> bytes,
                             const std::optional<mode_t>& mode) {
    const int fd = file.fd.Get();
    if (file.info.st_size > kMaxInPlaceBytes)
        return Failed(FileSaveResult::OpenFailed, EFBIG);
    std::vector<std::uint8_t> old(static_cast<std::size_t>(file.info.st_size));
    const std::optional<std::size_t> got = ReadFullyAt(fd, old, 0);
    if (!got)
        return Failed(FileSaveResult::WriteFailed, errno);
    old.resize(*got);
    const std::string backup = KeepBackup(target, old, file.info.st_mode & 0777);

    std::size_t written = 0;
    if (!WriteFullyAt(fd, bytes, 0, &written) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd) != 0) {
        const int error = errno;
        const std::span<const std::uint8_t> overwritten(old.data(), std::min(written, old.size()));
        if (WriteFullyAt(fd, overwritten, 0) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 &&
            ::fsync(fd) == 0) {
            RemoveBackup(backup);
            return Failed(FileSaveResult::WriteFailed, error);
        }
        return {FileSaveResult::Damaged, error, FileSaveMethod::InPlace, {}, backup};
    }
    // Permissions asked for are given where the saver may; the content is what counts.
    if (mode && (file.info.st_mode & 0777) != *mode)
        ::fchmod(fd, *mode);
    FileSaveOutcome saved{FileSaveResult::Saved, 0, FileSaveMethod::InPlace};
    if (::fstat(fd, &saved.written) != 0)
        return Failed(FileSaveResult::WriteFailed, errno);
    RemoveBackup(backup);
    return saved;
}

} // namespace

FileSaveOutcome SaveFile(const std::string& path, std::span<const std::uint8_t> bytes, const FileSaveOptions& options) {
    const std::optional<std::string> target = FinalTarget(path);
    if (!target)
        return Failed(FileSaveResult::OpenFailed, errno);
    // Retried only when another saver created the file between the look and the rename.
    constexpr int kMaxRaces = 10;
    for (int race = 0;; ++race) {
        const LockedFile file = OpenLocked(*target);
        if (file.failure.result != FileSaveResult::Saved)
            return file.failure;
        if (options.check && !options.check(file.fd ? file.fd.Get() : -1))
            return Failed(FileSaveResult::Refused, 0);
        if (!file.fd) {
            // Without an old file to keep there is always an outcome.
            FileSaveOutcome created =
                Replace(*target, bytes, nullptr, options.mode.value_or(DefaultFileMode())).value();
            if (created.result == FileSaveResult::RenameFailed && created.error == EEXIST && race < kMaxRaces)
                continue;
            return created;
        }
        // A second name would go on naming the old file after a replace.
        if (file.info.st_nlink == 1) {
            if (std::optional<FileSaveOutcome> replaced =
                    Replace(*target, bytes, &file.info, options.mode.value_or(file.info.st_mode & 0777)))
                return *replaced;
        }
        return WriteInPlace(*target, file, bytes, options.mode);
    }
}

} // namespace kio
