// Keyboard routing, buttons, radio groups, combo boxes, menus and the system menu, driven
// as a user would.

#include "TestDialog.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kio::testing;
using namespace test_ids;

namespace {

using Events = std::vector<std::string>;

TEST(Keyboard, EnterClicksAFocusedPushButtonAndSendsIdokElsewhere) {
    StartTestWindows();
    TestDialog dialog;
    const int result = RunModal(dialog, [&] {
        Click(kFirst);
        // Clicking the edit logs its own "setfocus", which would spoil the exact comparison below.
        dialog.events.clear();
        PressKey(Key::Enter);
        EXPECT_EQ(dialog.events, Events{"IDOK"});

        Control(kCompute)->SetFocus();
        PressKey(Key::Enter);
        // Comparing the whole list also shows that the button's command replaces IDOK and does not
        // come in addition to it.
        EXPECT_EQ(dialog.events, (Events{"IDOK", "compute"}));

        // A check box is a button too, but not a push button, so Enter goes to the dialog and does
        // not toggle it.
        Control(kCheck)->SetFocus();
        PressKey(Key::Enter);
        EXPECT_EQ(dialog.events.back(), "IDOK");

        // The combo box's text field holds the focus as control 1001, a child of the combo box.
        Control(kCombo)->SetFocus();
        ProcessEvents();
        EXPECT_EQ(FocusedControlId(), 1001);
        EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), 1001);
        // The focus is two levels below the dialog here. Enter must still reach the dialog, so the
        // routing cannot rely on the focused window being its direct child.
        EXPECT_EQ(CWnd::GetFocus()->GetParent(), Control(kCombo));
        PressKey(Key::Enter);
        EXPECT_EQ(dialog.events.back(), "IDOK");

        Click(IDOK);
        EXPECT_EQ(dialog.events.back(), "IDOK");
        EXPECT_TRUE(dialog.IsWindowEnabled()); // still open: OnOK does not close this dialog
    });
    EXPECT_EQ(result, IDCANCEL); // ended by the driver after the script
}

TEST(Keyboard, EnterOnCancelEscAndTheCloseBoxEndWithIdcancel) {
    StartTestWindows();
    // Each entry is one way out of the dialog. The loop opens a new dialog for every entry, since
    // each of them ends the one it runs in.
    const std::vector<std::function<void(TestDialog&)>> ways = {
        [](TestDialog&) {
            Control(IDCANCEL)->SetFocus();
            PressKey(Key::Enter);
        },
        [](TestDialog&) {
            // Text that is no number would bring up a message box if the fields were read on
            // closing, so this way out gives the check for an empty recorder its weight.
            TypeText(kFirst, "not a number");
            PressKey(Key::Escape);
        },
        [](TestDialog&) { ClickCloseBox(); },
        [](TestDialog&) { ChooseSystemMenuItem(SC_CLOSE); },
    };
    for (const auto& way : ways) {
        // Created before the dialog opens, so that it is in place for the whole run.
        MessageBoxRecorder boxes;
        TestDialog dialog;
        const int result = RunModal(dialog, [&] { way(dialog); });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(boxes.Messages().empty()); // no screen read on the way out
        // The window is gone once RunModal returns, although the dialog object still exists.
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    }
}

TEST(Keyboard, CloseBoxGoesThroughTheSystemCommand) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] { ClickCloseBox(); });
    // The events are not cleared first, so this covers the whole life of the dialog: one system
    // command and nothing else. SC_CLOSE is 0xF060, which gives "syscommand 61536".
    EXPECT_EQ(dialog.events, Events{"syscommand " + std::to_string(SC_CLOSE)});
}

TEST(Keyboard, SystemMenuHoldsCloseAndTheAppendedItems) {
    StartTestWindows();
    TestDialog dialog;
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(SystemMenuTexts(), (std::vector<std::string>{"关闭(&C)", "", "关于 kio(&A)..."}));
        ChooseSystemMenuItem(kAboutCommand);
        // Windows uses the low four bits of a system command itself, so a command of the program's
        // own must leave them clear, as 16 does.
        EXPECT_EQ(dialog.events, Events{"syscommand 16"});
        EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
        EXPECT_EQ(dialog.GetSystemMenu(TRUE), nullptr); // revert: only Close again
        EXPECT_EQ(SystemMenuTexts(), std::vector<std::string>{"关闭(&C)"});
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(Keyboard, MenuCommandsReachTheDialogAndGrayedOnesDoNot) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        dialog.events.clear();
        // The grayed command goes first, so the exact comparison after the second one would also
        // reveal it arriving late.
        ChooseMenuCommand(kGrayedCommand);
        EXPECT_TRUE(dialog.events.empty());
        ChooseMenuCommand(kNewCommand);
        EXPECT_EQ(dialog.events, Events{"new"});
        EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
    });
}

