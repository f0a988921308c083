#pragma once
// The administrator password that guards saving a speed table. The deployment's data folder
// holds it beside kio.ini as one line: an Argon2id hash string (PasswordHash.h); no password is
// built into the program. Typed passwords are wiped as soon as they are checked.

#include "SecretInput.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kio {

inline constexpr const char* kAdminPasswordFileName = "kio-admin.conf";

enum class AdminPasswordState {
    Set,        // the file holds a hash string
    Missing,    // no setting: nothing can be saved until one is made
    Unreadable, // the file exists but cannot be read
    Malformed,  // the file does not hold an Argon2id hash string kio can check
};

struct AdminPasswordSetting {
    AdminPasswordState state = AdminPasswordState::Missing;
    std::string hash;
    int error = 0; // errno when Unreadable
};

AdminPasswordSetting ReadAdminPasswordSetting(const std::string& path);

// True only when the setting is Set and the password matches its hash exactly.
bool VerifyAdminPassword(const AdminPasswordSetting& setting, std::string_view password);

// An Argon2id hash string with libsodium's interactive limits; nothing when hashing fails.
std::optional<std::string> HashAdminPassword(std::string_view password);

// Writes the hash as the whole setting, as a table file is saved. On POSIX systems the file gets
// the permissions of kio.ini beside it (0644 when there is none) and keeps its owner and group.
// Returns 0 on success, otherwise the errno of the failure: EWOULDBLOCK while another user
// saves it.
int WriteAdminPasswordSetting(const std::string& path, const std::string& hash);

enum class SetPasswordResult {
    Saved,
    NoInput,     // the input ended before a password
    Empty,       // an empty password
    Mismatch,    // the second entry differs from the first, or is missing
    HashFailed,  // no memory for the hash
    Busy,        // another user was saving the setting throughout the wait
    WriteFailed, // the setting could not be written
};

// Sets the password of a data folder, for kio --set-admin-password and kio-table set-password:
// reads the new password twice, checks both agree and are not empty, and writes the setting at
// path. Tells the outcome on out (success) or err, each line starting with "program: ".
SetPasswordResult SetAdminPassword(const std::string& path, const SecretReader& read, std::string_view program,
                                   std::ostream& out, std::ostream& err);

} // namespace kio
