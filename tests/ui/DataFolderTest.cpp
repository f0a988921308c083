// Which data folder the program opens when it starts.
#include "DataFolder.h"

#include "Utf8Path.h"
#include "core/TableFileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace kio {
namespace {

namespace fs = std::filesystem;

// Three folders cover the choices: two with a start-up file and one without. They are made anew
// for each test, so a test may change them.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() {
        for (const char* name : {"with", "without", "other"}) {
            fs::create_directory(m_root.Path() / name);
        }
        // The two start-up files differ in content, but the tests here look at whether the file
        // exists and which folder is chosen.
        std::ofstream(m_root.Path() / "with" / "kio.ini") << "0 M1 99\n";
        std::ofstream(m_root.Path() / "other" / "kio.ini") << "0 M2 99\n";
    }
    // Builds the path without checking it, so a test can also name a folder that does not exist,
    // such as "gone".
    std::string Folder(const char* name) const { return (m_root.Path() / name).string(); }

    testing::TemporaryFolder m_root{"kio-data-folder"};
};

// The sources are tried in order: argument, current folder, remembered folder. An argument wins
// even without a start-up file, while the other two count just when they have one.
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
    // An empty argument or current folder means there is none. An expected value of {} means that
    // no source fits; that is also the result for a remembered folder that is gone or has lost its
    // start-up file.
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
    // A directory with the right name must not pass for the start-up file.
    fs::create_directory(m_root.Path() / "without" / "kio.ini");
    EXPECT_FALSE(HasStartupFile(Folder("without")));
    EXPECT_TRUE(HasStartupFile(Folder("with")));
    EXPECT_FALSE(HasStartupFile(""));
}

TEST_F(DataFolderTest, AskAgainUntilTheChosenFolderHasAStartupFile) {
    // The answers the chooser gives, in order, one used up per question: the first folder lacks a
    // start-up file, the second has one.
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
    // The notice is given for the refused folder and not for the accepted one.
    EXPECT_EQ(notices, std::vector<std::string>{Folder("without")});
}

TEST_F(DataFolderTest, CancelledChooserGivesNothing) {
    int notices = 0;
    // An empty optional stands for a cancelled chooser. It ends the asking at once, and no notice
    // is given since no folder was refused.
    EXPECT_EQ(
        AskForDataFolder([] { return std::optional<std::string>(); }, [&notices](const std::string&) { ++notices; }),
        std::nullopt);
    EXPECT_EQ(notices, 0);
}

// The first start after installing on Windows: the read-only demo data copied to a folder in
// the user's documents (here a fake one, with a Chinese name as on a Chinese Windows).
class DemoCopyTest : public ::testing::Test {
public:
    DemoCopyTest(const DemoCopyTest&) = delete;
    DemoCopyTest& operator=(const DemoCopyTest&) = delete;

protected:
    // Builds a demo with a file in a subfolder, then makes the files read-only. The permissions
    // come last, since the files could not be written afterwards. The documents folder exists but
    // the target in it does not, which is where a first copy starts.
    DemoCopyTest() {
        fs::create_directories(m_demo / "drawings");
        Write(m_demo / "kio.ini", "0 M1 99\n");
        Write(m_demo / "M1.dat", std::string(1000, 'd'));
        Write(m_demo / "drawings" / "plate.dxf", "0\nEOF\n");
        for (const char* name : {"kio.ini", "M1.dat", "drawings/plate.dxf"})
            fs::permissions(m_demo / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::create_directory(m_documents);
    }
    // Windows removes no read-only file.
    ~DemoCopyTest() override {
        // The overload with an error code does not throw, which matters in a destructor: a test
        // may have removed or renamed these files. The body runs before the members are destroyed,
        // so the write permission is back before m_root goes.
        std::error_code ignored;
        for (const char* name : {"kio.ini", "M1.dat", "drawings/plate.dxf"})
            fs::permissions(m_demo / name, fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        // Binary mode keeps Windows from turning line breaks into CR LF, so the bytes on disk are
        // those given.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // istreambuf_iterator reads raw characters; istream_iterator would skip white space and
        // hide differences.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Lists what is directly in the documents folder, so a temporary folder left by a copy shows
    // up beside the target.
    std::vector<std::string> DocumentsEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_documents))
            names.push_back(Utf8FromPath(entry.path().filename()));
        return names;
    }
    DemoCopyOutcome Copy() const { return CopyDemoFolder(Utf8FromPath(m_demo), Utf8FromPath(m_target)); }

    // Declared first because the paths below are built from it, and members are initialised in the
    // order of their declaration.
    testing::TemporaryFolder m_root{"kio-demo-copy"};
    const fs::path m_demo = m_root.Path() / "examples";
    const fs::path m_documents = m_root.Path() / PathFromUtf8("文档");
    const fs::path m_target = m_documents / "kio";
};

