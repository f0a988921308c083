/*
 * Loads and saves speed tables as images of fixed size, and stamps the files so that a save can
 * notice a change made since. Both public saves run through Save, which gives SaveFile a check to
 * call on the old file. Stamps from loads, saves and StampTableFile can be compared because each
 * hashes the same leading bytes, at most one image. Nothing is remembered here between calls: the
 * caller keeps the stamp and hands it back.
 */
#include "TableFile.h"

#include "FileIo.h"
#include "FileSave.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <system_error>

namespace kio {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// FNV-1a taken eight bytes at a time (the rest byte by byte): a change of any one word always
// changes the hash, and a load pays a few microseconds for it instead of tens.
std::uint64_t ContentHash(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = kFnvOffsetBasis;
    std::size_t at = 0;
    // A span of 20 bytes gives two words, then four single bytes below. Adding to at, not
    // subtracting from the size, keeps spans under eight bytes from wrapping round.
    for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        // Copied because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + at, sizeof word);
        // The multiplier is odd, so each step can be undone modulo 2^64: two different hashes stay
        // different through equal words that follow.
        hash = (hash ^ word) * kFnvPrime;
    }
    for (; at < bytes.size(); ++at)
        hash = (hash ^ bytes[at]) * kFnvPrime;
    return hash;
}

FileStamp StampOf(const FileStatus& status, std::span<const std::uint8_t> leading) {
    return FileStamp{status.size, status.modified, ContentHash(leading)};
}

// The stamp of an open file, given the bytes of it that a load reads.
std::optional<FileStamp> StampOf(int fd, std::span<const std::uint8_t> leading) {
    FileStatus status;
    if (!StatusOf(fd, status))
        return std::nullopt;
    return StampOf(status, leading);
}

// The stamp of an open file, reading what a load reads.
std::optional<FileStamp> StampOpenFile(int fd) {
    TableImage image;
    const std::optional<std::size_t> got = ReadFullyAt(fd, image, 0);
    if (!got)
        return std::nullopt;
    // Only the bytes read are hashed; after a short file the rest of the image is not content.
    return StampOf(fd, std::span(image.data(), *got));
}

SaveResult TableResult(FileSaveResult result) {
    switch (result) {
    case FileSaveResult::Saved:
        return SaveResult::Saved;
    case FileSaveResult::OpenFailed:
        return SaveResult::OpenFailed;
    case FileSaveResult::WriteFailed:
        return SaveResult::WriteFailed;
    case FileSaveResult::RenameFailed:
        return SaveResult::RenameFailed;
    case FileSaveResult::Locked:
        return SaveResult::Locked;
    // Save answers Refused itself before coming here, since only it knows whether the file was
    // there.
    case FileSaveResult::Refused:
        return SaveResult::Changed;
    case FileSaveResult::Damaged:
        return SaveResult::Damaged;
    }
    return SaveResult::WriteFailed;
}

// The pointer and the optional together give three cases: a null pointer saves without a check, an
// empty optional expects no file, and a stamp expects exactly that file.
SaveOutcome Save(const std::string& name, const SpeedTable& table, const std::string& folder,
                 const std::optional<FileStamp>* expected) {
    if (!IsValidDataFileName(name))
        return {SaveResult::InvalidName};
    FileSaveOptions options;
    std::optional<FileStamp> found;
    bool present = false;
    if (expected) {
        options.check = [&](int fd) {
            present = fd >= 0;
            found = present ? StampOpenFile(fd) : std::nullopt;
            // Two empty optionals are equal, so a file that was absent and still is passes the
            // check.
            return found == *expected;
        };
    }
    const TableImage image = table.Image();
    const FileSaveOutcome saved = SaveFile(InFolder(folder, name), image, options);
    if (saved.result == FileSaveResult::Refused)
        return {present ? SaveResult::Changed : SaveResult::Deleted, 0, found};
    SaveOutcome outcome{TableResult(saved.result), saved.error, std::nullopt, saved.backup};
    // Hashed from the image in memory, so the file need not be read again and the caller can pass
    // this stamp to its next save.
    if (saved.result == FileSaveResult::Saved)
        outcome.stamp = StampOf(saved.written, image);
    return outcome;
}

