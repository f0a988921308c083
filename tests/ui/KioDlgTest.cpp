// The main form's opening state and events on a fixture folder.
#include "FormTest.h"

#include "TableFile.h"
#include "Utf8Path.h"

#include <filesystem>
#include <fstream>

namespace form_test {
namespace {

// Drives the main form through its window controls on a fixture folder and compares the screen
// with speeds taken from FormFolder. The script handed to RunForm runs while the form is modal, so
// files the form should find are written before that call. The form opens on trim 2, opening 1 and
// thickness 5, counted from 0; a test usually changes one of these and expects the others to stay.
// Expected speeds come in two formats, one for the edits and one for the list cells, so the two
// are never compared with each other directly.
constexpr double kDefault = 0; // base of the default table's speeds

using KioDlgTest = FormTest;

// Selections are indices from 0, so trim 2, the second opening and thickness 5 lead to record (2,
// 1, 5) in the speed edits and slice (2, 1) in the list. Times and total read 0 because nothing
// has been computed yet.
TEST_F(KioDlgTest, OpensOnTheDefaultSelections) {
    RunForm([] {
        EXPECT_EQ(Combo(IDC_MACHINE).GetCurSel(), 0);
        EXPECT_EQ(Combo(IDC_WIRE).GetCurSel(), 2);
        EXPECT_EQ(Combo(IDC_MATERIAL).GetCurSel(), 0);
        EXPECT_EQ(Combo(IDC_TRIM).GetCurSel(), 2);
        EXPECT_EQ(Combo(IDC_THICKNESS).GetCurSel(), 5);
        EXPECT_EQ(Combo(IDC_WIRE).GetCount(), 4);
        EXPECT_EQ(DisplayedText(IDC_MATERIAL), "钢");
        EXPECT_EQ(OpeningChecks(), (std::vector<int>{0, 1, 0}));

        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 1, 5));
        EXPECT_EQ(TimeTexts(), std::vector<std::string>(9, "0"));
        EXPECT_EQ(DisplayedText(IDC_TOTAL), "0");
        EXPECT_EQ(DisplayedText(IDC_DATA_FILE_LABEL), FormFolder::kDefaultTable);
        EXPECT_EQ(DisplayedText(IDC_WIRE_LABEL), "丝径");
        EXPECT_EQ(DisplayedText(IDC_MACHINE_LABEL), "机  台");
        ExpectSliceShown(kDefault, 2, 1);
        EXPECT_EQ(FocusedControlId(), IDC_COMBO_EDIT);
    });
}

TEST_F(KioDlgTest, ListHasTheTenColumns) {
    RunForm([] {
        const std::vector<std::string> names = {"厚度", "1rd", "2rd", "3rd", "4rd", "5rd", "6rd", "7rd", "8rd", "9rd"};
        for (int column = 0; column < static_cast<int>(names.size()); ++column) {
            LVCOLUMN info;
            info.mask = LVCF_TEXT;
            // Ends the script at the first missing column, before its text is read.
            ASSERT_TRUE(SpeedList().GetColumn(column, &info));
            EXPECT_EQ(std::string(info.pszText), names[static_cast<std::size_t>(column)]);
        }
        // The loop would also pass with surplus columns at the end; the header's count rules them
        // out.
        EXPECT_EQ(SpeedList().GetHeaderCtrl()->GetItemCount(), 10);
    });
}

// Rows without a thickness entry show an empty first cell and still the slice's speeds.
TEST_F(KioDlgTest, FewerThicknessesLeaveRowLabelsEmpty) {
    // Six thicknesses, 10 to 60, make row 5 the last one with a label. The temporary stream closes
    // at the end of the statement, so the whole text is on disk before the form opens.
    std::ofstream("kio.ini") << "0 M1 1 0.12 1 0.15 1 0.18 2 钢 3 1 3 2 3 3 4 10 4 20 4 30 4 40 4 50 4 60 99";
    RunForm([] {
        ASSERT_EQ(SpeedList().GetItemCount(), 20);
        EXPECT_EQ(ListRow(5), SliceRow(kDefault, 2, 1, 5));
        std::vector<std::string> row12 = SliceRow(kDefault, 2, 1, 12);
        row12[0] = "";
        EXPECT_EQ(ListRow(12), row12);
    });
}

