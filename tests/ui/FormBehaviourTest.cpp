// What the form tells the user and asks before it drops work: table file notices, typed combo
// text, closing and saving with unsaved speeds, the password prompt's focus, results out of
// range, and the shortcut keys.
#include "FormTest.h"

#include "TableFile.h"
#include "Utf8Path.h"

#include <filesystem>
#include <fstream>

namespace form_test {
namespace {

// Base handed to FormFolder::Speed for the table the form opens with; at 0 a speed is just the sum
// of its index terms.
constexpr double kDefault = 0;
constexpr const char* kNewTable = "M2钢0.18.dat"; // machine 1 with the default wire and material

class FormBehaviourTest : public FormTest {
protected:
    // The folder is built without a password file, so one is written here, before a test runs its
    // form; the saves below are answered against it.
    void SetUp() override { m_folder.WriteAdminPassword(FormFolder::kAdminPassword); }

    // Arms the answer and returns at once. Call it before the action that opens the prompt, since
    // the prompt appears while that action is still running. The lambda keeps the bare pointer, so
    // the text has to outlive it; the callers pass constants.
    static void AnswerPassword(const char* password) {
        OnNextDialog([password](CDialog&) {
            TypeText(IDC_PASSWORD, password);
            Click(IDOK);
        });
    }

    static void StoreSpeed3(const char* speed) {
        TypeText(IDC_SPEED3, speed);
        Click(IDC_STORE);
    }

