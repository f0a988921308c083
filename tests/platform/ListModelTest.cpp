// The list view's rows without a window: state bits with one focused row, texts by sub-item,
// item data, and what the window is told to repaint.

#include "internal/ListModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the window would be told: "2:3" the state bits 3 of row 2 changed, "t1" a
// text of row 1 changed.
class Rows final : public ListModel {
public:
    explicit Rows(int count) {
        for (int row = 0; row < count; ++row)
            AddRow(row, "", 0);
    }

    // Each row's state bits as a hex digit: 1 focused, 2 selected, 8 drop-highlighted.
    std::string Picture() const {
        std::string picture;
        for (int row = 0; row < RowCount(); ++row)
            picture += "0123456789abcdef"[State(row) & 0xF];
        return picture;
    }

    std::vector<std::string> told;

protected:
    void StateChanged(int row, UINT changed) override {
        told.push_back(std::to_string(row) + ":" + std::to_string(changed));
    }
    void TextChanged(int row) override { told.push_back("t" + std::to_string(row)); }
};

constexpr UINT F = LVIS_FOCUSED;
constexpr UINT S = LVIS_SELECTED;
constexpr UINT D = LVIS_DROPHILITED;

struct StateStep {
    int row;
    UINT state;
    UINT mask;
    bool done;
};

struct StateCase {
    const char* name;
    std::vector<StateStep> steps;
    const char* picture;
    std::vector<std::string> told;
};

class ListStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(ListStates, ChangeAndTellAsAListViewDoes) {
    Rows rows(4);
    for (const StateStep& step : GetParam().steps)
        EXPECT_EQ(rows.SetState(step.row, step.state, step.mask), step.done) << "row " << step.row;
    EXPECT_EQ(rows.Picture(), GetParam().picture);
    EXPECT_EQ(rows.told, GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ListStates,
    ::testing::Values(
        StateCase{"TheFocusLeavesTheRowThatHadIt", {{1, F, F, true}, {3, F, F, true}}, "0001", {"1:1", "1:1", "3:1"}},
        StateCase{"RowMinusOneChangesEveryRow", {{-1, S, S, true}}, "2222", {"0:2", "1:2", "2:2", "3:2"}},
        StateCase{"FocusingEveryRowLeavesTheLast",
                  {{-1, F, F, true}},
                  "0001",
                  {"0:1", "0:1", "1:1", "1:1", "2:1", "2:1", "3:1"}},
        StateCase{"TheMaskKeepsTheOtherBits", {{2, S | F, S | F, true}, {2, 0, S, true}}, "0010", {"2:3", "2:2"}},
        StateCase{"TheSameStateAgainIsNoChange", {{0, S, S, true}, {0, S | D, S, true}}, "2000", {"0:2"}},
        StateCase{"DropHighlightIsAStateBit", {{1, D, D, true}}, "0800", {"1:8"}},
        StateCase{"NoSuchRow", {{4, S, S, false}, {-2, S, S, false}}, "0000", {}}),
    [](const auto& param) { return std::string(param.param.name); });

struct NextCase {
    int start;
    UINT flags;
    int next;
};

TEST(ListNextRow, FindsTheFirstRowAfterStartWithAllTheBits) {
    Rows rows(5);
    rows.SetState(1, F | S, F | S);
    rows.SetState(2, S, S);
    rows.SetState(3, D, D);
    rows.SetState(4, S, S);
    ASSERT_EQ(rows.Picture(), "03282");
    const NextCase cases[] = {{-1, LVNI_FOCUSED, 1}, {-1, F | S, 1},  {1, F | S, -1},
                              {2, LVNI_SELECTED, 4}, {-1, D, 3},      {4, LVNI_SELECTED, -1},
                              {-5, LVNI_ALL, 0},     {0, LVNI_ALL, 1}};
    for (const NextCase& c : cases)
        EXPECT_EQ(rows.NextRow(c.start, c.flags), c.next) << "after " << c.start << " with " << c.flags;
}

TEST(ListRowsAndTexts, KeepTextsAndDataByRowAndSubItem) {
    Rows rows(0);
    EXPECT_EQ(rows.AddRow(5, "a", 7), 0); // past the end: at the end
    EXPECT_EQ(rows.AddRow(0, "b", 8), 0);
    EXPECT_EQ(rows.AddRow(-1, "c", 9), -1);
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.ItemText(0, 0), "b");
    EXPECT_EQ(rows.Data(1), 7);

    // A sub-item past the texts a row has fills the gap with empty texts; the same text again
    // is no change.
    EXPECT_TRUE(rows.SetCellText(1, 2, "x"));
    EXPECT_TRUE(rows.SetCellText(1, 2, "x"));
    EXPECT_EQ(rows.told, std::vector<std::string>{"t1"});
    EXPECT_EQ(rows.ItemText(1, 1), "");
    EXPECT_FALSE(rows.SetCellText(2, 0, "x"));
    EXPECT_FALSE(rows.SetCellText(0, -1, "x"));
    EXPECT_EQ(rows.ItemText(0, 5), "");
    EXPECT_EQ(rows.ItemText(-1, 0), "");

    // A column inserted before a sub-item moves it right; the label stays where it is.
    rows.InsertColumnTexts(1);
    rows.InsertColumnTexts(0);
    EXPECT_EQ(rows.ItemText(1, 0), "a");
    EXPECT_EQ(rows.ItemText(1, 3), "x");
    EXPECT_EQ(rows.ItemText(1, 2), "");

    EXPECT_TRUE(rows.SetData(0, 3));
    EXPECT_FALSE(rows.SetData(2, 3));
    EXPECT_EQ(rows.Data(2), 0);
    EXPECT_TRUE(rows.RemoveRow(0));
    EXPECT_FALSE(rows.RemoveRow(1));
    EXPECT_EQ(rows.ItemText(0, 0), "a");
    EXPECT_EQ(rows.Data(0), 7);
}

} // namespace
