// The window layer's list view: its header, rows, states and notifications, selection by
// mouse and keyboard, label editing, scrolling, and which owner-draw action a repaint asks.

#include "ListDriver.h"
#include "ListTestDialog.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <functional>

using kio::testing::ListDriver;
using Key = kio::testing::ListDriver::Key;
using Requests = std::vector<std::pair<int, UINT>>;

namespace {

// Records the owner-draw requests instead of drawing.
class RecordingList : public CListCtrl {
public:
    // Pairs of row and action in the order the rows were asked to draw. The repaint test compares
    // the whole vector, so an extra, missing or reordered request fails it.
    Requests requests;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override {
        requests.emplace_back(static_cast<int>(drawItem->itemID), drawItem->itemAction);
    }
};

// References to objects that live on the stack of RunWithLists, so a script must not keep them
// after it returns.
struct Lists {
    RecordingList& list;
    RecordingList& plain;
    ListTestDialog& dialog;
};

// Builds a fresh dialog for each test and runs the script while it is open. A failed ASSERT inside
// the script returns from the lambda only, so RunModal still gets control back and can end the
// dialog.
void RunWithLists(const std::function<void(Lists&)>& script) {
    kio::testing::StartApplication();
    UseListTestResources();
    // The lists are declared before the dialog that is given references to them, so they are
    // destroyed after it.
    RecordingList list;
    RecordingList plain;
    ListTestDialog dialog(list, plain);
    Lists lists{list, plain, dialog};
    kio::testing::RunModal(dialog, [&] { script(lists); });
}

// Three columns of 200 pixels (wider than the client area) and rows "row <n>".
void Fill(CListCtrl& list, int rows) {
    // The columns add up to 600 pixels against a width of 420. The horizontal scrolling test needs
    // that excess, and the row rectangles are expected to span the 600.
    ListDriver(list).Resize(420, 200);
    // The columns must exist before the rows get texts, because a text for a sub-item without a
    // column is refused. Column 2 stays empty in each row.
    for (int column = 0; column < 3; ++column)
        list.InsertColumn(column, ("C" + std::to_string(column)).c_str(), LVCFMT_LEFT, 200);
    for (int row = 0; row < rows; ++row) {
        list.InsertItem(row, ("row " + std::to_string(row)).c_str());
        list.SetItemText(row, 1, "b");
    }
}

// Gives the selected rows in ascending order, or an empty vector if there are none.
std::vector<int> Selected(const CListCtrl& list) {
    std::vector<int> rows;
    // Each search starts after the row it is given, so -1 begins at row 0 and passing the last hit
    // moves the loop on until -1 comes back.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

TEST(ListView, TheHeaderIsChildZeroAndTheRowsStartBelowIt) {
    RunWithLists([](Lists& lists) {
        Fill(lists.list, 2);
        // The header answers to child id 0. The cast and the comparison with GetHeaderCtrl show
        // that both ways lead to the same object.
        CWnd* child = lists.list.GetDlgItem(0);
        ASSERT_NE(child, nullptr);
        auto* header = dynamic_cast<CHeaderCtrl*>(child);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header, lists.list.GetHeaderCtrl());
        EXPECT_EQ(header->GetParent(), &lists.list);
        EXPECT_EQ(header->GetItemCount(), 3);
        CRect headerRect, row;
        header->GetClientRect(headerRect);
        ASSERT_TRUE(lists.list.GetItemRect(0, row, LVIR_BOUNDS));
        EXPECT_GT(headerRect.bottom, 0);
        // The expected bottom is taken from the answer itself, so only the left, top and right
        // edges are checked. The row starts where the header ends and is as wide as the three
        // columns together, 3 * 200 = 600.
        EXPECT_EQ(row, CRect(0, headerRect.bottom, 600, row.bottom));
        // With two rows the valid indexes are 0 and 1, so 2 gives no rectangle.
        EXPECT_FALSE(lists.list.GetItemRect(2, row, LVIR_BOUNDS));
    });
}

TEST(ListView, ItemsKeepTextsDataAndStates) {
    RunWithLists([](Lists& lists) {
        CListCtrl& list = lists.list;
        Fill(list, 3);
        // An index past the end appends: with three rows, 9 becomes 3. A negative index is not
        // clamped to the start but refused with -1.
        EXPECT_EQ(list.InsertItem(9, "appended"), 3);
        EXPECT_EQ(list.InsertItem(-1, "refused"), -1);
        EXPECT_TRUE(list.SetItemText(3, 2, "c"));
        // Three columns allow sub-items 0 to 2. Reading is more lenient than writing: an unset
        // text or a row that does not exist reads as an empty string.
        EXPECT_FALSE(list.SetItemText(3, 3, "no column"));
        EXPECT_EQ(list.GetItemText(3, 2), "c");
        EXPECT_EQ(list.GetItemText(3, 1), "");
        EXPECT_EQ(list.GetItemText(7, 0), "");

        LVITEM item;
        // Only the state is named in the mask, yet the sub-item is still checked against the
        // columns: 3 is refused and 2 accepted.
        item.mask = LVIF_STATE;
        item.iItem = 1;
        item.iSubItem = 3;
        EXPECT_FALSE(list.SetItem(&item)) << "sub-item 3 has no column";
        item.iSubItem = 2;
        EXPECT_TRUE(list.SetItem(&item));

        EXPECT_TRUE(list.SetItemData(2, 0x77));
        // Clearing the structure also takes iSubItem from 2 back to 0, so the read below returns
        // the row's label and not a column text.
        item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        item.iItem = 2;
        // The state mask chooses which bits GetItem reports. Asking for all sixteen low bits makes
        // the later comparison prove that no other state is set.
        item.stateMask = 0xFFFF;
        list.SetItemState(2, LVIS_SELECTED | LVIS_DROPHILITED, LVIS_SELECTED | LVIS_DROPHILITED);
        ASSERT_TRUE(list.GetItem(&item));
        EXPECT_STREQ(item.pszText, "row 2");
        EXPECT_EQ(item.lParam, 0x77);
        EXPECT_EQ(item.state, LVIS_SELECTED | LVIS_DROPHILITED);
    });
}

TEST(ListView, OneRowHasTheFocusAndGetNextItemSearchesAfterItsStart) {
    RunWithLists([](Lists& lists) {
        CListCtrl& list = lists.list;
        Fill(list, 5);
        list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
        // Giving the focus to row 4 takes it from row 2 without a call to clear it there.
        list.SetItemState(4, LVIS_FOCUSED, LVIS_FOCUSED);
        EXPECT_EQ(list.GetItemState(2, LVIS_FOCUSED), 0u);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 4);

        // Index -1 applies the change to every row.
        EXPECT_TRUE(list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED));
        EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2, 3, 4}));
        // The third argument names the bits to change and the second their new values, so 0 under
        // LVIS_SELECTED deselects the row and leaves its focus alone.
        list.SetItemState(1, 0, LVIS_SELECTED);
        list.SetItemState(3, 0, LVIS_SELECTED);
        EXPECT_EQ(Selected(list), (std::vector<int>{0, 2, 4}));
        // The start row is not part of the search and the search does not wrap, so nothing follows
        // row 4 even though it is selected itself.
        EXPECT_EQ(list.GetNextItem(4, LVNI_SELECTED), -1);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_ALL), 0);
        EXPECT_EQ(list.GetNextItem(1, LVNI_ALL), 2);
        // Combined flags must all match. Rows 0 and 2 are selected but lack the focus, so the
        // search goes on to row 4.
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED), 4);
        EXPECT_FALSE(list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED));
    });
}