// Machine and wire keep their opening entries, so the material alone leads to the other file. The
// record is still (2, 1, 5), now with the aluminium base.
TEST_F(KioDlgTest, SourceChangeLoadsTheNamedTable) {
    RunForm([] {
        ChooseComboEntry(IDC_MATERIAL, 1);
        EXPECT_EQ(DisplayedText(IDC_DATA_FILE_LABEL), FormFolder::kAluminiumTable);
        EXPECT_EQ(SpeedTexts(), RecordTexts(FormFolder::kAluminiumBase, 2, 1, 5));
        ExpectSliceShown(FormFolder::kAluminiumBase, 2, 1);
    });
}

// A mistyped speed in the aluminium table: said once while the form is open, named by its
// entries, and the speeds shown and computed with as they are.
TEST_F(KioDlgTest, TableWithUnusualSpeedsSaysSoOnce) {
    kio::SpeedTable table = FormFolder::Table(FormFolder::kAluminiumBase);
    // Both speeds count as unusual: -2.1 is negative and 1250 is above 1000. The message names the
    // first by its entries, not its indices: trim 1 is 修刀 2, opening 2 is open all, thickness 3 is
    // 40, and the first speed is 第 1 刀.
    table.SetRecord(1, 2, 3, {-2.1, 1250});
    ASSERT_EQ(kio::SaveTable(FormFolder::kAluminiumTable, table).result, kio::SaveResult::Saved);
    RunForm([] {
        MessageBoxRecorder messages;
        ChooseComboEntry(IDC_MATERIAL, 1);
        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_EQ(messages.Messages()[0].text,
                  "速度表 “M1铝0.18.dat” 中有 2 个异常的速度（负数、inf 或 nan，或超过 1000 mm/min），第一个在 修刀 2、"
                  "open all、厚度 40 的第 1 刀：-2.1。\n计算仍按表中的数值进行，请检查这张表（kio-table check "
                  "会列出全部）。");
        // The altered record is (1, 2, 3) and the one on screen is (2, 1, 5), so the expected
        // speeds are the plain ones.
        EXPECT_EQ(SpeedTexts(), RecordTexts(FormFolder::kAluminiumBase, 2, 1, 5));
        // Leaving for the first material and returning makes the form take up the aluminium table
        // again, which is where a repeated message would show.
        ChooseComboEntry(IDC_MATERIAL, 0);
        ChooseComboEntry(IDC_MATERIAL, 1);
        EXPECT_EQ(messages.Messages().size(), 1U) << "said once per table file";
    });
}

TEST_F(KioDlgTest, MissingTableKeepsTheTableAndShowsTheNewName) {
    RunForm([] {
        MessageBoxRecorder messages;
        // The second machine with the same wire and material names a file the folder does not
        // hold. The label then follows the selection while edits and list still show the table
        // loaded before.
        ChooseComboEntry(IDC_MACHINE, 1);
        EXPECT_EQ(messages.Messages().size(), 1U) << "the notice of the new empty file";
        EXPECT_EQ(DisplayedText(IDC_DATA_FILE_LABEL), "M2钢0.18.dat");
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 1, 5));
        ExpectSliceShown(kDefault, 2, 1);
    });
    // The name goes through PathFromUtf8 because a path built from a plain char string is read in
    // the platform's own narrow encoding, which need not be UTF-8.
    EXPECT_TRUE(std::filesystem::exists(kio::PathFromUtf8("M2钢0.18.dat")));
    EXPECT_EQ(std::filesystem::file_size(kio::PathFromUtf8("M2钢0.18.dat")), 0U);
}

TEST_F(KioDlgTest, TrimChangeReloadsSpeedsAndList) {
    RunForm([] {
        ChooseComboEntry(IDC_TRIM, 0);
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 0, 1, 5));
        ExpectSliceShown(kDefault, 0, 1);
    });
}

TEST_F(KioDlgTest, OpeningChangeReloadsSpeedsAndList) {
    RunForm([] {
        // The radio buttons exclude each other: ticking the first must clear the second, which was
        // ticked at the start.
        Click(IDC_OPENING_CLOSE);
        EXPECT_EQ(OpeningChecks(), (std::vector<int>{1, 0, 0}));
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 0, 5));
        ExpectSliceShown(kDefault, 2, 0);

        Click(IDC_OPENING_ALL);
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 2, 5));
        ExpectSliceShown(kDefault, 2, 2);
    });
}

