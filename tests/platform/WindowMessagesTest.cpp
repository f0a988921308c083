// Window messages from toolkit events, the objects that handle them, and the window
// relations and states of controls.

#include "TestDialog.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kio::testing;
using namespace test_ids;

namespace {

// An edit that watches its own focus messages.
class FocusWatcher : public CEdit {
public:
    // One entry per focus change, in order, with the other window's control id, or 0 when there is
    // no such window.
    std::vector<std::string> seen;

protected:
    void OnSetFocus(CWnd* oldWnd) {
        seen.push_back("set from " + std::to_string(oldWnd ? oldWnd->GetDlgCtrlID() : 0));
        // The base handler still has to run, as the edit does its own focus work there.
        CEdit::OnSetFocus(oldWnd);
    }
    void OnKillFocus(CWnd* newWnd) {
        seen.push_back("kill to " + std::to_string(newWnd ? newWnd->GetDlgCtrlID() : 0));
        CEdit::OnKillFocus(newWnd);
    }
    DECLARE_MESSAGE_MAP()
};

// The handlers are not virtual, so these entries are what makes messages reach them; without them
// the edit would work but record nothing.
BEGIN_MESSAGE_MAP(FocusWatcher, CEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

TEST(WindowMessages, SizePaintAndDestroyReachTheDialog) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        ProcessEvents();
        RECT client;
        dialog.GetClientRect(&client);
        // A client rectangle starts at 0,0, so right and bottom are its width and height.
        EXPECT_EQ(dialog.lastSize, std::to_string(client.right) + "x" + std::to_string(client.bottom));
        // Opening the dialog already paints it, so only the growth after this point says anything
        // about RedrawWindow.
        const int before = dialog.paints;
        dialog.RedrawWindow();
        EXPECT_GT(dialog.paints, before);
    });
    EXPECT_TRUE(dialog.controlsAttachedAtDestroy); // WM_DESTROY comes before the controls go
    EXPECT_EQ(dialog.m_combo.GetSafeHwnd(), nullptr);
}

TEST(WindowMessages, FocusMessagesNameTheOtherWindow) {
    StartTestWindows();
    TestDialog dialog;
    // Declared outside the lambda because it must outlive the window it is attached to.
    FocusWatcher watcher;
    RunModal(dialog, [&] {
        ASSERT_TRUE(watcher.SubclassDlgItem(kSecond, &dialog));
        EXPECT_FALSE(FocusWatcher().SubclassDlgItem(kSecond, &dialog)); // one object per window
        EXPECT_EQ(Control(kSecond), &watcher);
        // Puts the focus on a known control first, so that the watcher's first entry can name
        // 1102.
        Click(kFirst);
        Click(kSecond);
        Click(kCompute);
        EXPECT_EQ(watcher.seen, (std::vector<std::string>{"set from 1102", "kill to 1401"}));
    });
}

TEST(WindowMessages, ControlsAreWrappedByTheirClassAndKnowTheirSiblings) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        EXPECT_NE(dynamic_cast<CEdit*>(Control(kSecond)), nullptr);
        EXPECT_NE(dynamic_cast<CComboBox*>(Control(kCombo)), nullptr);
        EXPECT_NE(dynamic_cast<CButton*>(Control(kRadioA)), nullptr);
        EXPECT_NE(dynamic_cast<CStatic*>(Control(kNextGroup)), nullptr);
        EXPECT_EQ(dialog.GetDlgItem(kSecond), Control(kSecond));
        EXPECT_EQ(dialog.GetDlgItem(4711), nullptr);

        // Siblings follow the order of the rows in the dialog template; the combo box is the first
        // row and so has none before it.
        EXPECT_EQ(Control(kRadioA)->GetNextWindow(), Control(kRadioB));
        EXPECT_EQ(Control(kRadioB)->GetNextWindow(CWnd::GW_HWNDPREV), Control(kRadioA));
        EXPECT_EQ(Control(kCombo)->GetNextWindow(CWnd::GW_HWNDPREV), nullptr);
        EXPECT_EQ(Control(kRadioA)->GetParent(), &dialog);

        CWnd* edit = Control(kSecond);
        // WS_DISABLED is in the mask but not in the expected value, which shows that it is unset.
        EXPECT_EQ(edit->GetStyle() & (WS_TABSTOP | WS_BORDER | WS_VISIBLE | WS_DISABLED),
                  WS_TABSTOP | WS_BORDER | WS_VISIBLE);
        // EnableWindow returns whether the window was disabled before the call, not whether the
        // call worked: FALSE here, TRUE when it is enabled again below.
        EXPECT_FALSE(edit->EnableWindow(FALSE)); // it was enabled
        EXPECT_FALSE(edit->IsWindowEnabled());
        EXPECT_TRUE(edit->GetStyle() & WS_DISABLED);
        EXPECT_TRUE(edit->EnableWindow(TRUE));
        EXPECT_TRUE(edit->IsWindowEnabled());
        EXPECT_EQ(Control(kRadioA)->GetStyle() & WS_GROUP, WS_GROUP);
        EXPECT_FALSE(dialog.IsIconic());
    });
}

} // namespace
