// The speed list's spreadsheet route: Ctrl+C copies the slice it shows, Ctrl+V pastes one back
// into the table in memory after a question; edits keep their own Ctrl+C and Ctrl+V.
#include "FormTest.h"

#include "Clipboard.h"
#include "ExactNumber.h"
#include "SliceText.h"
#include "TableFile.h"

#include <optional>

namespace form_test {
namespace {

constexpr const char* kPlainText = "text/plain";

// Fixture for the copy and paste tests. Its helpers drive the real form through the clipboard and
// key presses, and compare against slices formatted directly from a table, so the expected text
// does not depend on what the form shows.
class ClipboardTest : public FormTest {
protected:
    // The save at the end of the paste test asks for this password, so it has to exist before the
    // form runs.
    void SetUp() override { m_folder.WriteAdminPassword(FormFolder::kAdminPassword); }

    // Slice (2, 1), the one the form opens on, as Ctrl+C copies it.
    static std::string SliceText(const kio::SpeedTable& table) {
        // The thickness entries label the rows of the slice, one for each row of the table and in
        // the same order.
        std::vector<std::string> entries;
        for (int row = 0; row < kio::kThicknessCount; ++row) {
            entries.push_back(FormFolder::Thickness(row));
        }
        return kio::FormatSliceText(table, 2, 1, entries).value();
    }

    // Two speeds that need all their digits: one in the record the edits show (thickness 60),
    // one in another row.
    static kio::SpeedTable ChangedTable() {
        // Starts from the table the form opens with, so a paste of this slice differs in exactly
        // two speeds.
        kio::SpeedTable table = FormFolder::Table(0);
        kio::PassSpeeds shown = table.Record(2, 1, 5).value();
        // 0.1 + 0.2 is 0.30000000000000004 as a double, not 0.3. A copy or paste that rounds to
        // fewer digits would change the value and fail the comparisons.
        shown[2] = 0.1 + 0.2;
        table.SetRecord(2, 1, 5, shown);
        kio::PassSpeeds other = table.Record(2, 1, 12).value();
        // Index 8 is the ninth cut, and row 12 is thickness 130, as the question in the paste test
        // names them.
        other[8] = 1.0 / 3.0;
        table.SetRecord(2, 1, 12, other);
        return table;
    }

    // The list must have the focus before Ctrl+C or Ctrl+V is pressed, as the keys go to the
    // focused control. The assertion leaves just this helper when it fails, not the calling test.
    static void FocusList() {
        ListDriver(SpeedList()).ClickRow(0);
        ASSERT_EQ(FocusedControlId(), IDC_SPEED_LIST);
    }

    // What Ctrl+C in the list puts on the clipboard: the table in memory, every bit of it.
    static std::optional<std::string> CopiedSlice() {
        // A known text goes in first, so a Ctrl+C that copies nothing returns "before" instead of
        // a slice left by an earlier copy.
        SetClipboardFormats({{kPlainText, "before"}});
        FocusList();
        PressKey(Key::CtrlC);
        return GetClipboardFormat(kPlainText);
    }

    // Returns once the key is handled, so a test that expects a question needs its
    // MessageBoxRecorder in place before the call.
    static void PasteIntoList(const std::string& text) {
        SetClipboardFormats({{kPlainText, text}});
        FocusList();
        PressKey(Key::CtrlV);
    }

    // Checks three views of the data: the slice selected, the edits of the record shown, and the
    // table in memory by way of a copy. That last step replaces the clipboard, so set its content
    // again before another paste.
    static void ExpectUnchanged() {
        ExpectSliceShown(0, 2, 1);
        EXPECT_EQ(SpeedTexts(), RecordTexts(0, 2, 1, 5));
        EXPECT_EQ(CopiedSlice(), SliceText(FormFolder::Table(0)));
    }