TEST_F(KioDlgTest, ThicknessChangeReloadsSpeedsOnly) {
    RunForm([] {
        // The mark exists on screen only, not in the table, so it survives just as long as the
        // list is not filled again.
        SpeedList().SetItemText(3, 1, "marked");
        ChooseComboEntry(IDC_THICKNESS, 9);
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 1, 9));
        EXPECT_EQ(SpeedList().GetItemText(3, 1).str(), "marked");
    });
}

TEST_F(KioDlgTest, DoubleClickOnRowSelectsItsThickness) {
    RunForm([] {
        // Row and thickness share one index: row 7 selects entry 7, whose text is 80.
        ListDriver(SpeedList()).DoubleClickRow(7);
        EXPECT_EQ(Combo(IDC_THICKNESS).GetCurSel(), 7);
        EXPECT_EQ(DisplayedText(IDC_THICKNESS), "80");
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 1, 7));
    });
}

// While text is being typed the combo box has no selection; the next read of the screen takes
// the text as a pick of the entry it names.
TEST_F(KioDlgTest, TypedComboTextIsPickedBeforeTheTableIsUsed) {
    RunForm([] {
        TypeIntoCombo(IDC_TRIM, "7");
        EXPECT_EQ(Combo(IDC_TRIM).GetCurSel(), -1);
        // Clicking an opening makes the form read the screen. The typed 7 is matched by text, not
        // used as an index, and gives entry 6 because the trim entries count from 1.
        Click(IDC_OPENING_CLOSE);
        EXPECT_EQ(Combo(IDC_TRIM).GetCurSel(), 6);
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 6, 0, 5));
        ExpectSliceShown(kDefault, 6, 0);
    });
}

// One calculation: what is typed into the fields and what the form shows for it. Both lists may be
// shorter than nine; the test fills them up with 0.
struct ComputeCase {
    const char* name;
    std::vector<const char*> speeds;
    const char* length;
    const char* corners;
    const char* holes;
    bool hours;
    std::vector<std::string> times; // passes 1 and 2; the others are 0
    const char* total;
};

class ComputeTest : public FormTest, public testing::WithParamInterface<ComputeCase> {};

TEST_P(ComputeTest, ShowsPassTimesAndTotal) {
    const ComputeCase& c = GetParam();
    RunForm([&c] {
        for (int pass = 0; pass < kio::kPassCount; ++pass) {
            // Passes without a speed in the case are typed as 0, otherwise the speeds loaded from
            // the table would add their own times to the total.
            TypeText(IDC_SPEED1 + pass, pass < static_cast<int>(c.speeds.size()) ? c.speeds[pass] : "0");
        }
        TypeText(IDC_LENGTH, c.length);
        TypeText(IDC_CORNERS, c.corners);
        TypeText(IDC_HOLES, c.holes);
        if (c.hours) {
            Click(IDC_HOURS);
        }
        Click(IDC_COMPUTE);

        std::vector<std::string> times = c.times;
        times.resize(9, "0");
        EXPECT_EQ(TimeTexts(), times);
        EXPECT_EQ(DisplayedText(IDC_TOTAL), c.total);
    });
}

