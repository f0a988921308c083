// The dialog data exchange: directions, number rules, the failure path, the check and
// radio rules, texts set only when they differ, dropped notifications; and how bytes that
// are not UTF-8 show on screen.

#include "TestDialog.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

using namespace kio::testing;
using namespace test_ids;

namespace {

using Events = std::vector<std::string>;

int CheckOf(int id) {
    return static_cast<CButton*>(Control(id))->GetCheck();
}

TEST(DataExchange, WriteScreenShowsTheFields) {
    StartTestWindows();
    TestDialog dialog;
    dialog.m_first = 2.5;
    dialog.m_second = 1.0 / 3.0;
    dialog.m_readOnly = 1e15;
    dialog.m_text = "钢材";
    dialog.m_check = 1;
    dialog.m_radio = 2;
    RunModal(dialog, [&] { // OnInitDialog's write screen
        EXPECT_EQ(DisplayedText(kFirst), "2.5");
        EXPECT_EQ(DisplayedText(kSecond), "0.333333333333333");
        EXPECT_EQ(DisplayedText(kReadOnly), "1e+015");
        EXPECT_EQ(DisplayedText(kText), "钢材");
        EXPECT_EQ(CheckOf(kCheck), 1);
        EXPECT_EQ((std::vector<int>{CheckOf(kRadioA), CheckOf(kRadioB), CheckOf(kRadioC)}),
                  (std::vector<int>{0, 0, 1}));
        EXPECT_EQ(dialog.m_combo.GetSafeHwnd(), Control(kCombo)->GetSafeHwnd()); // bound once
        EXPECT_EQ(CWnd::FromHandle(dialog.m_firstEdit.GetSafeHwnd()), &dialog.m_firstEdit);
    });
    EXPECT_EQ(dialog.m_combo.GetSafeHwnd(), nullptr); // detached when the window went away
}

TEST(DataExchange, ReadScreenTakesWhatWasTyped) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        TypeText(kFirst, " 12.5 ");
        TypeText(kSecond, "1d3");
        TypeText(kText, "钢");
        TypeText(kText, "材", false);
        Click(kRadioC);
        Click(kCheck);
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_first, 12.5);
        EXPECT_EQ(dialog.m_second, 1000.0);
        EXPECT_EQ(dialog.m_text, "钢材"); // typed text comes back as UTF-8
        EXPECT_EQ(dialog.m_radio, 2);     // the label between the buttons is not counted
        EXPECT_EQ(dialog.m_check, 1);

        // At most the first 31 characters are read.
        TypeText(kFirst, "1234567890123456789012345678901234567890");
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(dialog.m_first, 1234567890123456789012345678901.0);
    });
}

TEST(DataExchange, AFailedNumberReadStopsTheRunAndSelectsTheEdit) {
    StartTestWindows();
    TestDialog dialog;
    dialog.m_first = 1;
    dialog.m_second = 2;
    RunModal(dialog, [&] {
        TypeText(kFirst, "7");
        TypeText(kSecond, "12abc");
        Click(kRadioB);
        Click(kCheck);
        TypeText(kText, "new");
        Control(kCompute)->SetFocus();

        MessageBoxRecorder boxes;
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        ASSERT_EQ(boxes.Messages().size(), 1U);
        EXPECT_EQ(boxes.Messages()[0].text, "请键入一个数。");
        EXPECT_EQ(boxes.Messages()[0].type, MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes.Messages()[0].caption, AfxGetApp()->GetAppName().str());
        EXPECT_EQ(AfxGetApp()->GetAppName(), "platform_dialog_test"); // the executable's name

        EXPECT_EQ(dialog.m_first, 7.0); // the step before the failing one took its value
        EXPECT_EQ(dialog.m_second, 2.0);
        EXPECT_EQ(dialog.m_check, 0); // later steps did not run
        EXPECT_EQ(dialog.m_radio, -1);
        EXPECT_EQ(dialog.m_text, "");
        EXPECT_EQ(FocusedControlId(), kSecond);
        EXPECT_EQ(EditSelection(kSecond), (std::pair<int, int>{0, 5}));

        // The write screen puts the previous value back into the rejected edit.
        EXPECT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_EQ(DisplayedText(kSecond), "2");
    });
}

TEST(DataExchange, ControlNotificationsToTheDialogAreDroppedWhileARunLasts) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        MessageBoxRecorder boxes;
        dialog.duringExchange = [&] {
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kCompute, BN_CLICKED),
                               reinterpret_cast<LPARAM>(Control(kCompute)->GetSafeHwnd()));
            dialog.SendMessage(WM_COMMAND, kNewCommand, 0); // a command, not a control's notification
        };
        dialog.events.clear();
        EXPECT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_EQ(dialog.events, Events{"new"});

        // A failed read moves the focus into the edit; its EN_SETFOCUS handler does not run.
        dialog.duringExchange = nullptr;
        TypeText(kFirst, "bad");
        Control(IDOK)->SetFocus();
        dialog.events.clear();
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        EXPECT_EQ(FocusedControlId(), kFirst);
        EXPECT_TRUE(dialog.events.empty());

        Click(kCompute); // after the run, notifications arrive again
        EXPECT_EQ(dialog.events, Events{"compute"});
    });
}