    static kio::SpeedTable LoadFromDisk() {
        kio::SpeedTable table;
        // MissingFile::Leave and the check for Loaded keep an absent file from passing as a table
        // that was read.
        EXPECT_EQ(kio::LoadTable(FormFolder::kDefaultTable, table, kio::MissingFile::Leave).result,
                  kio::LoadResult::Loaded);
        return table;
    }
};

// Follows one paste through its stages: the question, the table in memory, the unsaved state and
// at last the file. The order matters, since the file must still hold the old table after the
// paste and the new one after the save.
TEST_F(ClipboardTest, PastedSliceIsStoredAfterTheQuestionAndSavedBehindThePassword) {
    RunForm([this] {
        EXPECT_EQ(CopiedSlice(), SliceText(FormFolder::Table(0)));

        {
            MessageBoxRecorder messages(IDOK);
            PasteIntoList(SliceText(ChangedTable()));
            ASSERT_EQ(messages.Messages().size(), 1U);
            // The question counts records, not cells, and names the changed cuts of each. Row 5,
            // index 2 is thickness 60, cut 3; row 12, index 8 is thickness 130, cut 9.
            EXPECT_EQ(messages.Messages()[0].text, "粘贴将改变速度表（修刀 “3”，开口 “open U”）中的 2 条记录：\n"
                                                   "厚度 60：第 3 刀\n"
                                                   "厚度 130：第 9 刀\n"
                                                   "存入内存中的速度表吗？（写入文件仍需 “保存”。）");
            EXPECT_EQ(messages.Messages()[0].buttonTexts, (std::vector<std::string>{"存入", "取消"}));
        }
        // Column 0 of the list is the thickness, so speed index 2 stands in column 3, and index 8
        // in column 9 below.
        EXPECT_EQ(ListRow(5)[3], kio::FormatListCell(0.1 + 0.2));
        EXPECT_EQ(ListRow(12)[9], kio::FormatListCell(1.0 / 3.0));
        EXPECT_EQ(SpeedTexts()[2], Screen(0.1 + 0.2));
        EXPECT_EQ(CopiedSlice(), SliceText(ChangedTable()));
        EXPECT_EQ(LoadFromDisk(), FormFolder::Table(0)) << "only the table in memory changed";

        {
            // Escape would close the form, but the paste left unsaved changes. Cancelling that
            // question keeps the form open for the save that follows.
            MessageBoxRecorder messages(IDCANCEL);
            PressKey(Key::Escape);
            ASSERT_EQ(messages.Messages().size(), 1U) << "the question about unsaved changes";
            EXPECT_TRUE(FormOpen());
        }

        // The handler is registered before the menu command, because the password dialog opens
        // while that command is running.
        OnNextDialog([](CDialog&) {
            TypeText(IDC_PASSWORD, FormFolder::kAdminPassword);
            Click(IDOK);
        });
        MessageBoxRecorder none;
        ChooseMenuCommand(ID_FILE_SAVE_TABLE);
        EXPECT_TRUE(none.Messages().empty());
        EXPECT_EQ(LoadFromDisk(), ChangedTable());
    });
}

TEST_F(ClipboardTest, CancelledPasteChangesNothing) {
    const int result = RunForm([this] {
        {
            MessageBoxRecorder messages(IDCANCEL);
            const std::string text = SliceText(ChangedTable());
            // The question still appears without the header, which shows that the header row is
            // optional in a pasted block.
            PasteIntoList(text.substr(text.find('\n') + 1)); // without the header row
            ASSERT_EQ(messages.Messages().size(), 1U);
        }
        ExpectUnchanged();
        MessageBoxRecorder none;
        // With nothing changed, Escape closes the form without a question, and the form's result
        // is IDCANCEL.
        PressKey(Key::Escape);
        EXPECT_TRUE(none.Messages().empty()) << "nothing unsaved to ask about";
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ClipboardTest, BlockThatDoesNotFitIsRefusedSayingWhere) {
    const std::string good = SliceText(FormFolder::Table(0));
    std::string notANumber = good;
    // The two speeds before the insertion point are part of the search text, so "12,5x" lands in
    // front of the third speed. It joins that speed's digits, and the message quotes the combined
    // cell.
    const std::string row40 = "\n40\t" + kio::FormatExactNumber(FormFolder::Speed(0, 2, 1, 3, 0)) + '\t' +
                              kio::FormatExactNumber(FormFolder::Speed(0, 2, 1, 3, 1)) + '\t';
    notANumber.insert(notANumber.find(row40) + row40.size(), "12,5x");
    std::string infinite = good;
    // The leading line break ties the match to the start of a row; without it "40" would also
    // match the end of "140".
    const std::string row40Start = "\n40\t";
    const std::size_t firstSpeed = infinite.find(row40Start) + row40Start.size();
    infinite.replace(firstSpeed, infinite.find('\t', firstSpeed) - firstSpeed, "inf");
    std::string negative = good;
    // firstSpeed was found in another copy, but it fits here too, as each copy is still identical
    // to good up to the replaced cell.
    negative.replace(firstSpeed, negative.find('\t', firstSpeed) - firstSpeed, "-2.1");
    std::string aboveLimit = good;
    aboveLimit.replace(firstSpeed, aboveLimit.find('\t', firstSpeed) - firstSpeed, "1250"); // 12.50 mistyped
    std::string shortRow = good;
    shortRow.erase(shortRow.find("\n10\t") + 1, 3); // the first row without its thickness cell
    struct Case {
        std::vector<ClipboardFormat> clipboard;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{{kPlainText, good.substr(0, good.rfind('\n', good.size() - 2) + 1)}},
         "剪贴板中的内容不能粘贴到速度列表：共有 20 行；应为 20 行速度（厚度和九刀速度），前面可另带一行标题。\n"
         "速度表没有改动。"},
        {{{kPlainText, notANumber}},
         "剪贴板中的内容不能粘贴到速度列表：第 5 行第 4 格（第 3 刀） “12,5x" +
             kio::FormatExactNumber(FormFolder::Speed(0, 2, 1, 3, 2)) + "” 不是一个数。\n速度表没有改动。"},
        {{{kPlainText, shortRow}},
         "剪贴板中的内容不能粘贴到速度列表：第 2 行有 9 格，应有 10 格（厚度和九刀速度，以制表符分隔）。\n"
         "速度表没有改动。"},
        {{{kPlainText, infinite}},
         "第 4 行第 1 刀的速度 inf 不是有限的数（inf 或 nan），窗口无法计算，未粘贴。\n请用 kio-table import "
         "--allow-unusual 导入这类数值。"},
        {{{kPlainText, negative}}, "第 4 行第 1 刀的速度 -2.1 是负数，未粘贴。"},
        {{{kPlainText, aboveLimit}},
         "第 4 行第 1 刀的速度 1250 超过 1000 mm/min，多半是小数点或位数打错了，未粘贴。\n确实需要这样的数值时，请用 "
         "kio-table import --allow-unusual 导入。"},
        {{{"image/png", "\x89PNG"}},
         "剪贴板中没有文字可以粘贴。\n请在表格软件中复制 20 行（厚度和九刀速度）后再粘贴。"},
    };
    RunForm([&cases] {
        for (const Case& c : cases) {
            MessageBoxRecorder messages;
            // Set afresh for each case, since ExpectUnchanged of the case before has copied a
            // slice over it.
            SetClipboardFormats(c.clipboard);
            FocusList();
            PressKey(Key::CtrlV);
            ASSERT_EQ(messages.Messages().size(), 1U) << c.message;
            EXPECT_EQ(messages.Messages()[0].text, c.message);
            ExpectUnchanged();
        }
    });
}

// Focus elsewhere, the keys are the focused edit's: the slice is neither copied nor pasted.
TEST_F(ClipboardTest, EditsKeepTheirOwnCopyAndPaste) {
    RunForm([] {
        MessageBoxRecorder none;
        SetClipboardFormats({{kPlainText, "before"}});
        TypeText(IDC_SPEED3, ""); // a click and Ctrl+A: the whole speed is selected
        PressKey(Key::CtrlC);
        // The edit gives the speed as the screen shows it; the list would have given the whole
        // slice.
        EXPECT_EQ(GetClipboardFormat(kPlainText), Screen(FormFolder::Speed(0, 2, 1, 5, 2)));

        TypeText(IDC_TIME1, ""); // read-only, and selected all the same
        PressKey(Key::CtrlC);
        EXPECT_EQ(GetClipboardFormat(kPlainText), "0");

        // The text is a single number, which the list would refuse with a message. No message and
        // a changed edit show that the edit took the key.
        SetClipboardFormats({{kPlainText, "33.25"}});
        TypeText(IDC_SPEED4, "");
        PressKey(Key::CtrlV);
        EXPECT_EQ(DisplayedText(IDC_SPEED4), "33.25");
        ExpectSliceShown(0, 2, 1);
        EXPECT_TRUE(none.Messages().empty());
    });
}

} // namespace
} // namespace form_test