TEST(ListView, DeletingARowNotifiesTheParentWithItsItemData) {
    RunWithLists([](Lists& lists) {
        CListCtrl& list = lists.list;
        Fill(list, 3);
        list.SetItemData(1, 0x55);
        list.SetItemData(2, 0x66);
        EXPECT_TRUE(list.DeleteItem(1));
        // Deleting row 1 moved the old row 2 up to index 1, leaving indexes 0 and 1. This call
        // therefore fails, and it must not add a notification.
        EXPECT_FALSE(list.DeleteItem(2));
        EXPECT_TRUE(list.DeleteAllItems());
        const auto& n = lists.dialog.notifications;
        // One notification comes from the successful DeleteItem and two from the rows
        // DeleteAllItems removes.
        ASSERT_EQ(n.size(), 3u);
        EXPECT_EQ(n[0].item, 1);
        EXPECT_EQ(n[0].data, 0x55);
        // The sum leaves open in which order the last two rows go: one carries 0x66, and row 0,
        // never given data, carries 0.
        EXPECT_EQ(n[1].data + n[2].data, 0x66);
        EXPECT_EQ(list.GetItemCount(), 0);
    });
}

TEST(ListView, ClicksSelectAndFocusRows) {
    RunWithLists([](Lists& lists) {
        CListCtrl& list = lists.list;
        Fill(list, 6);
        ListDriver driver(list);
        driver.ClickRow(1);
        EXPECT_EQ(CWnd::GetFocus(), &list);
        // The wide mask shows that a plain click sets these two states and none of the other low
        // bits.
        EXPECT_EQ(list.GetItemState(1, 0xFFFF), LVIS_FOCUSED | LVIS_SELECTED);

        driver.ClickRow(3);
        EXPECT_EQ(Selected(list), std::vector<int>{3});
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);

        // A click with Ctrl toggles one row and keeps the others: row 1 joins row 3, then the
        // second such click takes row 3 out again.
        driver.ClickRow(1, ListDriver::Control);
        EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
        driver.ClickRow(3, ListDriver::Control);
        EXPECT_EQ(Selected(list), std::vector<int>{1});

        // Shift extends from the row clicked last.
        driver.ClickRow(4, ListDriver::Shift);
        // The range starts at row 3 although the Ctrl click had just deselected it, and row 1,
        // outside the range, loses its selection.
        EXPECT_EQ(Selected(list), (std::vector<int>{3, 4}));
        driver.ClickRow(1);
        driver.ClickRow(4, ListDriver::Shift);
        EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 4}));

        // A click that hits no row clears the selection but leaves the focus on row 4, where the
        // Shift click put it.
        driver.ClickRow(-1);
        EXPECT_TRUE(Selected(list).empty());
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 4);
    });
}

