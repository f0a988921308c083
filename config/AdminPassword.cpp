/*
 * Reads, checks and replaces the one-line file that holds the administrator password's hash.
 * Reading turns the file into a state with the hash beside it, and checking takes that result
 * instead of the file, so one read can serve several attempts. Setting a password runs in a fixed
 * order: two matching entries, then the hash, then the save, so a failure in an early step leaves
 * the file untouched.
 */
#include "AdminPassword.h"

#include "EntryText.h"
#include "FileIo.h"
#include "FileSave.h"
#include "PasswordHash.h"
#include "ReadFile.h"

#include <cerrno>
#include <cstring>
#include <variant>

namespace kio {
namespace {

// A setting is one short line; anything much longer is not a hash string.
constexpr std::size_t kMaxSettingBytes = 1024;

// Every user's kio reads the hash to check a typed password: the setting is as readable as
// kio.ini (on POSIX; Windows gives a new file the folder's inherited permissions).
FileSaveOptions SettingSaveOptions(const std::string& path) {
    constexpr mode_t kReadableByAll = 0644;
    FileStatus startup;
    const bool hasStartup = StatusOf(InFolder(FolderOf(path), "kio.ini"), startup);
    // The mask keeps only the read, write and execute bits; the file type and set-id bits that a
    // status also carries are dropped.
    return {hasStartup ? static_cast<mode_t>(startup.mode & 0777) : kReadableByAll};
}

} // namespace

// The errno is passed on only for Unreadable. An oversized file or something that is not a regular
// file counts as Malformed, since it can hold no setting.
AdminPasswordSetting ReadAdminPasswordSetting(const std::string& path) {
    const auto read = ReadFile(path, kMaxSettingBytes);
    if (const auto* problem = std::get_if<ReadError>(&read)) {
        switch (problem->code) {
        case ReadErrorCode::Missing:
            return {AdminPasswordState::Missing, {}, 0};
        case ReadErrorCode::TooLarge:
        case ReadErrorCode::NotRegular:
            return {AdminPasswordState::Malformed, {}, 0};
        default:
            return {AdminPasswordState::Unreadable, {}, problem->error};
        }
    }
    const auto& text = std::get<std::string>(read);
    // Only the first line counts. Without a line feed, find gives npos and substr takes the whole
    // text.
    std::string hash = text.substr(0, text.find('\n'));
    while (!hash.empty() && (hash.back() == '\r' || hash.back() == ' ' || hash.back() == '\t')) {
        hash.pop_back();
    }
    // Parsing here means that Set implies a well-formed hash, which VerifyAdminPassword relies on.
    if (!ParsePasswordHash(hash)) {
        return {AdminPasswordState::Malformed, {}, 0};
    }
    return {AdminPasswordState::Set, hash, 0};
}

bool VerifyAdminPassword(const AdminPasswordSetting& setting, std::string_view password) {
    return setting.state == AdminPasswordState::Set && VerifyPassword(setting.hash, password);
}

std::optional<std::string> HashAdminPassword(std::string_view password) {
    return HashPassword(password);
}

int WriteAdminPasswordSetting(const std::string& path, const std::string& hash) {
    // The reader cuts the text at this line feed, so the hash comes back unchanged.
    const std::string line = hash + '\n';
    const FileSaveOutcome saved = SaveFile(
        path, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()), SettingSaveOptions(path));
    return saved.result == FileSaveResult::Saved ? 0 : saved.error;
}

SetPasswordResult SetAdminPassword(const std::string& path, const SecretReader& read, std::string_view program,
                                   std::ostream& out, std::ostream& err) {
    SecretBuffer first;
    SecretBuffer second;
    const std::string shown = NameText(path);
    if (!read("New administrator password: ", first.Text())) {
        err << program << ": no password given; nothing written\n";
        return SetPasswordResult::NoInput;
    }
    if (first.Text().empty()) {
        err << program << ": the password must not be empty; nothing written\n";
        return SetPasswordResult::Empty;
    }
    // A second entry that cannot be read ends as a mismatch, because the first password was never
    // confirmed.
    if (!read("Type it again: ", second.Text()) || first.Text() != second.Text()) {
        err << program << ": the two entries differ; nothing written\n";
        return SetPasswordResult::Mismatch;
    }
    const std::optional<std::string> hash = HashAdminPassword(first.Text());
    if (!hash) {
        err << program << ": cannot compute the password hash (out of memory); nothing written\n";
        return SetPasswordResult::HashFailed;
    }
    const int error = WriteAdminPasswordSetting(path, *hash);
    // Tested before the general case, which would otherwise report a lock held by someone else as
    // a write failure.
    if (error == EWOULDBLOCK) {
        err << program << ": " << shown << " is being saved by another user; nothing written\n";
        return SetPasswordResult::Busy;
    }
    if (error != 0) {
        err << program << ": cannot write " << shown << ": " << std::strerror(error) << "; nothing written\n";
        return SetPasswordResult::WriteFailed;
    }
    out << shown << ": administrator password saved\n";
    return SetPasswordResult::Saved;
}

} // namespace kio
