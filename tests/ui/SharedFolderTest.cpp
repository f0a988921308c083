// Two estimators on one shared folder: 保存 asks before it replaces what someone else wrote
// since the form read the table file, and asks nothing otherwise.
#include "FormTest.h"

#include "TableFile.h"

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace form_test {
namespace {

constexpr UINT kQuestionType = MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2;

class SharedFolderTest : public FormTest {
protected:
    void SetUp() override { m_folder.WriteAdminPassword(FormFolder::kAdminPassword); }

    // In the form that is running: stores speed 3 of the shown record (2, 1, 5), then saves
    // with the right password, answering any question. Returns the message boxes shown.
    static std::vector<MessageBoxRecorder::Message> StoreAndSave(const char* speed3, int answer) {
        MessageBoxRecorder messages(answer);
        TypeText(IDC_SPEED3, speed3);
        Click(IDC_STORE);
        OnNextDialog([](CDialog&) {
            TypeText(IDC_PASSWORD, FormFolder::kAdminPassword);
            Click(IDOK);
        });
        ChooseMenuCommand(ID_FILE_SAVE_TABLE);
        ProcessEvents();
        return messages.Messages();
    }

    // Speed 3 of record (2, 1, 5) in the default table file on disk.
    static double SavedSpeed3() {
        kio::SpeedTable table;
        EXPECT_EQ(kio::LoadTable(FormFolder::kDefaultTable, table, kio::MissingFile::Leave).result,
                  kio::LoadResult::Loaded);
        return table.Record(2, 1, 5).value()[2];
    }

    // Another estimator opens the same default table, saves speed 3, and closes.
    static void OtherFormSaves(const char* speed3) {
        CKioDlg other;
        RunModal(other, [speed3] { EXPECT_TRUE(StoreAndSave(speed3, IDCANCEL).empty()); });
    }

    std::string DefaultTableBytes() const { return m_folder.ReadFile(FormFolder::kDefaultTable); }
};

TEST_F(SharedFolderTest, SaveAsksBeforeReplacingAnotherFormsSave) {
    RunForm([this] {
        OtherFormSaves("55");
        ASSERT_EQ(SavedSpeed3(), 55);
        const std::string othersBytes = DefaultTableBytes();

        std::vector<MessageBoxRecorder::Message> messages = StoreAndSave("77", IDCANCEL);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].text, "速度表文件 “M1钢0.18.dat” 已被其他程序修改。\n覆盖它的修改吗？");
        EXPECT_EQ(messages[0].caption, "kio");
        EXPECT_EQ(messages[0].type, kQuestionType);
        EXPECT_EQ(DefaultTableBytes(), othersBytes);

        // Cancel left the other save unseen, so the question comes again.
        messages = StoreAndSave("77", IDOK);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].text, "速度表文件 “M1钢0.18.dat” 已被其他程序修改。\n覆盖它的修改吗？");
        EXPECT_EQ(SavedSpeed3(), 77);

        // The form's own save is no change by someone else.
        messages = StoreAndSave("78", IDCANCEL);
        EXPECT_TRUE(messages.empty()) << messages[0].text;
        EXPECT_EQ(SavedSpeed3(), 78);
    });
}

TEST_F(SharedFolderTest, ReadingTheFileAgainTakesTheOtherSaveIn) {
    struct Case {
        const char* name;
        std::function<void()> reread;
    };
    const Case cases[] = {
        // Grayed on the menu, so the command is sent as the menu would.
        {"打开旧文件", [] { ActiveDialog()->SendMessage(WM_COMMAND, ID_FILE_OPEN_TABLE, 0); }},
        {"another material and back",
         [] {
             ChooseComboEntry(IDC_MATERIAL, 1);
             ChooseComboEntry(IDC_MATERIAL, 0);
         }},
    };
    for (const Case& c : cases) {
        RunForm([&c] {
            OtherFormSaves("55");
            c.reread();
            const std::vector<MessageBoxRecorder::Message> messages = StoreAndSave("77", IDCANCEL);
            EXPECT_TRUE(messages.empty()) << c.name << ": " << messages[0].text;
            EXPECT_EQ(SavedSpeed3(), 77) << c.name;
        });
    }
}