TEST(ListView, KeysMoveTheFocusedRowAndTheSelection) {
    RunWithLists([](Lists& lists) {
        CListCtrl& list = lists.list;
        // Thirty rows do not fit in a list 200 pixels high, so the paging and End steps have
        // something to scroll.
        Fill(list, 30);
        ListDriver driver(list);
        driver.ClickRow(0);

        driver.PressKey(Key::Down);
        EXPECT_EQ(Selected(list), std::vector<int>{1});
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
        driver.PressKey(Key::Up);
        // The second Up is pressed on row 0 and has to stay there rather than wrap or clear the
        // selection.
        driver.PressKey(Key::Up);
        EXPECT_EQ(Selected(list), std::vector<int>{0});

        driver.PressKey(Key::Down, ListDriver::Control);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
        EXPECT_EQ(Selected(list), std::vector<int>{0}) << "Ctrl moves the focus only";
        // Ctrl with the space bar adds the focused row to the selection, which is how a row
        // reached by Ctrl and an arrow gets selected.
        driver.PressKey(Key::Space, ListDriver::Control);
        EXPECT_EQ(Selected(list), (std::vector<int>{0, 1}));

        driver.PressKey(Key::PageDown);
        const int page = list.GetNextItem(-1, LVNI_FOCUSED);
        // How far a page reaches depends on the row height, so the test asks only for more than a
        // single step from row 1.
        EXPECT_GT(page, 2);
        EXPECT_EQ(Selected(list), std::vector<int>{page});

        driver.PressKey(Key::End);
        EXPECT_EQ(Selected(list), std::vector<int>{29});
        CRect client, last;
        list.GetClientRect(client);
        list.GetItemRect(29, last, LVIR_BOUNDS);
        EXPECT_LE(last.bottom, client.bottom) << "the focused row scrolls into view";
        // Bar 1 is SB_VERT. The position is only compared with 0, so the test does not depend on
        // how many rows fit.
        EXPECT_GT(list.GetScrollPos(1), 0);

        driver.PressKey(Key::Home);
        EXPECT_EQ(Selected(list), std::vector<int>{0});
        EXPECT_EQ(list.GetScrollPos(1), 0);
        // Home has left row 0 as the start of the range, so two steps with Shift select rows 0 to
        // 2.
        driver.PressKey(Key::Down, ListDriver::Shift);
        driver.PressKey(Key::Down, ListDriver::Shift);
        EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2}));
    });
}

