/*
 * Pins down where the last data folder is remembered and how it goes to and from a small text file
 * holding one folder and a line end. The fixture's tests call WriteLastDataFolder and
 * ReadLastDataFolder on a file in a temporary folder, or set and read its bytes directly, so that
 * each direction is also checked without the other. Writing gives 0 or an errno value, and reading
 * gives nullopt for a file that is missing or cannot be used.
 */
#include "LastDataFolder.h"

#include "Utf8Path.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kio {
namespace {

namespace fs = std::filesystem;

// An absolute folder's name starts so on this system.
#ifdef _WIN32
const std::string kRoot = "C:\\";
#else
const std::string kRoot = "/";
#endif

#ifdef _WIN32
TEST(LastDataFolderFile, LivesInTheRoamingApplicationData) {
    const std::string file = UserLastDataFolderFile();
    ASSERT_TRUE(file.ends_with("\\kio\\last-folder")) << file;
    EXPECT_TRUE(PathFromUtf8(file).is_absolute()) << file;
}
#else
TEST(LastDataFolderFile, FollowsTheXdgRules) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::string file;
    };
    // A null pointer stands for a variable that is not set, and an empty one counts the same. With
    // neither an absolute XDG folder nor a home the result is an empty name.
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/kio/last-folder"},
        {nullptr, "/home/u", "/home/u/.config/kio/last-folder"},
        {"", "/home/u", "/home/u/.config/kio/last-folder"},
        {"relative/cfg", "/home/u", "/home/u/.config/kio/last-folder"}, // only an absolute name counts
        {nullptr, nullptr, ""},
        {"relative", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LastDataFolderFile(c.xdgConfigHome, c.home), c.file)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}
#endif

class LastDataFolderTest : public ::testing::Test {
protected:
    std::string Contents() const {
        std::ifstream in(PathFromUtf8(m_file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // An ofstream does not create folders, and this may run before any write has succeeded, so the
    // kio folder is made first.
    void SetContents(const std::string& text) const {
        fs::create_directories(PathFromUtf8(m_file).parent_path());
        std::ofstream(PathFromUtf8(m_file), std::ios::binary) << text;
    }

    testing::TemporaryFolder m_config{"kio-config"};
    // Must stay below m_config: members are initialised in the order of their declaration, and
    // this one reads m_config's path.
    const std::string m_file = Utf8FromPath(m_config.Path() / "kio" / "last-folder");
};

TEST_F(LastDataFolderTest, WrittenAtomicallyAndReadBack) {
    EXPECT_EQ(ReadLastDataFolder(m_file), std::nullopt);
    ASSERT_EQ(WriteLastDataFolder(m_file, kRoot + "srv/车间 数据"), 0); // makes the kio folder
    EXPECT_EQ(Contents(), kRoot + "srv/车间 数据\n");
    EXPECT_EQ(ReadLastDataFolder(m_file), kRoot + "srv/车间 数据");
    ASSERT_EQ(WriteLastDataFolder(m_file, kRoot + "data"), 0);
    EXPECT_EQ(ReadLastDataFolder(m_file), kRoot + "data");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_config.Path() / "kio"), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(LastDataFolderTest, RefusesWhatIsNotOneAbsoluteFolder) {
    std::vector<std::string> notFolders{"relative/data", "", kRoot + "two\nlines"};
#ifdef _WIN32
    notFolders.insert(notFolders.end(), {"\\no-drive", "C:relative"});
#endif
    for (const std::string& folder : notFolders) {
        EXPECT_EQ(WriteLastDataFolder(m_file, folder), EINVAL) << folder;
    }
    EXPECT_FALSE(fs::exists(PathFromUtf8(m_file)));

    std::string twoFolders = kRoot;
    twoFolders.append("a\n").append(kRoot).append("b\n");

    // The last text is refused for its length and not for its missing line end, as the check after
    // the loop shows: a short folder without a line end is read.
    for (const std::string& text :
         std::vector<std::string>{"relative\n", "\n", twoFolders, kRoot + std::string(9000, 'a')}) {
        SetContents(text);
        EXPECT_EQ(ReadLastDataFolder(m_file), std::nullopt) << text.substr(0, 20);
    }
    SetContents(kRoot + "without/line/end");
    EXPECT_EQ(ReadLastDataFolder(m_file), kRoot + "without/line/end");
}

TEST_F(LastDataFolderTest, FailureLeavesTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only attribute does not keep files from being made in a folder on Windows";
#else
    ASSERT_EQ(WriteLastDataFolder(m_file, "/old"), 0);
    // Without the write permission no new file can be made in the folder, while the old one can
    // still be read. Root passes whatever the mode says, hence the access check before the
    // expectations.
    fs::permissions(m_config.Path() / "kio", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((m_config.Path() / "kio").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "root may write any folder";
    }
    EXPECT_EQ(WriteLastDataFolder(m_file, "/new"), EACCES);
    EXPECT_EQ(ReadLastDataFolder(m_file), "/old");
#endif
}

} // namespace
} // namespace kio