std::string ErrorText(int error) {
    // The generic category reads the number as an errno value on every platform; the system
    // category would take it for a Windows error code on Windows.
    return std::generic_category().message(error);
}

} // namespace

// The name's order differs from the parameters': machine "A", wire "B" and material "C" give
// "ACB.dat".
std::string DataFileName(const std::string& machine, const std::string& wire, const std::string& material) {
    return machine + material + wire + ".dat";
}

bool IsValidDataFileName(const std::string& name) {
#ifdef _WIN32
    // A backslash or a drive's colon would leave the folder too.
    constexpr std::string_view kNotInName("/\\:\0", 4);
#else
    // The length is given because a view made from the literal alone would end before the NUL.
    constexpr std::string_view kNotInName("/\0", 2);
#endif
    return !name.empty() && name.find_first_of(kNotInName) == std::string::npos;
}

LoadOutcome LoadTable(const std::string& name, SpeedTable& table, MissingFile missing, const std::string& folder) {
    if (!IsValidDataFileName(name))
        return {LoadResult::InvalidName};
    const std::string path = InFolder(folder, name);
    FileDescriptor file(OpenFile(path, OpenFor::Reading));
    if (!file && errno == ENOENT) {
        if (missing == MissingFile::Leave)
            return {LoadResult::Missing, 0, ENOENT};
        if (const FileDescriptor created(CreateNewFile(path, DefaultFileMode())); created)
            return {LoadResult::CreatedEmpty, 0, 0, StampOf(created.Get(), {})};
        // EEXIST means the file appeared after the first open failed, so it is opened again; if
        // that fails too, the test below reports it.
        if (errno != EEXIST)
            return {LoadResult::OpenFailed, 0, errno};
        // Created by someone else in the meantime: read what is there now.
        file.Reset(OpenFile(path, OpenFor::Reading));
    }
    if (!file)
        return {LoadResult::OpenFailed, 0, errno};

    TableImage image;
    const std::optional<std::size_t> got = ReadFully(file.Get(), image);
    if (!got)
        return {LoadResult::OpenFailed, 0, errno};
    const std::size_t bytesRead = *got;
    const std::span<const std::uint8_t> read(image.data(), bytesRead);
    // The table is touched only now, so a failed open or read leaves it as it was.
    table.ReplaceLeadingValues(read);
    // A longer file also fills exactly one image and counts as Loaded. The stamp can be empty even
    // then, when the file's status cannot be had.
    return {bytesRead == kImageSize ? LoadResult::Loaded : LoadResult::Short, bytesRead, 0, StampOf(file.Get(), read)};
}

SaveOutcome SaveTable(const std::string& name, const SpeedTable& table, const std::string& folder) {
    return Save(name, table, folder, nullptr);
}

SaveOutcome SaveTableIfUnchanged(const std::string& name, const SpeedTable& table,
                                 const std::optional<FileStamp>& expected, const std::string& folder) {
    // The address is never null, so the check runs even when expected is empty.
    return Save(name, table, folder, &expected);
}

std::optional<FileStamp> StampTableFile(const std::string& name, const std::string& folder) {
    // A bad name gives the same empty answer as a missing file.
    if (!IsValidDataFileName(name))
        return std::nullopt;
    const FileDescriptor file(OpenFile(InFolder(folder, name), OpenFor::Reading));
    if (!file)
        return std::nullopt;
    return StampOpenFile(file.Get());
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
    case SaveResult::Locked:
        return "another user is saving the file; try again later";
    case SaveResult::Changed:
        return "someone else changed the file since it was read";
    case SaveResult::Deleted:
        return "someone else removed the file since it was read";
    case SaveResult::Damaged:
        return "writing in place failed and the old table could not be put back (" + ErrorText(outcome.error) + "); " +
               (outcome.backup.empty() ? "no copy of it could be kept" : "it is kept in " + outcome.backup);
    }
    return "unknown result";
}

} // namespace kio