    // Reads the file on disk, not the form. Record (2, 1, 5) is the one the form opens on, and
    // pass counts from 0, so speed 3 is pass 2: 200 + 30 + 5 + 0.3 = 235.3 in a fresh table.
    static double SavedSpeed(int pass) {
        kio::SpeedTable table;
        EXPECT_EQ(kio::LoadTable(FormFolder::kDefaultTable, table, kio::MissingFile::Leave).result,
                  kio::LoadResult::Loaded);
        return table.Record(2, 1, 5).value()[static_cast<std::size_t>(pass)];
    }

    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

struct NoticeCase {
    const char* name;
    std::function<void()> prepare; // makes kNewTable what the case needs
    // Fragments that may stand anywhere in the notice.
    std::vector<const char*> says;
};

TEST_F(FormBehaviourTest, EveryIncompleteTableFileIsNamedAndExplained) {
    // The short file has 80 bytes, which is 10 speeds of 8 bytes; a whole table has 9 trims x 3
    // openings x 20 thicknesses x 9 passes = 4860.
    const std::vector<NoticeCase> cases = {
        {"missing", [] {}, {"不存在", "已新建一个空文件", "仍是之前显示的速度", "保存会把这些速度写入"}},
        {"short",
         [] { std::ofstream(kio::PathFromUtf8(kNewTable), std::ios::binary) << std::string(80, '\0'); },
         {"不完整", "只读到 10 个速度值（共 4860 个）", "保存会把这样拼成的整张表写入"}},
        {"unreadable",
         [] { std::filesystem::create_directory(kio::PathFromUtf8(kNewTable)); },
         {"无法读取", "这是一个文件夹（Is a directory）", "保存会把这些速度写入"}},
    };
    for (const NoticeCase& c : cases) {
        // The case before may have left a file under this name, and create_directory cannot put a
        // folder in its place.
        std::filesystem::remove_all(kio::PathFromUtf8(kNewTable));
        c.prepare();
        RunForm([&c] {
            // Made once the form is up, so the counts below cover the two machine changes and not
            // the opening.
            MessageBoxRecorder messages;
            ChooseComboEntry(IDC_MACHINE, 1);
            // Guards the index below. A failed ASSERT returns from this lambda only, so the
            // remaining cases still run.
            ASSERT_EQ(messages.Messages().size(), 1U) << c.name;
            const std::string& text = messages.Messages()[0].text;
            EXPECT_TRUE(Contains(text, std::string("“") + kNewTable + "”")) << c.name << ": " << text;
            for (const char* part : c.says) {
                EXPECT_TRUE(Contains(text, part)) << c.name << ": " << text;
            }
            EXPECT_EQ(DisplayedText(IDC_DATA_FILE_LABEL), kNewTable);
            // A whole table says nothing.
            ChooseComboEntry(IDC_MACHINE, 0);
            EXPECT_EQ(messages.Messages().size(), 1U) << c.name;
        });
    }
}

// 打开旧文件 stays disabled on the menu; its handler tells the same as a source change.
TEST_F(FormBehaviourTest, OpenTableTellsOfAMissingFile) {
    RunForm([] {
        EXPECT_EQ(ActiveDialog()->GetMenu()->GetMenuState(ID_FILE_OPEN_TABLE) & MF_GRAYED, MF_GRAYED);
        // Removed with the form already open, so the opening load still found the file.
        ASSERT_TRUE(std::filesystem::remove(kio::PathFromUtf8(FormFolder::kDefaultTable)));
        MessageBoxRecorder messages;
        // A grayed item cannot be picked, so the command goes straight to the form. SendMessage
        // returns after the handler has finished, so the notice is already recorded on the next
        // line.
        ActiveDialog()->SendMessage(WM_COMMAND, ID_FILE_OPEN_TABLE, 0);
        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_TRUE(Contains(messages.Messages()[0].text, "“M1钢0.18.dat” 不存在")) << messages.Messages()[0].text;
    });
}

struct TypedCase {
    const char* name;
    int combo;
    const char* typed;
    std::function<void()> finish;
    // Zero-based list index, whereas typed is the entry's text: thickness "200" is entry 19, as
    // (19 + 1) * 10 = 200.
    int selected;
    int trim; // the record and slice then shown
    int thickness;
};

// Text naming an entry is a pick from the list, whether the field loses the focus, takes
// Enter, or a command reads the screen while the text is still there.
TEST_F(FormBehaviourTest, TypedEntryIsTakenAsAPick) {
    // The blanks around 7 and before 110 must not stop the match. The combo not typed into keeps
    // its opening entry, trim 2 or thickness 5.
    const std::vector<TypedCase> cases = {
        {"Tab", IDC_TRIM, " 7 ", [] { PressKey(Key::Tab); }, 6, 6, 5},
        {"Enter", IDC_THICKNESS, "200", [] { PressKey(Key::Enter); }, 19, 2, 19},
        {"F5", IDC_THICKNESS, "200", [] { PressKey(Key::F5); }, 19, 2, 19},
        {"计算", IDC_THICKNESS, " 110", [] { Click(IDC_COMPUTE); }, 10, 2, 10},
    };
    for (const TypedCase& c : cases) {
        RunForm([&c] {
            MessageBoxRecorder messages;
            TypeIntoCombo(c.combo, c.typed);
            c.finish();
            ProcessEvents();
            EXPECT_TRUE(messages.Messages().empty()) << c.name;
            EXPECT_EQ(Combo(c.combo).GetCurSel(), c.selected) << c.name;
            // The speeds prove which record was loaded: trim 6, opening 1, thickness 5 has to read
            // 635.1 to 635.9.
            EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, c.trim, 1, c.thickness)) << c.name;
            ExpectSliceShown(kDefault, c.trim, 1);
        });
    }
}

TEST_F(FormBehaviourTest, TypedTextOfNoEntryIsPutBackWithAMessage) {
    RunForm([] {
        MessageBoxRecorder messages;
        TypeIntoCombo(IDC_THICKNESS, "abc");
        PressKey(Key::Tab);
        ProcessEvents();
        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_EQ(messages.Messages()[0].text,
                  "“厚度” 列表中没有 “abc” 这一项。\n已恢复为原来的选择 “60”；请从列表中选择。");
        // Text, list index and speeds are checked separately, because the field could read 60
        // again while the selection or the loaded record had moved.
        EXPECT_EQ(DisplayedText(IDC_THICKNESS), "60");
        EXPECT_EQ(Combo(IDC_THICKNESS).GetCurSel(), 5);
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 1, 5));

        // An emptied field takes its entry back without a word.
        TypeIntoCombo(IDC_WIRE, "");
        Click(IDC_COMPUTE);
        // Still the one message that "abc" caused.
        EXPECT_EQ(messages.Messages().size(), 1U);
        EXPECT_EQ(DisplayedText(IDC_WIRE), "0.18");
    });
}

struct CloseCase {
    const char* name;
    int answer;
    const char* password; // for 保存; null when no password dialog opens
    bool closes;
    double saved; // speed 3 on disk afterwards
};