TEST_F(DemoCopyTest, MissingTargetGetsAWritableCopyOfEverything) {
    const DemoCopyOutcome outcome = Copy();
    ASSERT_EQ(outcome.result, DemoCopyResult::Copied) << outcome.error.message();
    for (const char* name : {"kio.ini", "M1.dat", "drawings/plate.dxf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(m_target / name), Read(m_demo / name));
        // The demo is read-only, so a copy that took over its permissions would leave the user
        // files that cannot be saved. The next check makes sure the write permission was not
        // gained by changing the demo itself.
        EXPECT_NE(fs::status(m_target / name).permissions() & fs::perms::owner_write, fs::perms::none);
        EXPECT_EQ(fs::status(m_demo / name).permissions() & fs::perms::owner_write, fs::perms::none);
    }
    EXPECT_TRUE(HasStartupFile(Utf8FromPath(m_target)));
    EXPECT_EQ(DocumentsEntries(), std::vector<std::string>{"kio"}); // no temporary folder left
}

// An existing target is reported as Existing if it has a start-up file and as NotUsable if not,
// and its content stays as it was in both cases.
TEST_F(DemoCopyTest, ExistingTargetIsNeverChanged) {
    struct Case {
        const char* name;
        bool folder;
        bool startupFile;
        DemoCopyResult expected;
    };
    for (const Case& c : {Case{"FolderWithStartupFile", true, true, DemoCopyResult::Existing},
                          Case{"FolderWithout", true, false, DemoCopyResult::NotUsable},
                          Case{"FileInTheWay", false, false, DemoCopyResult::NotUsable}}) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, which may be a folder or a plain file; remove_all
        // handles both, and a missing path.
        fs::remove_all(m_target);
        if (c.folder) {
            fs::create_directory(m_target);
            Write(m_target / (c.startupFile ? "kio.ini" : "notes.txt"), "mine");
        } else {
            Write(m_target, "mine");
        }
        EXPECT_EQ(Copy().result, c.expected);
        EXPECT_EQ(Read(c.folder ? m_target / (c.startupFile ? "kio.ini" : "notes.txt") : m_target), "mine");
        if (c.folder) {
            // Counts the entries of the target: a single one means that no demo file was added
            // beside the user's own.
            EXPECT_EQ(std::distance(fs::directory_iterator(m_target), fs::directory_iterator()), 1);
        }
        EXPECT_EQ(DocumentsEntries(), std::vector<std::string>{"kio"});
    }
}

// A demo folder without its start-up file counts as no demo, just like a folder that is missing
// altogether.
TEST_F(DemoCopyTest, NoDemoMakesNothing) {
    // Undoes the constructor's read-only setting for this file so that it can be removed on
    // Windows too.
    fs::permissions(m_demo / "kio.ini", fs::perms::owner_write, fs::perm_options::add);
    fs::remove(m_demo / "kio.ini");
    EXPECT_EQ(Copy().result, DemoCopyResult::NoDemo);
    fs::rename(m_demo, m_root.Path() / "elsewhere");
    EXPECT_EQ(Copy().result, DemoCopyResult::NoDemo);
    EXPECT_TRUE(DocumentsEntries().empty());
}

TEST_F(DemoCopyTest, FailedCopyLeavesNothingBehind) {
    // The folder is still empty here, so a plain remove is enough.
    fs::remove(m_documents);
    EXPECT_EQ(Copy().result, DemoCopyResult::Failed) << "no documents folder";
    // The copy must not make the documents folder itself when it is missing.
    EXPECT_FALSE(fs::exists(m_documents));
    EXPECT_EQ(CopyDemoFolder(Utf8FromPath(m_demo), "").result, DemoCopyResult::Failed);
#ifndef _WIN32
    fs::create_directory(m_documents);
    DemoCopyOutcome outcome;
    {
        // The two small files fit within 500 bytes but M1.dat has 1000, so the copy fails on a
        // file's content and not at its start. The block ends the limit before the checks run.
        const FileSizeLimit limit(500); // M1.dat is larger
        outcome = Copy();
    }
    EXPECT_EQ(outcome.result, DemoCopyResult::Failed);
    // The system's own error has to reach the caller, not a general failure.
    EXPECT_EQ(outcome.error, std::error_code(EFBIG, std::generic_category()));
    // Whatever was copied before the error is gone again, so a later attempt does not find a
    // half-filled target.
    EXPECT_TRUE(DocumentsEntries().empty());
#endif
}

} // namespace
} // namespace kio
