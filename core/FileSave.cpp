#include "FileSave.h"

#include "FileIo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace kio {
namespace {

// Another saver holds the lock for one save, milliseconds; a second is ample.
constexpr int kLockAttempts = 20;
constexpr auto kLockPause = std::chrono::milliseconds(50);
// Writing in place needs the old content at hand to put it back; a table file is 38,880 bytes.
constexpr std::uint64_t kMaxInPlaceBytes = std::uint64_t{16} << 20;

FileSaveOutcome Failed(FileSaveResult result, int error) {
    return {result, error};
}

bool HeldByAnother(int error) {
    return error == EAGAIN || error == EACCES;
}

struct LockedFile {
    FileSaveOutcome failure{FileSaveResult::Saved};
    FileDescriptor fd = FileDescriptor(); // empty when the file does not exist
    FileStatus info = {};
    FileDescriptor lock = FileDescriptor(); // Windows: the lock file beside it
};

// Opens the named file for writing, unlocked; an empty result when there is none.
LockedFile OpenForSaving(const std::string& path) {
    LockedFile file;
    file.fd.Reset(OpenFile(path, OpenFor::ReadingWriting));
    if (!file.fd && errno == ENOENT)
        return file;
    if (!file.fd)
        return {Failed(errno == EISDIR ? FileSaveResult::RenameFailed : FileSaveResult::OpenFailed, errno)};
    if (!StatusOf(file.fd.Get(), file.info))
        return {Failed(FileSaveResult::OpenFailed, errno)};
    if (!file.info.regular)
        return {Failed(FileSaveResult::OpenFailed, EINVAL)};
    return file;
}

#ifdef _WIN32

// Locks the lock file beside the file and opens the file. A file held open cannot be replaced
// on Windows, so the lock cannot live on the file itself.
LockedFile OpenLocked(const std::string& path) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        FileDescriptor lock(OpenSaveLock(path));
        const int error = lock ? TryLockFile(lock.Get()) : errno;
        if (HeldByAnother(error)) {
            std::this_thread::sleep_for(kLockPause);
            continue;
        }
        if (error != 0)
            return {Failed(FileSaveResult::OpenFailed, error)};
        LockedFile file = OpenForSaving(path);
        file.lock = std::move(lock);
        return file;
    }
    return {Failed(FileSaveResult::Locked, EWOULDBLOCK)};
}

#else

// Opens the file for writing and locks it. A lock guards the file it was taken on only, so a
// file that a rename replaced meanwhile is given up for the one now under the name. A file
// system without locks (some network mounts) is saved to without one, as it always was.
LockedFile OpenLocked(const std::string& path) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        LockedFile file = OpenForSaving(path);
        if (!file.fd)
            return file;
        if (HeldByAnother(TryLockFile(file.fd.Get()))) {
            std::this_thread::sleep_for(kLockPause);
            continue;
        }
        FileStatus named;
        if (StatusOf(path, named) && named.device == file.info.device && named.index == file.info.index)
            return file;
    }
    return {Failed(FileSaveResult::Locked, EWOULDBLOCK)};
}

#endif

// Renames the new file over the old. On Windows a reader that holds the old file open without
// letting it be renamed (another program) keeps the rename from happening for a moment.
bool RenameAfterReaders(const std::string& from, const std::string& to, bool replace) {
#ifdef _WIN32
    for (int attempt = 1; attempt < kLockAttempts; ++attempt) {
        if (RenameFile(from, to, replace))
            return true;
        if (!HeldByAnother(errno))
            return false;
        std::this_thread::sleep_for(kLockPause);
    }
#endif
    return RenameFile(from, to, replace);
}

