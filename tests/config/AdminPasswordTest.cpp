/*
 * Tests administrator password handling against real files in a temporary folder: hashing,
 * checking, reading, writing and the set command. A hash normally travels from HashAdminPassword
 * through the setting file and ReadAdminPasswordSetting into VerifyAdminPassword, so the file
 * format is tested along with the hash. The set command takes its typed lines from a scripted
 * reader, and its messages are compared word for word. The tests of file modes and of a second
 * user are built only outside Windows.
 */
#include "AdminPassword.h"

#include "support/ConfigPrinters.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using kio::AdminPasswordState;
using kio::SetPasswordResult;

class AdminPasswordTest : public testing::Test {
protected:
    std::string SettingPath() const { return (m_dir / kio::kAdminPasswordFileName).string(); }
    // Binary mode keeps CR LF as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    void WriteSetting(const std::string& text) const { std::ofstream(SettingPath(), std::ios::binary) << text; }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Answers the prompts with the given lines, then reports the end of the input.
    static kio::SecretReader Lines(std::vector<std::string> lines) {
        // The position lives in the closure, hence mutable. With one line given, the first call
        // hands it out and the second returns false, as at the end of input; the prompt text is
        // ignored.
        return [lines = std::move(lines), next = std::size_t{0}](const char*, std::string& line) mutable {
            if (next == lines.size()) {
                return false;
            }
            line = lines[next++];
            return true;
        };
    }

    kio::testing::TemporaryFolder m_temporary{"kio-admin"};
    const fs::path& m_dir = m_temporary.Path();
};

TEST_F(AdminPasswordTest, OnlyTheExactPasswordMatches) {
    const auto hash = kio::HashAdminPassword("123");
    ASSERT_TRUE(hash);
    EXPECT_TRUE(hash->starts_with("$argon2id$"));
    const kio::AdminPasswordSetting setting{AdminPasswordState::Set, *hash, 0};

    EXPECT_TRUE(kio::VerifyAdminPassword(setting, "123"));
    // Near misses: nothing is trimmed, and neither a beginning nor an extension of 123 passes.
    for (const char* wrong : {"", "12", "1234", "123 ", " 123", "124", "\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93"}) {
        EXPECT_FALSE(kio::VerifyAdminPassword(setting, wrong)) << wrong;
    }
}

TEST_F(AdminPasswordTest, NothingMatchesWithoutASetting) {
    // Even an empty password must not match the empty hash of a missing setting.
    EXPECT_FALSE(kio::VerifyAdminPassword({AdminPasswordState::Missing, {}, 0}, ""));
    EXPECT_FALSE(kio::VerifyAdminPassword({AdminPasswordState::Malformed, {}, 0}, "123"));
}

TEST_F(AdminPasswordTest, ReadsTheSettingFile) {
    const std::string hash = kio::HashAdminPassword("secret").value();
    struct Case {
        const char* name;
        std::string text;
        AdminPasswordState state;
    };
    // A line end of either kind is accepted. The absurd cost case keeps the tail of a real hash
    // and swaps its parameters, cutting by the length of the usual prefix; if the hashing
    // parameters change, that prefix must follow, or the case may be malformed for another reason.
    const Case cases[] = {
        {"line", hash + "\n", AdminPasswordState::Set},
        {"no line end", hash, AdminPasswordState::Set},
        {"CR LF", hash + "\r\n", AdminPasswordState::Set},
        {"plain password", "123\n", AdminPasswordState::Malformed},
        {"empty", "", AdminPasswordState::Malformed},
        {"cut short", hash.substr(0, hash.size() / 2), AdminPasswordState::Malformed},
        {"huge", std::string(5000, 'x'), AdminPasswordState::Malformed},
        // Would take 4 TiB of memory to check.
        {"absurd cost",
         "$argon2id$v=19$m=4294967295,t=1,p=1" + hash.substr(std::string_view("$argon2id$v=19$m=65536,t=2,p=1").size()),
         AdminPasswordState::Malformed},
    };
    for (const Case& c : cases) {
        WriteSetting(c.text);
        const kio::AdminPasswordSetting setting = kio::ReadAdminPasswordSetting(SettingPath());
        EXPECT_EQ(setting.state, c.state) << c.name;
        if (c.state == AdminPasswordState::Set) {
            EXPECT_TRUE(kio::VerifyAdminPassword(setting, "secret")) << c.name;
        }
    }
}

TEST_F(AdminPasswordTest, TellsAMissingSettingFromAnUnreadableOne) {
    EXPECT_EQ(kio::ReadAdminPasswordSetting(SettingPath()).state, AdminPasswordState::Missing);

    // A directory in the file's place exists but cannot be read, which holds even for root, whom
    // file permissions would not stop.
    fs::create_directory(SettingPath());
    const kio::AdminPasswordSetting unreadable = kio::ReadAdminPasswordSetting(SettingPath());
    EXPECT_EQ(unreadable.state, AdminPasswordState::Unreadable);
    EXPECT_EQ(unreadable.error, EISDIR);
}