TEST_F(SharedFolderTest, SaveAsksBeforeBringingBackARemovedFile) {
    RunForm([] {
        ASSERT_TRUE(std::filesystem::remove(FormFolder::kDefaultTable));

        std::vector<MessageBoxRecorder::Message> messages = StoreAndSave("77", IDCANCEL);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].text, "速度表文件 “M1钢0.18.dat” 已被其他程序删除。\n重新创建它吗？");
        EXPECT_EQ(messages[0].type, kQuestionType);
        EXPECT_FALSE(std::filesystem::exists(FormFolder::kDefaultTable));

        messages = StoreAndSave("77", IDOK);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(SavedSpeed3(), 77);
        EXPECT_TRUE(StoreAndSave("78", IDCANCEL).empty());
    });
}

TEST_F(SharedFolderTest, SaveWritesNothingWhileAnotherUserSaves) {
    RunForm([this] {
        const std::string before = DefaultTableBytes();
        // Another kio in the middle of its save holds this lock (one per open file, so it
        // keeps this process's own save out as well).
        const int other = ::open(FormFolder::kDefaultTable, O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
        const std::vector<MessageBoxRecorder::Message> messages = StoreAndSave("77", IDOK);
        ::close(other);

        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].text, "速度表文件 “M1钢0.18.dat” 正在被其他用户保存，数据未保存。\n请稍后再试。");
        EXPECT_EQ(messages[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(DefaultTableBytes(), before);

        EXPECT_TRUE(StoreAndSave("77", IDCANCEL).empty());
        EXPECT_EQ(SavedSpeed3(), 77);
    });
}

// What counts as a change: the stamp of a file against the one a load took.
TEST_F(SharedFolderTest, StampTellsEveryKindOfWriteApart) {
    const char* name = FormFolder::kDefaultTable;
    const auto setTime = [name](long seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name, times, 0), 0);
    };
    const auto writeBytes = [name](const std::string& bytes) {
        std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::string original = DefaultTableBytes();
    std::string sameSizeOtherByte = original;
    sameSizeOtherByte[100] ^= 1;

    struct Case {
        const char* name;
        std::function<void()> write; // runs with the file at time 1,000,000 s
        bool changed;
    };
    const Case cases[] = {
        {"untouched", [] {}, false},
        {"same bytes, new time", [&] { setTime(2000000); }, true},
        {"other byte, same size and time",
         [&] {
             writeBytes(sameSizeOtherByte);
             setTime(1000000);
         },
         true},
        {"one byte longer, same time",
         [&] {
             writeBytes(original + 'x');
             setTime(1000000);
         },
         true},
    };
    for (const Case& c : cases) {
        writeBytes(original);
        setTime(1000000);
        kio::SpeedTable table;
        const kio::LoadOutcome loaded = kio::LoadTable(name, table);
        ASSERT_TRUE(loaded.stamp) << c.name;
        EXPECT_EQ(loaded.stamp, kio::StampTableFile(name)) << c.name;
        c.write();
        EXPECT_EQ(kio::StampTableFile(name) != loaded.stamp, c.changed) << c.name;
    }

    const kio::SaveOutcome saved = kio::SaveTable(name, FormFolder::Table(1));
    ASSERT_TRUE(saved.stamp);
    EXPECT_EQ(saved.stamp, kio::StampTableFile(name));
    EXPECT_EQ(saved.stamp->size, kio::kImageSize);
    ASSERT_TRUE(std::filesystem::remove(name));
    EXPECT_FALSE(kio::StampTableFile(name));
}

} // namespace
} // namespace form_test