// Writes a temporary file beside the target and renames it over the target, or creates the
// target when there is none (old is null). Nothing when that would change what the old file
// is: its owner or group cannot be given to the new one, or the folder takes no new file.
std::optional<FileSaveOutcome> Replace(const std::string& target, std::span<const std::uint8_t> bytes, LockedFile* old,
                                       mode_t mode) {
    std::string temporary;
    FileDescriptor file(CreateTemporaryBeside(target, temporary));
    if (!file && old && (errno == EACCES || errno == EPERM))
        return std::nullopt;
    if (!file)
        return Failed(FileSaveResult::OpenFailed, errno);
    const auto fail = [&](FileSaveResult result) {
        const int error = errno;
        file.Reset(-1);
        RemoveFile(temporary);
        return Failed(result, error);
    };

    FileSaveOutcome saved{FileSaveResult::Saved};
    if (!StatusOf(file.Get(), saved.written))
        return fail(FileSaveResult::OpenFailed);
    const FileStatus* was = old ? &old->info : nullptr;
    if (was && (saved.written.owner != was->owner || saved.written.group != was->group) &&
        !SetFileOwner(file.Get(), was->owner, was->group)) {
        file.Reset(-1);
        RemoveFile(temporary);
        return std::nullopt;
    }
    if (!SetFileMode(file.Get(), mode))
        return fail(FileSaveResult::OpenFailed);
    if (!WriteFully(file.Get(), bytes) || !FlushFile(file.Get()) || !StatusOf(file.Get(), saved.written))
        return fail(FileSaveResult::WriteFailed);
    if (!file.Close())
        return fail(FileSaveResult::WriteFailed);
    // Windows replaces no file that is open, the saver's own included; its lock is elsewhere.
    if (old)
        old->fd.Reset(-1);
    // A new file must not replace one that another saver created meanwhile unchecked.
    if (!RenameAfterReaders(temporary, target, old != nullptr))
        return fail(FileSaveResult::RenameFailed);
    SyncFolder(FolderOf(target));
    return saved;
}

// Keeps the old content beside the file for as long as the file is written in place; empty
// when the folder takes no new file.
std::string KeepBackup(const std::string& target, std::span<const std::uint8_t> content, mode_t mode) {
    std::string backup = target + ".bak";
    if (!RemoveFile(backup) && errno != ENOENT)
        return {};
    FileDescriptor file(CreateNewFile(backup, mode));
    if (!file)
        return {};
    if (!WriteFully(file.Get(), content) || !FlushFile(file.Get()) || !file.Close()) {
        RemoveFile(backup);
        return {};
    }
    SyncFolder(FolderOf(target));
    return backup;
}

void RemoveBackup(const std::string& backup) {
    if (!backup.empty() && RemoveFile(backup))
        SyncFolder(FolderOf(backup));
}

// Overwrites the open file from its first byte and cuts it to the new length. A failure puts
// back the bytes it overwrote; only when that fails too is the file left damaged.
FileSaveOutcome WriteInPlace(const std::string& target, const LockedFile& file, std::span<const std::uint8_t> bytes,
                             const std::optional<mode_t>& mode) {
    const int fd = file.fd.Get();
    if (file.info.size > kMaxInPlaceBytes)
        return Failed(FileSaveResult::OpenFailed, EFBIG);
    std::vector<std::uint8_t> old(static_cast<std::size_t>(file.info.size));
    const std::optional<std::size_t> got = ReadFullyAt(fd, old, 0);
    if (!got)
        return Failed(FileSaveResult::WriteFailed, errno);
    old.resize(*got);
    const std::string backup = KeepBackup(target, old, file.info.mode & 0777);

    std::size_t written = 0;
    if (!WriteFullyAt(fd, bytes, 0, &written) || !TruncateFile(fd, bytes.size()) || !FlushFile(fd)) {
        const int error = errno;
        const std::span<const std::uint8_t> overwritten(old.data(), std::min(written, old.size()));
        if (WriteFullyAt(fd, overwritten, 0) && TruncateFile(fd, old.size()) && FlushFile(fd)) {
            RemoveBackup(backup);
            return Failed(FileSaveResult::WriteFailed, error);
        }
        return {FileSaveResult::Damaged, error, FileSaveMethod::InPlace, {}, backup};
    }
    // Permissions asked for are given where the saver may; the content is what counts.
    if (mode && (file.info.mode & 0777) != *mode)
        SetFileMode(fd, *mode);
    FileSaveOutcome saved{FileSaveResult::Saved, 0, FileSaveMethod::InPlace};
    if (!StatusOf(fd, saved.written))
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
        LockedFile file = OpenLocked(*target);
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
        if (file.info.links == 1) {
            if (std::optional<FileSaveOutcome> replaced =
                    Replace(*target, bytes, &file, options.mode.value_or(file.info.mode & 0777)))
                return *replaced;
        }
        return WriteInPlace(*target, file, bytes, options.mode);
    }
}

} // namespace kio