// A pass takes length / speed, and 4 corners with 1 hole add 4 minutes to the first pass: 100 / 10
// + 4 = 14 and 100 / 20 = 5, total 19. Hours change the total alone: 19 / 60 = 0.3166. A first
// speed of 0 gives time 0 and loses the 4 minutes too, while length 0 keeps them. A negative speed
// gives a negative time, -10.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeTest,
    testing::Values(ComputeCase{"Minutes", {"10", "20"}, "100", "4", "1", false, {"14", "5"}, "19"},
                    ComputeCase{"Hours", {"10", "20"}, "100", "4", "1", true, {"14", "5"}, "0.316666666666667"},
                    ComputeCase{"ZeroSpeedDropsAllowances", {"0", "20"}, "100", "4", "1", false, {"0", "5"}, "5"},
                    ComputeCase{"ZeroLength", {"10", "20"}, "0", "4", "1", false, {"4", "0"}, "4"},
                    ComputeCase{"NegativeSpeed", {"-10"}, "100", "0", "0", false, {"-10"}, "-10"},
                    ComputeCase{
                        "ThirdOfAMinute", {"3"}, "1", "0", "0", false, {"0.333333333333333"}, "0.333333333333333"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KioDlgTest, StoreWritesTheSpeedsIntoTheTableAndOneRow) {
    RunForm([] {
        TypeText(IDC_SPEED3, "77.25");
        Click(IDC_STORE);
        std::vector<std::string> row5 = SliceRow(kDefault, 2, 1, 5);
        // Column 0 is the thickness, so speed 3 is cell 3. The list shows one decimal and rounds
        // the half up: 77.25 becomes 77.3, while the edit keeps both decimals.
        row5[3] = "77.3";
        EXPECT_EQ(ListRow(5), row5);
        EXPECT_EQ(ListRow(4), SliceRow(kDefault, 2, 1, 4));

        // The table in memory holds the stored record: away and back shows it again.
        ChooseComboEntry(IDC_THICKNESS, 4);
        ChooseComboEntry(IDC_THICKNESS, 5);
        EXPECT_EQ(DisplayedText(IDC_SPEED3), "77.25");
    });
    EXPECT_EQ(m_folder.ReadFile(FormFolder::kDefaultTable).size(), kio::kImageSize);
    // Reading the file back shows the fixture's speeds unchanged: storing altered the table in
    // memory and nothing on disk.
    kio::SpeedTable onDisk;
    kio::LoadTable(FormFolder::kDefaultTable, onDisk);
    EXPECT_EQ(onDisk, FormFolder::Table(kDefault)) << "only 保存 writes the file";
}

// 打开旧文件 (disabled on the menu) reloads the table but leaves the screen as it is.
TEST_F(KioDlgTest, OpenTableReloadsWithoutRewritingTheScreen) {
    RunForm([] {
        TypeText(IDC_SPEED3, "77");
        Click(IDC_STORE);
        // The command is sent straight to the dialog, since a disabled menu item cannot be chosen.
        ActiveDialog()->SendMessage(WM_COMMAND, ID_FILE_OPEN_TABLE, 0);
        EXPECT_EQ(DisplayedText(IDC_SPEED3), "77");
        EXPECT_EQ(SpeedList().GetItemText(5, 3).str(), "77.0");

        // Choosing the entry already selected still reloads the edits. They now show the file's
        // speeds, because the stored 77 was in memory only and the reload replaced it.
        ChooseComboEntry(IDC_THICKNESS, 5);
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 1, 5));
    });
}

TEST_F(KioDlgTest, MenuCommandsWithoutActionChangeNothing) {
    const int result = RunForm([this] {
        MessageBoxRecorder messages;
        for (UINT command : {ID_FILE_NEW_TABLE, ID_FILE_SAVE_TABLE_AS, ID_SYSTEM_PASSWORD, ID_SYSTEM_ADMIN}) {
            ChooseMenuCommand(command);
            ProcessEvents();
            EXPECT_TRUE(FormOpen()) << command;
        }
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_EQ(SpeedTexts(), RecordTexts(kDefault, 2, 1, 5));
        EXPECT_EQ(m_folder.ReadFile(FormFolder::kDefaultTable).size(), kio::kImageSize);
    });
    // IDCANCEL is what RunForm returns when the script leaves the form open, so none of the
    // commands ended it.
    EXPECT_EQ(result, IDCANCEL);
}

