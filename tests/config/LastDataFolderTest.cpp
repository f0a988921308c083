#include "LastDataFolder.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace kio {
namespace {

namespace fs = std::filesystem;

TEST(LastDataFolderFile, FollowsTheXdgRules) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::string file;
    };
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

class LastDataFolderTest : public ::testing::Test {
protected:
    std::string Contents() const {
        std::ifstream in(m_file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void SetContents(const std::string& text) const {
        fs::create_directories(fs::path(m_file).parent_path());
        std::ofstream(m_file, std::ios::binary) << text;
    }

    testing::TemporaryFolder m_config{"kio-config"};
    const std::string m_file = (m_config.Path() / "kio" / "last-folder").string();
};

TEST_F(LastDataFolderTest, WrittenAtomicallyAndReadBack) {
    EXPECT_EQ(ReadLastDataFolder(m_file), std::nullopt);
    ASSERT_EQ(WriteLastDataFolder(m_file, "/srv/车间 数据"), 0); // makes the kio folder
    EXPECT_EQ(Contents(), "/srv/车间 数据\n");
    ASSERT_EQ(WriteLastDataFolder(m_file, "/data"), 0);
    EXPECT_EQ(ReadLastDataFolder(m_file), "/data");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_config.Path() / "kio"), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(LastDataFolderTest, RefusesWhatIsNotOneAbsoluteFolder) {
    for (const std::string& folder : std::vector<std::string>{"relative/data", "", "/two\nlines"}) {
        EXPECT_EQ(WriteLastDataFolder(m_file, folder), EINVAL) << folder;
    }
    EXPECT_FALSE(fs::exists(m_file));

    for (const std::string& text : std::vector<std::string>{"relative\n", "\n", "/a\n/b\n", std::string(9000, '/')}) {
        SetContents(text);
        EXPECT_EQ(ReadLastDataFolder(m_file), std::nullopt) << text.substr(0, 20);
    }
    SetContents("/without/line/end");
    EXPECT_EQ(ReadLastDataFolder(m_file), "/without/line/end");
}

TEST_F(LastDataFolderTest, FailureLeavesTheOldFile) {
    ASSERT_EQ(WriteLastDataFolder(m_file, "/old"), 0);
    fs::permissions(m_config.Path() / "kio", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((m_config.Path() / "kio").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "root may write any folder";
    }
    EXPECT_EQ(WriteLastDataFolder(m_file, "/new"), EACCES);
    EXPECT_EQ(ReadLastDataFolder(m_file), "/old");
}

} // namespace
} // namespace kio
