/*
 * Keeps the administrator password as a hash in a one-line file: reads and checks that file, tests
 * a typed password against it, and replaces it. Reading returns a state along with the hash, and
 * verification refuses unless that state is Set, so callers pass the whole result on rather than
 * the hash. Changing the password goes from two matching reads through hashing to the save, and a
 * failure in any earlier step returns before the file is touched. The functions that use
 * libsodium's password hashing first consult one shared flag, which initialises the library on
 * first need.
 */
#include "AdminPassword.h"

#include "FileIo.h"
#include "FileSave.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace kio {
namespace {

// A setting is one short line; anything much longer is not a hash string.
constexpr std::size_t kMaxSettingBytes = 1024;

// sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, hence the test
// for not negative. The static keeps the answer, so a failure lasts for the life of the process.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void Wipe(std::string& secret) {
    // The bytes are zeroed before clear(), which sets the length to zero but need not erase the
    // characters.
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

// Wipes a secret buffer on every way out of a scope.
class SecretBuffer {
public:
    SecretBuffer() { m_text.reserve(256); } // room enough that typing does not reallocate
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;
    ~SecretBuffer() { Wipe(m_text); }
    std::string& text() { return m_text; }

private:
    std::string m_text;
};

bool IsHashString(const std::string& hash) {
    // Hashes made with other limits are accepted too: needs_rehash gives 1 for those and -1 for a
    // string it cannot parse. The size must stay below crypto_pwhash_STRBYTES because that
    // constant counts the terminating zero.
    return !hash.empty() && hash.size() < crypto_pwhash_STRBYTES && SodiumReady() &&
           crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool ReadLine(std::istream& in, std::string& line) {
    // A last line without a newline still counts; getline fails once nothing is left to read.
    if (!std::getline(in, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

bool ReadWithoutEcho(const char* prompt, std::string& line) {
    std::cerr << prompt << std::flush;
    termios saved{};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed before this point and not yet read.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool read = ReadLine(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    }
    // The Enter key was not echoed either, so the cursor is still on the prompt's line.
    std::cerr << '\n';
    return read;
}

} // namespace

AdminPasswordSetting ReadAdminPasswordSetting(const std::string& path) {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        const int error = errno;
        if (error == ENOENT) {
            return {AdminPasswordState::Missing, {}, 0};
        }
        return {AdminPasswordState::Unreadable, {}, error};
    }
    // One byte above the limit makes an oversized file show: 1025 bytes read are rejected below,
    // 1024 are not.
    std::vector<std::uint8_t> text(kMaxSettingBytes + 1);
    const std::optional<std::size_t> size = ReadFully(file.Get(), text);
    if (!size) {
        return {AdminPasswordState::Unreadable, {}, errno};
    }
    const std::string_view read(reinterpret_cast<const char*>(text.data()), *size);
    // Without a newline, find gives npos and the whole text is taken; anything after the first
    // line is ignored.
    std::string hash(read.substr(0, read.find('\n')));
    while (!hash.empty() && (hash.back() == '\r' || hash.back() == ' ' || hash.back() == '\t')) {
        hash.pop_back();
    }
    if (*size > kMaxSettingBytes || !IsHashString(hash)) {
        return {AdminPasswordState::Malformed, {}, 0};
    }
    return {AdminPasswordState::Set, hash, 0};
}

bool VerifyAdminPassword(const AdminPasswordSetting& setting, std::string_view password) {
    return setting.state == AdminPasswordState::Set && SodiumReady() &&
           crypto_pwhash_str_verify(setting.hash.c_str(), password.data(), password.size()) == 0;
}

std::optional<std::string> HashAdminPassword(std::string_view password) {
    char hash[crypto_pwhash_STRBYTES];
    if (!SodiumReady() || crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                            crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    return std::string(hash);
}

int WriteAdminPasswordSetting(const std::string& path, const std::string& hash) {
    // Every user's kio reads the hash to check a typed password: it is as readable as kio.ini.
    constexpr mode_t kReadableByAll = 0644;
    struct stat startup {};
    const bool hasStartup = stat(InFolder(FolderOf(path), "kio.ini").c_str(), &startup) == 0;
    const std::string line = hash + '\n';
    // Masking with 0777 keeps the permission bits and drops the file type, so a kio.ini of mode
    // 0100640 gives 0640.
    const FileSaveOutcome saved =
        SaveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()),
                 {hasStartup ? startup.st_mode & 0777 : kReadableByAll});
    return saved.result == FileSaveResult::Saved ? 0 : saved.error;
}

SecretReader StandardInputSecretReader() {
    if (isatty(STDIN_FILENO)) {
        return ReadWithoutEcho;
    }
    return [](const char*, std::string& line) { return ReadLine(std::cin, line); };
}

int SetAdminPassword(const std::string& path, const SecretReader& read, std::ostream& out, std::ostream& err) {
    SecretBuffer first;
    SecretBuffer second;
    if (!read("新管理员密码：", first.text())) {
        err << "kio: 没有读到密码，未作更改。\n";
        return 1;
    }
    if (first.text().empty()) {
        err << "kio: 密码不能为空，未作更改。\n";
        return 1;
    }
    // A failed second read gets the same message as a mismatch.
    if (!read("再输入一次：", second.text()) || first.text() != second.text()) {
        err << "kio: 两次输入的密码不一致，未作更改。\n";
        return 1;
    }
    const std::optional<std::string> hash = HashAdminPassword(first.text());
    if (!hash) {
        err << "kio: 无法计算密码散列（内存不足），未作更改。\n";
        return 1;
    }
    const int error = WriteAdminPasswordSetting(path, *hash);
    if (error == EWOULDBLOCK) {
        err << "kio: " << path << " 正在被其他用户保存，未作更改。\n";
        return 1;
    }
    if (error != 0) {
        err << "kio: 无法写入 " << path << "：" << std::strerror(error) << '\n';
        return 1;
    }
    out << "管理员密码已保存到 " << path << "。\n";
    return 0;
}

} // namespace kio
