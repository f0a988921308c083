// 保存 behind the administrator password, and the About box from the system menu.
#include "FormTest.h"

#include "AdminPassword.h"
#include "TableFile.h"

#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace form_test {
namespace {

// Drives 保存 through the real menu, password dialog and message boxes, then judges the result by
// the table file on disk. Each test starts with a password setting already written. Tests that
// expect no write first store an edit, so there is something that could have been saved, and then
// compare the file's bytes with a copy taken beforehand.
class SaveTableTest : public FormTest {
protected:
    void SetUp() override { m_folder.WriteAdminPassword(FormFolder::kAdminPassword); }

    // The table with record (2, 1, 5) changed as StoreEditedSpeed3 changes it.
    static kio::SpeedTable StoredTable() {
        kio::SpeedTable table = FormFolder::Table(0);
        // speeds is a copy of the record, so the change reaches the table only through SetRecord.
        // Index 2 is speed 3, since the array counts from zero.
        kio::PassSpeeds speeds = table.Record(2, 1, 5).value();
        speeds[2] = 77.5;
        table.SetRecord(2, 1, 5, speeds);
        return table;
    }

    static void StoreEditedSpeed3() {
        TypeText(IDC_SPEED3, "77.5");
        Click(IDC_STORE);
    }

    // Runs the password dialog that the next command opens: types the password, then
    // closes it with OK, Esc or the close box.
    enum class Close { Ok, Escape, CloseBox };
    // Must be called before the command that opens the dialog, because it only registers what to
    // do when the next one appears. The password is moved into the handler, which runs after this
    // function has returned.
    static void AnswerPasswordDialog(std::string password, Close close = Close::Ok) {
        OnNextDialog([password = std::move(password), close](CDialog& dialog) {
            EXPECT_EQ(dialog.GetTemplateId(), IDD_ABOUTBOX);
            TypeText(IDC_PASSWORD, password);
            switch (close) {
            case Close::Ok:
                Click(IDOK);
                break;
            case Close::Escape:
                PressKey(Key::Escape);
                break;
            case Close::CloseBox:
                ClickCloseBox();
                break;
            }
        });
    }

    // Raw bytes rather than a parsed table, so that a rewrite changing anything in the file shows
    // up.
    std::string DefaultTableBytes() const { return m_folder.ReadFile(FormFolder::kDefaultTable); }
};

kio::SpeedTable LoadFromDisk(const char* name) {
    kio::SpeedTable table;
    EXPECT_EQ(kio::LoadTable(name, table, kio::MissingFile::Leave).result, kio::LoadResult::Loaded);
    return table;
}

TEST_F(SaveTableTest, RightPasswordWritesTheTableInMemory) {
    RunForm([] {
        // IDNO answers the question about the unstored speed 4, which keeps 99 out of the table
        // while the save goes on.
        MessageBoxRecorder messages(IDNO);
        StoreEditedSpeed3();
        TypeText(IDC_SPEED4, "99"); // on screen only, and not stored when 保存 asks: not saved
        AnswerPasswordDialog(FormFolder::kAdminPassword);
        ChooseMenuCommand(ID_FILE_SAVE_TABLE);
        ProcessEvents();
        ASSERT_EQ(messages.Messages().size(), 1U) << "only the question whether to store speed 4";
        EXPECT_EQ(LoadFromDisk(FormFolder::kDefaultTable), StoredTable());

        // Loading the file again, by choosing the same source, shows the saved speeds.
        ChooseComboEntry(IDC_MATERIAL, 1);
        // Going to the other material and back makes the form read the file again, so the values
        // checked next come from disk and not from the earlier typing. Speed 4 returns to its
        // original value; the last argument of Speed is its zero-based index, 3.
        ChooseComboEntry(IDC_MATERIAL, 0);
        EXPECT_EQ(DisplayedText(IDC_SPEED3), "77.5");
        EXPECT_EQ(DisplayedText(IDC_SPEED4), Screen(FormFolder::Speed(0, 2, 1, 5, 3)));
    });
}

TEST_F(SaveTableTest, WrongPasswordSaysSoAndWritesNothing) {
    const std::string before = DefaultTableBytes();
    // The attempts include an empty entry, a short one, a long one, one with a trailing space and
    // one with a different last digit, so a comparison of prefixes or of trimmed text would be
    // caught.
    for (const char* wrong : {"", "12", "1234", "123 ", "124"}) {
        RunForm([this, wrong, &before] {
            MessageBoxRecorder messages;
            StoreEditedSpeed3();
            AnswerPasswordDialog(wrong);
            ChooseMenuCommand(ID_FILE_SAVE_TABLE);
            ProcessEvents();
            ASSERT_EQ(messages.Messages().size(), 1U) << "'" << wrong << "'";
            EXPECT_EQ(messages.Messages()[0].text, "密码错误，数据未保存。");
            EXPECT_EQ(messages.Messages()[0].caption, "kio");
            EXPECT_EQ(DefaultTableBytes(), before) << "'" << wrong << "'";
        });
    }
}

TEST_F(SaveTableTest, CancelledPasswordDialogStaysSilent) {
    const std::string before = DefaultTableBytes();
    for (Close close : {Close::Escape, Close::CloseBox}) {
        RunForm([this, close, &before] {
            MessageBoxRecorder messages;
            StoreEditedSpeed3();
            // The right password is typed even though the dialog is then cancelled, so only the
            // way of closing can account for nothing being written.
            AnswerPasswordDialog(FormFolder::kAdminPassword, close);
            ChooseMenuCommand(ID_FILE_SAVE_TABLE);
            ProcessEvents();
            EXPECT_TRUE(messages.Messages().empty());
            EXPECT_EQ(DefaultTableBytes(), before);
            EXPECT_TRUE(FormOpen());
        });
    }
}

TEST_F(SaveTableTest, AboutFromTheSystemMenuNeverWrites) {
    const std::string before = DefaultTableBytes();
    RunForm([&before] {
        const std::vector<std::string> items = SystemMenuTexts();
        EXPECT_NE(std::find(items.begin(), items.end(), "关于 kio(&A)..."), items.end());

        MessageBoxRecorder messages;
        StoreEditedSpeed3();
        // The About command opens the same dialog template as 保存. Even the right password
        // confirmed with OK, with a stored edit waiting, must not start a save from here.
        AnswerPasswordDialog(FormFolder::kAdminPassword);
        ChooseSystemMenuItem(IDM_ABOUTBOX);
        ProcessEvents();
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_TRUE(FormOpen());
    });
    EXPECT_EQ(DefaultTableBytes(), before);
}

TEST_F(SaveTableTest, WithoutAUsableSettingSaysHowToSetOne) {
    const std::string before = DefaultTableBytes();
    struct Case {
        const char* name;
        const char* setting; // null: no setting file
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"not a hash", "123\n"}}) {
        // SetUp has already written a valid setting, so it is removed first; the "missing" case
        // then has no file, and the other case writes its own text.
        std::filesystem::remove(kio::kAdminPasswordFileName);
        if (c.setting != nullptr) {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the form runs.
            std::ofstream(kio::kAdminPasswordFileName) << c.setting;
        }
        RunForm([&c, &before, this] {
            MessageBoxRecorder messages;
            StoreEditedSpeed3();
            ChooseMenuCommand(ID_FILE_SAVE_TABLE); // no password dialog opens
            ProcessEvents();
            ASSERT_EQ(messages.Messages().size(), 1U) << c.name;
            EXPECT_NE(messages.Messages()[0].text.find("kio --set-admin-password"), std::string::npos) << c.name;
            EXPECT_EQ(DefaultTableBytes(), before) << c.name;
        });
    }
}