TEST(ListView, ADoubleClickNotifiesTheHitRowOrMinusOne) {
    RunWithLists([](Lists& lists) {
        Fill(lists.list, 3);
        ListDriver driver(lists.list);
        driver.DoubleClickRow(2);
        // A double click beside the rows still notifies the parent, with -1 as the item. It also
        // drops the selection of row 2, as the last check shows.
        driver.DoubleClickRow(-1);
        const auto& n = lists.dialog.notifications;
        ASSERT_EQ(n.size(), 2u);
        EXPECT_EQ(n[0].code, NM_DBLCLK);
        EXPECT_EQ(n[0].id, list_test::kList);
        EXPECT_EQ(n[0].item, 2);
        EXPECT_EQ(n[1].item, -1);
        EXPECT_TRUE(Selected(lists.list).empty());
    });
}

TEST(ListView, LabelsAreEditedInAChildWindowOfTheList) {
    RunWithLists([](Lists& lists) {
        CListCtrl& list = lists.list;
        Fill(list, 3);
        ListDriver driver(list);
        driver.ClickRow(1);

        driver.PressKey(Key::F2);
        // The editor is found through the focus, since F2 returns no pointer. The checks that
        // follow prove it is an edit control whose parent is the list.
        CWnd* editor = CWnd::GetFocus();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetParent(), &list);
        EXPECT_NE(dynamic_cast<CEdit*>(editor), nullptr);
        CString shown;
        editor->GetWindowText(shown);
        EXPECT_EQ(shown, "row 1");
        // The typed text replaces the label instead of being added to it: the notification below
        // carries just these characters.
        driver.TypeText("新名字");
        driver.PressKey(Key::Return);
        EXPECT_EQ(CWnd::GetFocus(), &list);
        EXPECT_EQ(list.GetItemText(1, 0), "row 1") << "the parent's answer 0 keeps the old label";

        // From here the parent accepts, so the second edit is stored. The answer stays TRUE for
        // the third, which shows that Escape keeps the old label whatever the parent would answer.
        lists.dialog.endEditAnswer = TRUE;
        ASSERT_NE(list.EditLabel(2), nullptr);
        driver.TypeText("二");
        driver.PressKey(Key::Return);
        EXPECT_EQ(list.GetItemText(2, 0), "二");

        list.EditLabel(0);
        driver.TypeText("dropped");
        driver.PressKey(Key::Escape);
        EXPECT_EQ(list.GetItemText(0, 0), "row 0");

        const auto& n = lists.dialog.notifications;
        // Each of the three edits notifies once, whether it was refused, accepted or cancelled.
        ASSERT_EQ(n.size(), 3u);
        EXPECT_EQ(n[0].code, LVN_ENDLABELEDIT);
        EXPECT_EQ(n[0].item, 1);
        EXPECT_EQ(n[0].text, "新名字");
        EXPECT_EQ(n[1].text, "二");
        EXPECT_EQ(n[2].text, "<cancelled>");
    });
}