#ifndef _WIN32
// Every user's kio must read the hash to check a password: the setting is as readable as kio.ini.
TEST_F(AdminPasswordTest, WritesTheSettingAsReadableAsTheStartupFile) {
    const std::string hash = kio::HashAdminPassword("456").value();
    struct Case {
        const char* name;
        int startupMode; // -1: no kio.ini
        mode_t expected;
    };
    const Case cases[] = {{"no kio.ini", -1, 0644}, {"kio.ini 0664", 0664, 0664}, {"kio.ini 0640", 0640, 0640}};
    // A fixed mask makes the results independent of the caller's. Under 022 a file created with
    // 0664 would end up as 0644, so that case needs the writer to set the mode itself. The mask
    // belongs to the whole process and is put back after the loop.
    const mode_t previousMask = umask(022);
    for (const Case& c : cases) {
        fs::remove(m_dir / "kio.ini");
        if (c.startupMode >= 0) {
            std::ofstream(m_dir / "kio.ini") << "1 M1\n";
            fs::permissions(m_dir / "kio.ini", static_cast<fs::perms>(c.startupMode));
        }
        WriteSetting("old setting\n");
        // The old setting gets 0600, a mode no case expects, so a writer that kept it would fail.
        fs::permissions(SettingPath(), fs::perms::owner_read | fs::perms::owner_write);

        ASSERT_EQ(kio::WriteAdminPasswordSetting(SettingPath(), hash), 0) << c.name;

        EXPECT_EQ(ReadAll(SettingPath()), hash + "\n") << c.name;
        struct stat info {};
        ASSERT_EQ(stat(SettingPath().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.expected) << c.name;
        // The setting, plus kio.ini where the case made one: a temporary file left behind would
        // raise the count.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), {}), c.startupMode >= 0 ? 2 : 1) << c.name;
    }
    umask(previousMask);
}

// On a shared folder another user's kio checks the password that one user set.
TEST_F(AdminPasswordTest, AnotherUserVerifiesThePasswordSet) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "running as another user needs root";
    }
    fs::permissions(m_dir, fs::perms(0755));
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(kio::SetAdminPassword(SettingPath(), Lines({"789", "789"}), "kio", out, err), SetPasswordResult::Saved)
        << err.str();

    // The child gives up root for good, so the test process keeps its own rights and learns the
    // result from the exit status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // Groups go first and the user last, since without root the process may no longer change
        // its groups. Clearing the supplementary groups keeps those of root from granting access.
        const bool dropped = setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
                             setresuid(kNobody, kNobody, kNobody) == 0;
        const bool verified = dropped && kio::VerifyAdminPassword(kio::ReadAdminPasswordSetting(SettingPath()), "789");
        // _exit skips destructors and exit handlers, so the child neither tears down the fixture
        // nor goes on with the parent's tests.
        _exit(verified ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

TEST_F(AdminPasswordTest, SetCommandStoresAPasswordTypedTwice) {
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(kio::SetAdminPassword(SettingPath(), Lines({"789", "789"}), "kio", out, err), SetPasswordResult::Saved);

    EXPECT_TRUE(kio::VerifyAdminPassword(kio::ReadAdminPasswordSetting(SettingPath()), "789"));
    EXPECT_EQ(out.str(), SettingPath() + ": administrator password saved\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(AdminPasswordTest, SetCommandRefusesAndKeepsTheOldSetting) {
    const std::string old = kio::HashAdminPassword("123").value() + "\n";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        SetPasswordResult result;
        const char* says;
    };
    // Input that ends after the first entry counts as a mismatch; NoInput is the result when not
    // even a first line comes.
    const Case cases[] = {
        {"entries differ",
         {"789", "788"},
         SetPasswordResult::Mismatch,
         "kio: the two entries differ; nothing written\n"},
        {"second missing", {"789"}, SetPasswordResult::Mismatch, "kio: the two entries differ; nothing written\n"},
        {"empty", {"", ""}, SetPasswordResult::Empty, "kio: the password must not be empty; nothing written\n"},
        {"no input", {}, SetPasswordResult::NoInput, "kio: no password given; nothing written\n"},
    };
    for (const Case& c : cases) {
        WriteSetting(old);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(kio::SetAdminPassword(SettingPath(), Lines(c.lines), "kio", out, err), c.result) << c.name;
        EXPECT_EQ(err.str(), c.says) << c.name;
        EXPECT_EQ(out.str(), "") << c.name;
        EXPECT_EQ(ReadAll(SettingPath()), old) << c.name;
    }
}

TEST_F(AdminPasswordTest, SetCommandSaysWhyTheSettingCannotBeWritten) {
    // The parent folder does not exist, so the write fails with ENOENT. The different program name
    // shows that the message prefix comes from the argument.
    const std::string path = (m_dir / "missing" / kio::kAdminPasswordFileName).string();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(kio::SetAdminPassword(path, Lines({"789", "789"}), "kio-table", out, err),
              SetPasswordResult::WriteFailed);
    EXPECT_EQ(err.str(), "kio-table: cannot write " + path + ": " + std::strerror(ENOENT) + "; nothing written\n");
}

// The README states the demo data's password.
TEST(DemoAdminPassword, Is123) {
    const char* examples = std::getenv("KIO_EXAMPLES");
    // Must stop here on null, because a std::string cannot be built from it.
    ASSERT_NE(examples, nullptr);
    const auto setting = kio::ReadAdminPasswordSetting(std::string(examples) + "/kio-admin.conf");
    ASSERT_EQ(setting.state, AdminPasswordState::Set);
    EXPECT_TRUE(kio::VerifyAdminPassword(setting, "123"));
}

} // namespace