// Typed or set, a change of an edit's text is reported; an exchange's writes are not.
TEST(DataExchange, EditsReportEachChangeOfTheirText) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        dialog.textChanges = 0;
        TypeText(kText, "x", false);
        EXPECT_EQ(dialog.textChanges, 1);
        Control(kText)->SetWindowText("钢");
        EXPECT_EQ(dialog.textChanges, 2);
        dialog.m_text = "板";
        EXPECT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_EQ(DisplayedText(kText), "板");
        EXPECT_EQ(dialog.textChanges, 2);
    });
}

TEST(DataExchange, CheckAndRadioRules) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        struct CheckCase {
            int field, shown, fieldAfter;
        };
        for (const CheckCase c : {CheckCase{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 0, 0}, {-1, 0, 0}}) {
            dialog.m_check = c.field;
            EXPECT_TRUE(dialog.UpdateData(FALSE));
            EXPECT_EQ(CheckOf(kCheck), c.shown) << c.field;
            EXPECT_EQ(dialog.m_check, c.fieldAfter) << c.field;
        }
        struct RadioCase {
            int field;
            std::vector<int> shown;
            int readBack;
        };
        const RadioCase radios[] = {
            {0, {1, 0, 0}, 0}, {2, {0, 0, 1}, 2}, {1, {0, 1, 0}, 1}, {-1, {0, 0, 0}, -1}, {3, {0, 0, 0}, -1},
        };
        for (const RadioCase& c : radios) {
            dialog.m_radio = c.field;
            EXPECT_TRUE(dialog.UpdateData(FALSE));
            EXPECT_EQ((std::vector<int>{CheckOf(kRadioA), CheckOf(kRadioB), CheckOf(kRadioC)}), c.shown) << c.field;
            EXPECT_TRUE(dialog.UpdateData(TRUE));
            EXPECT_EQ(dialog.m_radio, c.readBack) << c.field;
        }
    });
}

TEST(DataExchange, TextsAreSetOnlyWhenTheyDiffer) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        TextChangeCounter number(kFirst);
        EXPECT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_EQ(number.Count(), 0);
        dialog.m_first = 3;
        EXPECT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_TRUE(dialog.UpdateData(FALSE));
        EXPECT_EQ(number.Count(), 1);

        // Setting a text puts the caret at its start: a selection survives only when the
        // write screen left the text alone, which it does below 256 characters.
        auto* edit = static_cast<CEdit*>(Control(kText));
        for (const std::size_t length : {255U, 256U}) {
            dialog.m_text = std::string(length, 'x');
            EXPECT_TRUE(dialog.UpdateData(FALSE));
            edit->SetSel(0, -1);
            EXPECT_TRUE(dialog.UpdateData(FALSE));
            const std::pair<int, int> expected{0, length < 256 ? static_cast<int>(length) : 0};
            EXPECT_EQ(EditSelection(kText), expected) << length;
        }
    });
}

TEST(DataExchange, AnyOtherFailureShowsThePlatformsMessage) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        MessageBoxRecorder boxes;
        dialog.duringExchange = [] { throw std::bad_alloc(); };
        EXPECT_FALSE(dialog.UpdateData(FALSE));
        ASSERT_EQ(boxes.Messages().size(), 1U);
        EXPECT_EQ(boxes.Messages()[0].text, "内部应用程序出错。");
        EXPECT_EQ(boxes.Messages()[0].type, MB_ICONEXCLAMATION);
        dialog.duringExchange = nullptr;
        EXPECT_TRUE(dialog.UpdateData(FALSE));
    });
}

TEST(Texts, GbkBytesShowAsChineseAndComeBackUnchanged) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        const std::string steel = "\xb8\xd6";              // 钢 in GBK
        const std::string steelPlate = "\xb8\xd6\xb0\xe5"; // 钢板
        CString text;
        Control(kInGroupLabel)->SetWindowText(steel.c_str());
        EXPECT_EQ(DisplayedText(kInGroupLabel), "钢");
        Control(kInGroupLabel)->GetWindowText(text);
        EXPECT_EQ(text.str(), steel);

        Control(kText)->SetWindowText("12.345");
        EXPECT_EQ(Control(kText)->GetWindowTextPrefix(4), "12.3");
        Control(kText)->SetWindowText(steelPlate.c_str());
        EXPECT_EQ(DisplayedText(kText), "钢板");
        Control(kText)->GetWindowText(text);
        EXPECT_EQ(text.str(), steelPlate);
        EXPECT_EQ(Control(kText)->GetWindowTextPrefix(1), "钢"); // characters, not bytes
        TypeText(kText, "x", false);
        Control(kText)->GetWindowText(text);
        EXPECT_EQ(text, "钢板x"); // once edited, the screen's text as UTF-8

        const int index = dialog.m_combo.AddString(steel.c_str());
        EXPECT_EQ(DisplayedComboEntry(kCombo, index), "钢");
        dialog.m_combo.SetCurSel(index);
        dialog.m_combo.GetLBText(index, text);
        EXPECT_EQ(text.str(), steel);
        dialog.m_combo.GetWindowText(text);
        EXPECT_EQ(text.str(), steel);
    });
}

} // namespace