TEST(ListView, WithoutAHandlerInTheParentTheLabelKeepsItsText) {
    RunWithLists([](Lists& lists) {
        // This list stands for a parent that does not answer the end of an edit. The result must
        // equal a refusal, so the typed text is dropped.
        CListCtrl& list = lists.plain;
        Fill(list, 2);
        ListDriver driver(list);
        // A second click on the focused selected row, and a pause, starts the edit.
        driver.ClickRow(1);
        driver.ClickRow(1);
        ListDriver::Wait(1000);
        // An edit that has begun takes the focus from the list. Without this check the text below
        // would be typed into the list itself.
        ASSERT_NE(CWnd::GetFocus(), &list);
        EXPECT_EQ(CWnd::GetFocus()->GetParent(), &list);
        driver.TypeText("x");
        driver.PressKey(Key::Return);
        EXPECT_EQ(list.GetItemText(1, 0), "row 1");
    });
}

TEST(ListView, ColumnsWiderThanTheClientAreaScrollHorizontallyInPixels) {
    RunWithLists([](Lists& lists) {
        CListCtrl& list = lists.list;
        Fill(list, 2);
        ListDriver driver(list);
        driver.ClickRow(0);
        EXPECT_EQ(list.GetScrollPos(SB_HORZ), 0);
        driver.PressKey(Key::Right);
        // The size of one key step is left open; only movement to the right is required.
        EXPECT_GT(list.GetScrollPos(SB_HORZ), 0);
        driver.SetHorizontalScroll(50);
        EXPECT_EQ(list.GetScrollPos(SB_HORZ), 50);
        CRect row;
        list.GetItemRect(1, row, LVIR_BOUNDS);
        // Item rectangles are in client coordinates and move with the scroll position: 0 - 50 =
        // -50 on the left and 600 - 50 = 550 on the right.
        EXPECT_EQ(row.left, -50);
        EXPECT_EQ(row.right, 550);
    });
}

TEST(ListView, StateChangesAskForFocusOrSelectionRepaintsAndOtherRedrawsForWholeRows) {
    RunWithLists([](Lists& lists) {
        RecordingList& list = lists.list;
        Fill(list, 5);
        ListDriver driver(list);
        driver.ClickRow(1);
        // The paints still pending from the setup must run before the record is cleared, or they
        // would be counted with the next step.
        driver.ProcessPaints();

        list.requests.clear();
        driver.ClickRow(2);
        driver.ProcessPaints();
        // Row 1 loses both selection and focus and row 2 gains both. Each row is asked once with
        // the two actions combined.
        EXPECT_EQ(list.requests, (Requests{{1, ODA_SELECT | ODA_FOCUS}, {2, ODA_SELECT | ODA_FOCUS}}));

        list.requests.clear();
        list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
        // Row 0 is asked for after row 3 has changed, yet it comes first in the record: requests
        // follow the order of the rows, not of the calls.
        list.RedrawItems(0, 0);
        driver.ProcessPaints();
        EXPECT_EQ(list.requests, (Requests{{0, ODA_DRAWENTIRE}, {3, ODA_SELECT}}));

        list.requests.clear();
        // Moving the focus to another control repaints the rows whose look depends on it: row 2,
        // focused and selected, and row 3, only selected.
        kio::testing::Control(list_test::kEdit)->SetFocus();
        driver.ProcessPaints();
        EXPECT_EQ(list.requests, (Requests{{2, ODA_SELECT | ODA_FOCUS}, {3, ODA_SELECT}}));

        list.requests.clear();
        list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
        // A redraw of the whole row takes in the pending selection change, so row 4 is asked once
        // and ODA_SELECT does not appear.
        list.RedrawItems(4, 4);
        driver.ProcessPaints();
        EXPECT_EQ(list.requests, (Requests{{4, ODA_DRAWENTIRE}}));
    });
}

} // namespace
