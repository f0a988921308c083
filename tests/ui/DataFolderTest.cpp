// Which data folder the program opens when it starts.
#include "DataFolder.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace kio {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() {
        for (const char* name : {"with", "without", "other"}) {
            fs::create_directory(m_root.Path() / name);
        }
        std::ofstream(m_root.Path() / "with" / "kio.ini") << "0 M1 99\n";
        std::ofstream(m_root.Path() / "other" / "kio.ini") << "0 M2 99\n";
    }
    std::string Folder(const char* name) const { return (m_root.Path() / name).string(); }

    testing::TemporaryFolder m_root{"kio-data-folder"};
};

TEST_F(DataFolderTest, FirstFittingSourceWins) {
    const std::string with = Folder("with");
    const std::string without = Folder("without");
    const std::string other = Folder("other");
    struct Case {
        const char* name;
        std::string argument;
        std::string current;
        std::optional<std::string> remembered;
        DataFolderChoice expected;
    };
    const Case cases[] = {
        {"ArgumentEvenWithoutStartupFile", without, with, other, {without, FolderSource::Argument}},
        {"CurrentWithStartupFile", "", with, other, {with, FolderSource::Current}},
        {"RememberedWhenCurrentHasNone", "", without, other, {other, FolderSource::Remembered}},
        {"RememberedThatLostItsStartupFile", "", without, without, {}},
        {"RememberedFolderGone", "", without, Folder("gone"), {}},
        {"NothingRemembered", "", without, std::nullopt, {}},
        {"NoCurrentFolder", "", "", other, {other, FolderSource::Remembered}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseDataFolder(c.argument, c.current, c.remembered), c.expected) << c.name;
    }
}

TEST_F(DataFolderTest, StartupFileMustBeAFile) {
    fs::create_directory(m_root.Path() / "without" / "kio.ini");
    EXPECT_FALSE(HasStartupFile(Folder("without")));
    EXPECT_TRUE(HasStartupFile(Folder("with")));
    EXPECT_FALSE(HasStartupFile(""));
}

TEST_F(DataFolderTest, AskAgainUntilTheChosenFolderHasAStartupFile) {
    std::vector<std::optional<std::string>> answers = {Folder("without"), Folder("with")};
    std::vector<std::string> notices;
    const auto chosen = AskForDataFolder(
        [&answers] {
            auto answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        },
        [&notices](const std::string& folder) { notices.push_back(folder); });
    EXPECT_EQ(chosen, Folder("with"));
    EXPECT_EQ(notices, std::vector<std::string>{Folder("without")});
}

TEST_F(DataFolderTest, CancelledChooserGivesNothing) {
    int notices = 0;
    EXPECT_EQ(
        AskForDataFolder([] { return std::optional<std::string>(); }, [&notices](const std::string&) { ++notices; }),
        std::nullopt);
    EXPECT_EQ(notices, 0);
}

} // namespace
} // namespace kio
