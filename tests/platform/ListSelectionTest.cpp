// The list view's selection rules on the list's rows, without a window.

#include "internal/ListSelection.h"
#include "internal/ListModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows of the list's own model, each with an empty label.
class Rows final : public ListModel {
public:
    explicit Rows(int count) {
        // Each row is inserted at the current end, so the rows keep their order.
        for (int row = 0; row < count; ++row)
            AddRow(row, "", 0);
    }

    // "s" selected, "f" focused, "F" both, "." neither.
    std::string Picture() const {
        std::string picture;
        for (int row = 0; row < RowCount(); ++row) {
            const UINT state = State(row);
            const bool selected = (state & LVIS_SELECTED) != 0;
            const bool focused = (state & LVIS_FOCUSED) != 0;
            // The case of both bits has to be tested first, otherwise a focused selected row would
            // show as "s".
            picture += selected && focused ? 'F' : selected ? 's' : focused ? 'f' : '.';
        }
        return picture;
    }
};

// One mouse click with its modifier keys. Row -1 stands for a click below the rows.
struct Click {
    int row;
    bool ctrl;
    bool shift;
};

struct ClickCase {
    const char* name;
    std::vector<Click> clicks;
    const char* picture;
    int anchor;
};

class ListClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ListClicks, SelectAndFocusAsAListViewDoes) {
    Rows rows(6);
    // The selection works on the rows it is given and keeps only the anchor to itself, so the
    // picture is read from rows and the anchor from selection.
    ListSelection selection(rows);
    for (const Click& click : GetParam().clicks)
        selection.Click(click.row, click.ctrl, click.shift);
    EXPECT_EQ(rows.Picture(), GetParam().picture);
    EXPECT_EQ(selection.Anchor(), GetParam().anchor);
}

// The anchor is where a range starts. In the plain shift case, row 4 is selected, Ctrl adds row 0
// and moves the anchor there, and Shift on row 2 then selects 0 to 2 and drops row 4. With Ctrl
// and Shift together, the range 1 to 3 is added and row 5 stays. Neither of the two moves the
// anchor.
INSTANTIATE_TEST_SUITE_P(
    Rules, ListClicks,
    ::testing::Values(
        ClickCase{"PlainSelectsOnlyTheRow", {{1, false, false}, {3, false, false}}, "...F..", 3},
        ClickCase{"CtrlTogglesAndMovesTheAnchor", {{1, false, false}, {3, true, false}, {1, true, false}}, ".f.s..", 1},
        ClickCase{
            "ShiftSelectsFromTheAnchorOnly", {{4, false, false}, {0, true, false}, {2, false, true}}, "ssF...", 0},
        ClickCase{"CtrlShiftAddsTheRange", {{5, false, false}, {1, true, false}, {3, true, true}}, ".ssF.s", 1},
        ClickCase{"ShiftWithoutAnchorSelectsTheRow", {{2, false, true}}, "..F...", 2},
        ClickCase{"BelowTheRowsClearsTheSelection", {{2, false, false}, {-1, false, false}}, "..f...", 2},
        ClickCase{"CtrlBelowTheRowsKeepsIt", {{2, false, false}, {-1, true, false}}, "..F...", 2}),
    [](const auto& param) { return std::string(param.param.name); });

struct KeyCase {
    const char* name;
    int focused; // -1: no row has the focus
    ListKey key;
    int target;
};

class ListKeys : public ::testing::TestWithParam<KeyCase> {};

// Ten rows, four visible: a page is three rows.
TEST_P(ListKeys, MoveTheFocusWithinTheRows) {
    Rows rows(10);
    // With -1 no row gets the focus, and the keys start from the top.
    if (GetParam().focused >= 0)
        rows.SetState(GetParam().focused, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(ListSelection(rows).KeyTarget(GetParam().key, 4), GetParam().target);
}

// Targets are held within the rows 0 to 9: a page down from 8 would be 11 and gives 9, a page up
// from 2 would be -1 and gives 0.
INSTANTIATE_TEST_SUITE_P(Rules, ListKeys,
                         ::testing::Values(KeyCase{"DownWithoutFocusGoesToTheFirst", -1, ListKey::Down, 0},
                                           KeyCase{"UpWithoutFocusStaysOnTheFirst", -1, ListKey::Up, 0},
                                           KeyCase{"DownStopsAtTheLast", 9, ListKey::Down, 9},
                                           KeyCase{"PageDownWithoutFocus", -1, ListKey::PageDown, 3},
                                           KeyCase{"PageDownStopsAtTheLast", 8, ListKey::PageDown, 9},
                                           KeyCase{"PageUpStopsAtTheFirst", 2, ListKey::PageUp, 0},
                                           KeyCase{"End", 3, ListKey::End, 9}, KeyCase{"Home", 3, ListKey::Home, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ListKeys, FindNoTargetWithoutRows) {
    Rows rows(0);
    // An empty list answers -1, so a caller must check the target before using it as a row.
    EXPECT_EQ(ListSelection(rows).KeyTarget(ListKey::Down, 4), -1);
}

TEST(ListKeyMoves, ShiftExtendsFromTheAnchorAndCtrlMovesOnlyTheFocus) {
    Rows rows(6);
    ListSelection selection(rows);
    selection.Click(1, false, false);
    // The anchor stays on row 1, so the range is 1 to 3.
    selection.MoveFocusTo(3, false, true);
    EXPECT_EQ(rows.Picture(), ".ssF..");
    // Ctrl leaves the selected range alone and takes only the focus to row 5. The plain move after
    // it selects row 4 alone and makes it the anchor.
    selection.MoveFocusTo(5, true, false);
    EXPECT_EQ(rows.Picture(), ".sss.f");
    selection.MoveFocusTo(4, false, false);
    EXPECT_EQ(rows.Picture(), "....F.");
    EXPECT_EQ(selection.Anchor(), 4);
}

TEST(ListAnchor, FollowsInsertedAndDeletedRows) {
    Rows rows(6);
    ListSelection selection(rows);
    selection.Click(2, false, false);
    // The rows themselves do not change here, the selection is only told of the changes. An
    // insertion above moves the anchor from 2 to 3, a deletion above moves it back to 2, and
    // deleting the anchor's own row leaves none.
    selection.RowInserted(1);
    EXPECT_EQ(selection.Anchor(), 3);
    selection.RowDeleted(0);
    EXPECT_EQ(selection.Anchor(), 2);
    selection.RowDeleted(2);
    EXPECT_EQ(selection.Anchor(), -1);
}

} // namespace