#ifndef _WIN32
// A file-size limit makes the write fail part-way, as a full disk would (POSIX has such limits).
TEST_F(SaveTableTest, FailedWriteNamesTheFileAndKeepsTheOldOne) {
    const std::string before = DefaultTableBytes();
    RunForm([] {
        MessageBoxRecorder messages;
        StoreEditedSpeed3();
        AnswerPasswordDialog(FormFolder::kAdminPassword);

        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with EFBIG instead and the form can report it.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit is lowered and the hard one keeps its value, so an unprivileged
        // process may raise it again afterwards.
        limited.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &limited);
        ChooseMenuCommand(ID_FILE_SAVE_TABLE);
        ProcessEvents();
        // The limit applies to the whole process, so it is lifted before the checks: a failing
        // ASSERT_EQ returns from the lambda at once and would otherwise leave it in force for
        // later tests.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        ASSERT_EQ(messages.Messages().size(), 1U);
        const std::string& text = messages.Messages()[0].text;
        EXPECT_NE(text.find(FormFolder::kDefaultTable), std::string::npos) << text;
        EXPECT_NE(text.find("写入失败"), std::string::npos) << text;
        EXPECT_EQ(messages.Messages()[0].type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
    });
    EXPECT_EQ(DefaultTableBytes(), before);
    // Counts the entries directly inside the test folder; a leftover from the failed write would
    // make it five.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 4)
        << "kio.ini, the two tables and the setting; no temporary file is left";
}
#endif

TEST_F(SaveTableTest, PasswordDialogMasksWhatIsTyped) {
    RunForm([this] {
        OnNextDialog([this](CDialog& dialog) {
            TypeText(IDC_PASSWORD, "123");
            // The displayed text must not contain what was typed, yet must not be empty either: an
            // empty field would satisfy the first check without showing that typing had any
            // visible effect.
            EXPECT_EQ(DisplayedText(IDC_PASSWORD).find("123"), std::string::npos);
            EXPECT_FALSE(DisplayedText(IDC_PASSWORD).empty());
            EXPECT_TRUE(WindowImage(dialog).SavePng(m_folder.ArtifactPath("about-box.png")));
            Click(IDOK);
        });
        ChooseSystemMenuItem(IDM_ABOUTBOX);
        EXPECT_TRUE(WindowImage(*ActiveDialog()).SavePng(m_folder.ArtifactPath("main-form.png")));
    });
}

} // namespace
} // namespace form_test
