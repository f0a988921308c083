#pragma once
// The administrator password that guards saving a speed table. The deployment's data folder
// holds it beside kio.ini as one line of libsodium's Argon2id password hash string; no
// password is built into the program. Typed passwords are wiped as soon as they are checked.

#include <functional>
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
    Malformed,  // the file does not hold an Argon2id hash string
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

// Writes the hash as the whole setting, with the permissions of kio.ini beside it (0644 when
// there is none), keeping the file's owner and group, as a table file is saved.
// Returns 0 on success, otherwise the errno of the failure: EWOULDBLOCK while another user
// saves it.
int WriteAdminPasswordSetting(const std::string& path, const std::string& hash);

// Reads one secret line for a prompt into the caller's buffer, which the caller wipes;
// false at the end of the input.
using SecretReader = std::function<bool(const char* prompt, std::string& line)>;

// Reads from the terminal without echo, prompting on standard error, or, when standard
// input is not a terminal, reads lines from it without prompts.
SecretReader StandardInputSecretReader();

// kio --set-admin-password: reads the new password twice, checks both agree and are not
// empty, and writes the setting. Returns the process's exit status.
int SetAdminPassword(const std::string& path, const SecretReader& read, std::ostream& out, std::ostream& err);

} // namespace kio