// Unsaved work is a change stored with 导入数据库, or a speed typed into 第三刀 and never stored;
// for the latter 保存 stores it before the save.
TEST_F(FormBehaviourTest, ClosingWithUnsavedWorkAsks) {
    const double original = FormFolder::Speed(kDefault, 2, 1, 5, 2);
    // A refused password must end like 取消: the form stays open and the file keeps its speeds.
    const std::vector<CloseCase> cases = {
        {"不保存", IDNO, nullptr, true, original},
        {"取消 (also Esc on the question)", IDCANCEL, nullptr, false, original},
        {"保存", IDYES, FormFolder::kAdminPassword, true, 77},
        {"保存, wrong password", IDYES, "124", false, original},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> closers = {
        {"Esc", [] { PressKey(Key::Escape); }},
        {"取消", [] { Click(IDCANCEL); }},
        {"close box", [] { ClickCloseBox(); }},
    };
    struct Work {
        const char* name;
        std::function<void()> make;
        const char* question;
    };
    const std::vector<Work> works = {
        {"stored", [] { StoreSpeed3("77"); }, "速度表 “M1钢0.18.dat” 有导入数据库但尚未保存的修改。\n关闭前保存吗？"},
        {"typed", [] { TypeText(IDC_SPEED3, "77"); },
         "第一刀至第九刀中输入的速度还没有导入数据库，速度表 “M1钢0.18.dat” 也未保存。\n关闭前导入并保存吗？"},
    };
    // Two kinds of work, four answers and three ways to close make 24 runs, each with a form of
    // its own.
    for (const Work& work : works) {
        for (const CloseCase& c : cases) {
            for (const auto& [how, close] : closers) {
                // 保存 leaves 77 in the file. Without a fresh table the next run would type the
                // speed already there, which is no change, and no question would come.
                kio::SaveTable(FormFolder::kDefaultTable, FormFolder::Table(kDefault));
                // Lives outside the run so that the messages can still be read after the form has
                // gone.
                MessageBoxRecorder messages(c.answer);
                // Before C++20 a lambda cannot capture structured bindings directly, hence the
                // init-captures for close and how.
                RunForm([&work, &c, &close = close, how = how] {
                    work.make();
                    if (c.password != nullptr) {
                        AnswerPassword(c.password);
                    }
                    close();
                    ProcessEvents();
                    EXPECT_EQ(FormOpen(), !c.closes) << work.name << ", " << c.name << ", " << how;
                });
                ASSERT_FALSE(messages.Messages().empty()) << work.name << ", " << c.name << ", " << how;
                const MessageBoxRecorder::Message& question = messages.Messages()[0];
                EXPECT_EQ(question.text, work.question);
                // The captions are the form's own, but the answers still come back as IDYES, IDNO
                // and IDCANCEL, which is why the cases use those.
                EXPECT_EQ(question.buttonTexts, (std::vector<std::string>{"保存", "不保存", "取消"}));
                // The mask drops the icon and default-button bits, which share the type value.
                EXPECT_EQ(question.type & MB_YESNOCANCEL, MB_YESNOCANCEL);
                EXPECT_EQ(SavedSpeed(2), c.saved) << work.name << ", " << c.name << ", " << how;
            }
        }
    }
}

// The same number written another way, or a speed typed back to what the table holds, is no
// change.
TEST_F(FormBehaviourTest, ClosingWithTheTableSpeedsRetypedIsSilent) {
    MessageBoxRecorder messages;
    RunForm([] {
        // 235.3 becomes 235.30: the text differs and the value does not, so the comparison has to
        // be by number.
        TypeText(IDC_SPEED3, Screen(FormFolder::Speed(kDefault, 2, 1, 5, 2)) + "0");
        PressKey(Key::Escape);
        EXPECT_FALSE(FormOpen());
    });
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(FormBehaviourTest, ClosingAfterSavingIsSilent) {
    MessageBoxRecorder messages;
    const int result = RunForm([] {
        StoreSpeed3("77");
        AnswerPassword(FormFolder::kAdminPassword);
        PressKey(Key::CtrlS);
        PressKey(Key::Escape);
        EXPECT_FALSE(FormOpen());
    });
    // The earlier save does not alter how the form ends; Esc still gives IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(SavedSpeed(2), 77);
}

struct EditedCase {
    const char* name;
    int answer;
    // 否 still leads to the prompt, because the save goes ahead without the typed speed; 取消 drops
    // the save before it.
    bool asksPassword;
    double speed4; // on disk afterwards
};

TEST_F(FormBehaviourTest, SaveAsksToStoreEditedSpeedsFirst) {
    const double original = FormFolder::Speed(kDefault, 2, 1, 5, 3);
    const std::vector<EditedCase> cases = {
        {"是", IDYES, true, 99},
        {"否", IDNO, true, original},
        {"取消", IDCANCEL, false, original},
    };
    for (const EditedCase& c : cases) {
        // The 是 case writes 99, which would spoil the expected original of the cases after it.
        kio::SaveTable(FormFolder::kDefaultTable, FormFolder::Table(kDefault));
        RunForm([&c] {
            MessageBoxRecorder messages(c.answer);
            bool asked = false;
            if (c.asksPassword) {
                OnNextDialog([&asked](CDialog&) {
                    asked = true;
                    TypeText(IDC_PASSWORD, FormFolder::kAdminPassword);
                    Click(IDOK);
                });
            }
            TypeText(IDC_SPEED4, "99");
            ChooseMenuCommand(ID_FILE_SAVE_TABLE);
            ProcessEvents();
            ASSERT_EQ(messages.Messages().size(), 1U) << c.name;
            EXPECT_TRUE(Contains(messages.Messages()[0].text, "还没有导入数据库")) << c.name;
            EXPECT_EQ(messages.Messages()[0].buttonTexts, (std::vector<std::string>{"是", "否", "取消"}));
            EXPECT_EQ(asked, c.asksPassword) << c.name;
        });
        // After 否 the file keeps 200 + 30 + 5 + 0.4 = 235.4.
        EXPECT_EQ(SavedSpeed(3), c.speed4) << c.name;
    }
}

// The prompt of 保存 takes the password straight away; the About box still starts on 确定.
TEST_F(FormBehaviourTest, PasswordPromptStartsInThePasswordEdit) {
    RunForm([] {
        OnNextDialog([](CDialog&) {
            EXPECT_EQ(FocusedControlId(), IDOK);
            PressKey(Key::Escape);
        });
        ChooseSystemMenuItem(IDM_ABOUTBOX);

        MessageBoxRecorder messages;
        StoreSpeed3("77");
        OnNextDialog([](CDialog&) {
            EXPECT_EQ(FocusedControlId(), IDC_PASSWORD);
            // TypeKeys names no control, so the password arrives only if the focus is right;
            // TypeText with an ID would hide a wrong start.
            TypeKeys(FormFolder::kAdminPassword);
            PressKey(Key::Enter);
        });
        PressKey(Key::CtrlS);
        // The streamed text is evaluated only on failure, when there is a message to index.
        EXPECT_TRUE(messages.Messages().empty()) << messages.Messages()[0].text;
    });
    EXPECT_EQ(SavedSpeed(2), 77);
}

TEST_F(FormBehaviourTest, ResultOutOfRangeLeavesTheScreenReadable) {
    RunForm([] {
        MessageBoxRecorder messages;
        // A time is length divided by speed, and 1e300 / 1e-300 = 1e600 is beyond the largest
        // double, about 1.8e308.
        TypeText(IDC_SPEED2, "1e-300");
        TypeText(IDC_LENGTH, "1e300");
        Click(IDC_COMPUTE);
        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_TRUE(Contains(messages.Messages()[0].text, "计算结果超出范围")) << messages.Messages()[0].text;
        // One pass out of range clears all nine times, not just its own.
        EXPECT_EQ(TimeTexts(), std::vector<std::string>(9, "0"));
        EXPECT_EQ(DisplayedText(IDC_TOTAL), "0");

        // The screen still reads: a click into a speed and a sound 计算 say nothing more.
        Click(IDC_SPEED5);
        TypeText(IDC_LENGTH, "100");
        TypeText(IDC_SPEED2, "20");
        Click(IDC_COMPUTE);
        EXPECT_EQ(messages.Messages().size(), 1U);
        // 100 / 20 = 5, so the times are computed again after the failure.
        EXPECT_EQ(DisplayedText(IDC_TIME2), "5");
    });
}

TEST_F(FormBehaviourTest, SaveWithoutATableSaysSo) {
    // Replaces the folder's list before the form reads it. No machine is listed, so no table name
    // can be formed. The temporary stream closes at the end of the statement, which puts the text
    // on disk in time.
    std::ofstream("kio.ini") << "1 0.12 2 钢 99";
    RunForm([] {
        MessageBoxRecorder messages;
        PressKey(Key::CtrlS);
        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_TRUE(Contains(messages.Messages()[0].text, "没有选择速度表")) << messages.Messages()[0].text;
    });
}

} // namespace
} // namespace form_test