TEST(Buttons, ARadioClickSelectsItClearsItsGroupAndNotifies) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        auto* a = static_cast<CButton*>(Control(kRadioA));
        auto* b = static_cast<CButton*>(Control(kRadioB));
        auto* c = static_cast<CButton*>(Control(kRadioC));
        // Both other buttons are set from code before the click, so that the click on B has
        // something to clear.
        a->SetCheck(1);
        c->SetCheck(1);
        dialog.events.clear();
        Click(kRadioB);
        EXPECT_EQ((std::vector<int>{a->GetCheck(), b->GetCheck(), c->GetCheck()}), (std::vector<int>{0, 1, 0}));
        Click(kRadioB); // a second click keeps it selected
        EXPECT_EQ(b->GetCheck(), 1);
        Click(kRadioA); // the text is centred, the whole control is clickable
        EXPECT_EQ(a->GetCheck(), 1);
        EXPECT_EQ(b->GetCheck(), 0);
        // Three clicks give three notifications: the second click on B reports too, although it
        // changes nothing.
        EXPECT_EQ(dialog.events, (Events{"radio 1202", "radio 1202", "radio 1201"}));

        // Unlike a radio button, a check box goes back to 0 on the second click.
        auto* check = static_cast<CButton*>(Control(kCheck));
        Click(kCheck);
        EXPECT_EQ(check->GetCheck(), 1);
        Click(kCheck);
        EXPECT_EQ(check->GetCheck(), 0);
    });
}

TEST(ComboBox, ChoosingAnEntryNotifiesTypingLeavesNoSelection) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        CComboBox& combo = dialog.m_combo;
        EXPECT_EQ(combo.GetCount(), 3);
        EXPECT_EQ(combo.GetCurSel(), CComboBox::CB_ERR); // adding entries selects none
        EXPECT_EQ(DisplayedText(kCombo), "");
        EXPECT_EQ(combo.SetCurSel(2), 2); // the program's own choice raises no notification
        EXPECT_EQ(DisplayedText(kCombo), "丙");
        dialog.events.clear();

        // Entries count from 0, so this picks the second of the three, "乙".
        ChooseComboEntry(kCombo, 1);
        EXPECT_EQ(dialog.events, Events{"selchange 1"});
        CString text;
        combo.GetWindowText(text);
        EXPECT_EQ(text, "乙");

        // Typing, even the text of an entry, leaves the combo box without a selection.
        TypeIntoCombo(kCombo, "甲");
        EXPECT_EQ(combo.GetCurSel(), CComboBox::CB_ERR);
        PressKey(Key::Tab); // editing ends
        EXPECT_EQ(combo.GetCurSel(), CComboBox::CB_ERR);
        // Still a single selchange: neither typing the text of an entry nor leaving the field
        // counts as choosing one.
        EXPECT_EQ(dialog.events, (Events{"selchange 1", "setfocus"}));

        // Typing dropped the selection, so choosing entry 1 has to select it anew and replace the
        // typed "甲".
        ChooseComboEntry(kCombo, 1); // the same entry again, after typing
        EXPECT_EQ(combo.GetCurSel(), 1);
        EXPECT_EQ(DisplayedText(kCombo), "乙");
        // Valid entries are 0 to 2. An index beyond them is not simply ignored: it removes the
        // present selection and the shown text as well.
        EXPECT_EQ(combo.SetCurSel(7), CComboBox::CB_ERR);
        EXPECT_EQ(combo.GetCurSel(), CComboBox::CB_ERR);
        EXPECT_EQ(DisplayedText(kCombo), "");
        combo.GetLBText(0, text);
        EXPECT_EQ(text, "甲");
        // The length is in bytes, not characters: "甲" takes three in UTF-8. Index 3 in the next
        // check is one past the last entry.
        EXPECT_EQ(combo.GetLBTextLen(0), 3);
        EXPECT_EQ(combo.GetLBTextLen(3), CComboBox::CB_ERR);
    });
}

TEST(Edits, FocusNotifiesAndReadOnlyEditsTakeFocusButNoTyping) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        dialog.events.clear();
        Click(kFirst);
        EXPECT_EQ(dialog.events, Events{"setfocus"});
        EXPECT_EQ(FocusedControlId(), kFirst);

        // The focus moves to the edit, but its "0" stays as it was.
        TypeText(kReadOnly, "12");
        EXPECT_EQ(FocusedControlId(), kReadOnly);
        EXPECT_EQ(DisplayedText(kReadOnly), "0");

        TypeText(kPassword, "123");
        CString typed;
        // The program reads the real text, while the screen shows only the mask. The two checks
        // need both sources.
        Control(kPassword)->GetWindowText(typed);
        EXPECT_EQ(typed, "123");
        EXPECT_NE(DisplayedText(kPassword), "123"); // masked on screen
    });
}

} // namespace