// A length of blanks only at 计算: the read of the exchange stops at the length.
TEST_F(KioDlgTest, FailedNumberReadStopsTheExchangeAtThatField) {
    RunForm([] {
        // This first calculation makes the form take in the length 100, the value it falls back on
        // further down.
        TypeText(IDC_LENGTH, "100");
        Click(IDC_COMPUTE);
        const std::string time2Before = DisplayedText(IDC_TIME2);

        // Every speed edit's focus reads the screen, so speed 2 is typed last.
        TypeText(IDC_SPEED3, "60"); // read before the length
        TypeText(IDC_HOLES, "1");   // read before the length
        TypeText(IDC_SPEED2, "50"); // read after the length: stays unread
        Click(IDC_HOURS);           // read after the length
        TypeText(IDC_LENGTH, "  ");

        MessageBoxRecorder messages;
        Click(IDC_COMPUTE);

        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_EQ(messages.Messages()[0].text, "请键入一个数。");
        EXPECT_EQ(messages.Messages()[0].caption, "kio");
        // The type combines several flags; the mask picks out the icon.
        EXPECT_EQ(messages.Messages()[0].type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
        EXPECT_EQ(FocusedControlId(), IDC_LENGTH);
        EXPECT_EQ(DisplayedText(IDC_LENGTH), "100") << "the previous length is written back";

        // Writing the fields back replaces the typed 50 with the speed last read, and the tick for
        // hours is lost the same way.
        EXPECT_EQ(DisplayedText(IDC_SPEED2), Screen(FormFolder::Speed(kDefault, 2, 1, 5, 1)));
        EXPECT_EQ(DisplayedText(IDC_SPEED3), "60");
        EXPECT_EQ(CheckState(IDC_HOURS), 0);
        // Computed with the length 100 still in its field, speed 3 read, speed 2 not.
        EXPECT_EQ(DisplayedText(IDC_TIME3), Screen(100 / 60.0));
        // The hole adds time to the first pass alone, so pass 2, with speed and length unchanged,
        // keeps its time.
        EXPECT_EQ(DisplayedText(IDC_TIME2), time2Before);
        // The hole count was read before the failure, so pass 1 includes one hole at 2 minutes.
        EXPECT_EQ(DisplayedText(IDC_TIME1), Screen(100 / FormFolder::Speed(kDefault, 2, 1, 5, 0) + 1 * 2.0));
    });
}

struct EnterCase {
    int from;
    int to;
};

class EnterWalkTest : public FormTest, public testing::WithParamInterface<EnterCase> {};

// Enter would by default end a dialog. Here it walks from speed 1 through speed 9 into the times
// and stops at time 9; in the length and the total it leaves the focus where it is.
TEST_P(EnterWalkTest, MovesToTheNextFieldOrStays) {
    const int result = RunForm([] {
        Click(GetParam().from);
        // Without this check a click that failed to move the focus could pass for a field where
        // Enter stays.
        ASSERT_EQ(FocusedControlId(), GetParam().from);
        PressKey(Key::Enter);
        EXPECT_EQ(FocusedControlId(), GetParam().to);
        EXPECT_TRUE(FormOpen());
    });
    EXPECT_EQ(result, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Walk, EnterWalkTest,
                         testing::Values(EnterCase{IDC_SPEED1, IDC_SPEED2}, EnterCase{IDC_SPEED4, IDC_SPEED5},
                                         EnterCase{IDC_SPEED9, IDC_TIME1}, EnterCase{IDC_TIME8, IDC_TIME9},
                                         EnterCase{IDC_TIME9, IDC_TIME9}, EnterCase{IDC_LENGTH, IDC_LENGTH},
                                         EnterCase{IDC_TOTAL, IDC_TOTAL}),
                         [](const auto& test) { return std::to_string(test.param.from); });

// A speed edit that gets the focus selects its text, so typing replaces the speed.
TEST_F(KioDlgTest, SpeedGettingTheFocusSelectsItsText) {
    RunForm([] {
        Click(IDC_SPEED4);
        PressKey(Key::Enter);
        ASSERT_EQ(FocusedControlId(), IDC_SPEED5);
        // Pass index 4 belongs to the fifth speed edit. The selection must run from 0 to the
        // length of the shown text, which is the whole of it.
        const auto shown = static_cast<int>(Screen(FormFolder::Speed(0, 2, 1, 5, 4)).size());
        EXPECT_EQ(EditSelection(IDC_SPEED5), (std::pair<int, int>{0, shown}));
    });
}

TEST_F(KioDlgTest, EnterInAComboBoxDoesNothing) {
    const int result = RunForm([] {
        ASSERT_EQ(FocusedControlId(), IDC_COMBO_EDIT);
        PressKey(Key::Enter);
        EXPECT_EQ(FocusedControlId(), IDC_COMBO_EDIT);
        EXPECT_TRUE(FormOpen());
    });
    EXPECT_EQ(result, IDCANCEL);
}

// Esc, 取消 and the close box end the form without reading the screen.
TEST_F(KioDlgTest, CancelClosesWithoutReadingInvalidText) {
    const std::vector<std::pair<const char*, std::function<void()>>> closers = {
        {"Esc", [] { PressKey(Key::Escape); }},
        {"取消", [] { Click(IDCANCEL); }},
        {"close box", [] { ClickCloseBox(); }},
    };
    for (const auto& [name, close] : closers) {
        // A fresh recorder for each way of closing keeps a message from one out of the check of
        // the next.
        MessageBoxRecorder messages;
        const int result = RunForm([&close, name = name] {
            // The text is no number, so any read of the screen on the way out would bring up a
            // message.
            TypeText(IDC_LENGTH, "abc");
            close();
            EXPECT_FALSE(FormOpen()) << name;
        });
        EXPECT_EQ(result, IDCANCEL) << name;
        EXPECT_TRUE(messages.Messages().empty()) << name;
    }
}

} // namespace
} // namespace form_test
