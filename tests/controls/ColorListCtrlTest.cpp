// The colour list's rows, columns, colour records, row state, display flags and window
// handlers, on a real list in an offscreen dialog.

#include "ColorListFixtures.h"
#include "ListDriver.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using kio::testing::ListDriver;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// References to objects on the stack of RunWithLists, so a script must not keep a copy for use
// after it returns.
struct Lists {
    CountingColorList& list;
    CColorListCtrl& plain;
    ListTestDialog& dialog;
};

// Runs the script in a fresh dialog; the plain list has plainColumns columns.
void RunWithLists(const std::function<void(Lists&)>& script, int plainColumns = 10) {
    // The application and the test resources come first, before the dialog is built. The dialog is
    // declared after both lists and is therefore destroyed before them, so the references it was
    // given stay valid for its whole life.
    kio::testing::StartApplication();
    UseListTestResources();
    CountingColorList list(10);
    CColorListCtrl plain(plainColumns);
    ListTestDialog dialog(list, plain);
    Lists lists{list, plain, dialog};
    kio::testing::RunModal(dialog, [&] { script(lists); });
}

// Ten columns of 60 pixels and the given number of rows "R<row>.<column>".
void FillList(CColorListCtrl& list, int rows) {
    // The size has to be set before the header, because SetColumnHeader works out widths from the
    // current window: (420 - 20) * 15 / 100 = 60. Ten such columns make 600 pixels, wider than the
    // window, so the list can scroll sideways.
    ListDriver(list).Resize(420, 200);
    ColumnSetup columns = Columns(10, 15);
    ASSERT_EQ(list.SetColumnHeader(&columns.names, &columns.widths), 0);
    for (int row = 0; row < rows; ++row) {
        CStringArray texts = RowTexts(10, "R" + std::to_string(row) + ".");
        // Index -1 appends, so the returned index must equal the loop counter. A failed ASSERT
        // leaves only this helper; the calling test runs on.
        ASSERT_EQ(list.AddItem(&texts, -1), row);
    }
}

// Both lists report to the same dialog, so the notices are filtered by control id. The result
// keeps the order of arrival, which tests compare with the row order.
std::vector<LPARAM> DeletedData(const ListTestDialog& dialog, int id) {
    std::vector<LPARAM> data;
    for (const auto& n : dialog.notifications) {
        if (n.code == LVN_DELETEITEM && n.id == id)
            data.push_back(n.data);
    }
    return data;
}

TEST(ColorListColumns, SetColumnHeaderChecksItsArgumentsInOrderAndAddsNothingWhenOneFails) {
    // The expected codes show the order of the checks: 1 for a null pointer, 2 for a wrong name
    // count, 3 for a wrong width count. The first failing check decides, so nine names with eight
    // widths give 2.
    struct Case {
        const char* name;
        bool hasNames;
        int names;
        bool hasWidths;
        int widths;
        int expected;
    };
    const Case cases[] = {
        {"null names", false, 10, true, 10, 1},
        {"null widths even with a wrong name count", true, 9, false, 10, 1},
        {"nine names even with a wrong width count", true, 9, true, 8, 2},
        {"ten names and nine widths", true, 10, true, 9, 3},
    };
    RunWithLists([&](Lists& lists) {
        for (const Case& c : cases) {
            ColumnSetup names = Columns(c.names, 15);
            ColumnSetup widths = Columns(c.widths, 15);
            EXPECT_EQ(
                lists.list.SetColumnHeader(c.hasNames ? &names.names : nullptr, c.hasWidths ? &widths.widths : nullptr),
                c.expected)
                << c.name;
            // No columns may be left behind by a refused call. This also lets the next case start
            // from the same empty header.
            EXPECT_EQ(lists.list.GetHeaderCtrl()->GetItemCount(), 0) << c.name;
        }
    });
}

TEST(ColorListColumns, WidthsArePercentOfTheWindowWidthLessTwentyTruncated) {
    struct Case {
        int windowWidth;
        BYTE percent;
        int expected;
    };
    // The width is (window - 20) * percent / 100 in whole pixels: 419 gives 399 * 15 / 100 =
    // 59.85, stored as 59, and 21 gives 1 * 50 / 100, stored as 0. Percentages above 100 are not
    // clamped, so 255 gives 1020.
    const Case cases[] = {
        {420, 15, 60}, {419, 15, 59}, {420, 200, 800}, {420, 255, 1020}, {420, 0, 0}, {21, 50, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a dialog of its own, so its list starts without columns and the widths
        // come from that case's window size alone.
        RunWithLists([&](Lists& lists) {
            ListDriver(lists.list).Resize(c.windowWidth, 200);
            ColumnSetup setup = Columns(10, c.percent);
            ASSERT_EQ(lists.list.SetColumnHeader(&setup.names, &setup.widths), 0);
            ASSERT_EQ(lists.list.GetHeaderCtrl()->GetItemCount(), 10);
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(lists.list.GetColumnWidth(i), c.expected)
                    << c.windowWidth << " px, " << int{c.percent} << " %";
            LVCOLUMN column;
            column.mask = LVCF_TEXT | LVCF_FMT;
            ASSERT_TRUE(lists.list.GetColumn(3, &column));
            EXPECT_STREQ(column.pszText, "C3");
            EXPECT_EQ(column.fmt, LVCFMT_LEFT);
        });
    }
}

TEST(ColorListRows, AddItemInsertsAtARowPositionAndAppendsOtherwise) {
    struct Case {
        int rowsBefore;
        int index;
        int expected;
    };
    // With three rows, indexes 0 and 1 insert in place. An index equal to the count, one beyond
    // it, or a negative one such as INT_MIN appends at 3.
    const Case cases[] = {{0, -1, 0}, {3, 3, 3}, {3, 7, 3}, {3, 0, 0}, {3, 1, 1}, {3, INT_MIN, 3}};
    RunWithLists([&](Lists& lists) {
        CColorListCtrl& list = lists.list;
        // No rows are wanted here, only the columns; they survive DeleteAllItems and serve all
        // cases.
        FillList(list, 0);
        for (const Case& c : cases) {
            list.DeleteAllItems();
            for (int row = 0; row < c.rowsBefore; ++row) {
                CStringArray texts = RowTexts(10, "old" + std::to_string(row) + ".");
                list.AddItem(&texts, -1);
            }
            CStringArray texts = RowTexts(10, "new.");
            EXPECT_EQ(list.AddItem(&texts, c.index), c.expected) << c.index;
            ASSERT_EQ(list.GetItemCount(), c.rowsBefore + 1);
            // The first and the last column together show that the texts went into the row from
            // end to end.
            EXPECT_EQ(list.GetItemText(c.expected, 0), "new.0");
            EXPECT_EQ(list.GetItemText(c.expected, 9), "new.9");
            // The rows from the position on moved down by one.
            for (int row = 0; row < c.rowsBefore; ++row) {
                // Inserting at 1 leaves old0 at 0 and moves old1 to 2 and old2 to 3. For an
                // append, expected equals rowsBefore and no row moves.
                const int now = row < c.expected ? row : row + 1;
                EXPECT_EQ(list.GetItemText(now, 0), CString("old" + std::to_string(row) + ".0")) << c.index;
            }
        }
    });
}

TEST(ColorListRows, AddItemRefusesATextCountOtherThanTheColumnCount) {
    RunWithLists([](Lists& lists) {
        FillList(lists.list, 2);
        // One text fewer and one more than the ten columns, so a check in one direction only would
        // be noticed. The row count afterwards proves that a refused call inserts nothing.
        CStringArray nine = RowTexts(9, "x");
        CStringArray eleven = RowTexts(11, "x");
        EXPECT_EQ(lists.list.AddItem(nullptr, -1), -1);
        EXPECT_EQ(lists.list.AddItem(&nine, -1), -1);
        EXPECT_EQ(lists.list.AddItem(&eleven, 0), -1);
        EXPECT_EQ(lists.list.GetItemCount(), 2);
    });
}

TEST(ColorListRows, OnAOneColumnListTheStateUpdateFailsAndTheRowStaysWithoutARecord) {
    RunWithLists(
        [](Lists& lists) {
            // The plain list was built for one column, as passed at the end of this call, so a
            // header with a single name is accepted.
            CColorListCtrl& list = lists.plain;
            ColumnSetup setup = Columns(1, 50);
            ASSERT_EQ(list.SetColumnHeader(&setup.names, &setup.widths), 0);
            CStringArray texts = RowTexts(1, "only");
            // Here -1 does not mean that nothing was inserted: the row and its text are in the
            // list, but no colour record is attached. A caller that counts rows by the result of
            // AddItem would be one short.
            EXPECT_EQ(list.AddItem(&texts, -1), -1);
            ASSERT_EQ(list.GetItemCount(), 1);
            EXPECT_EQ(list.GetItemText(0, 0), "only0");
            EXPECT_EQ(list.GetItemColors(0), nullptr);
            EXPECT_EQ(list.GetItemData(0), 0u);
            // Item data and cell colours live in the record, so without one there is nowhere to
            // put them and the setters return FALSE.
            EXPECT_FALSE(list.SetItemData(0, 5));
            EXPECT_FALSE(list.SetItemBkColor(kRed, 0, 0));
            // SetRowBkColor returns TRUE for this row although nothing is stored; the getters
            // below still answer 0, their value for a row without a record.
            EXPECT_TRUE(list.SetRowBkColor(0, kRed));
            EXPECT_EQ(list.GetItemBkColor(0, 0), 0u);
            EXPECT_EQ(list.GetItemTextColor(0, 0), 0u);
            EXPECT_TRUE(list.DeleteItem(0));
            EXPECT_EQ(list.GetItemCount(), 0);
            // The deletion notice is sent for such a row as well and carries 0 as its data.
            EXPECT_EQ(DeletedData(lists.dialog, list_test::kPlainList), std::vector<LPARAM>{0});
        },
        1);
}

TEST(ColorListRows, ANewRowHasTheWindowColoursAndNoItemData) {
    RunWithLists([](Lists& lists) {
        FillList(lists.list, 1);
        for (int column = 0; column < 10; ++column) {
            // The expected colours are read from the system at run time, so the test does not
            // depend on the colour scheme of the machine.
            EXPECT_EQ(lists.list.GetItemBkColor(0, column), GetSysColor(COLOR_WINDOW));
            EXPECT_EQ(lists.list.GetItemTextColor(0, column), GetSysColor(COLOR_WINDOWTEXT));
        }
        EXPECT_EQ(lists.list.GetItemData(0), 0u);
        EXPECT_EQ(lists.list.GetItemColors(0)->GetUserData(), 0u);
    });
}

TEST(ColorListRows, TheCallersItemDataLivesInTheRecordAndComesWithTheDeletion) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        FillList(list, 3);
        EXPECT_TRUE(list.SetItemData(1, 0x1234));
        EXPECT_EQ(list.GetItemData(1), 0x1234u);
        // The row's own item data slot still holds the record.
        EXPECT_EQ(list.CListCtrl::GetItemData(1), reinterpret_cast<DWORD_PTR>(list.GetItemColors(1)));
        // Reading a row that does not exist gives 0, the same answer as for a row whose data was
        // never set. Only the FALSE from SetItemData tells the two apart.
        EXPECT_EQ(list.GetItemData(7), 0u);
        EXPECT_FALSE(list.SetItemData(7, 1));

        EXPECT_TRUE(list.DeleteItem(1));
        // Filling the list recorded no notices, so this is the only one. It carries the caller's
        // 0x1234 and not the address of the record.
        ASSERT_EQ(lists.dialog.notifications.size(), 1u);
        EXPECT_EQ(lists.dialog.notifications[0].item, 1);
        EXPECT_EQ(lists.dialog.notifications[0].data, 0x1234);
        EXPECT_EQ(list.GetItemText(1, 0), "R2.0");
    });
}

TEST(ColorListRows, WithinTheDeletionNoticeTheRowAnswersWithTheCallersValueAndNoRecord) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        FillList(list, 3);
        list.SetItemData(0, 0x55);
        list.SetItemData(1, 0x1234);
        // The answers are collected while the notice is being handled and checked after DeleteItem
        // has returned, when the row is gone and could no longer be asked.
        struct Answers {
            DWORD data;
            const CItemColors* colors;
            COLORREF bk;
            BOOL dataSet;
            BOOL colourSet;
            DWORD otherRow;
        };
        std::vector<Answers> answers;
        // Runs inside DeleteItem, while the row still has its index. The values in the braces are
        // evaluated from left to right, so the getters have answered before the two setters try to
        // change the row.
        lists.dialog.onDeleteItem = [&](const NMLISTVIEW& info) {
            answers.push_back({list.GetItemData(info.iItem), list.GetItemColors(info.iItem),
                               list.GetItemBkColor(info.iItem, 0), list.SetItemData(info.iItem, 9),
                               list.SetItemBkColor(kRed, info.iItem, 0), list.GetItemData(0)});
        };

        ASSERT_TRUE(list.DeleteItem(1));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].data, 0x1234u);
        EXPECT_EQ(answers[0].colors, nullptr);
        EXPECT_EQ(answers[0].bk, 0u);
        EXPECT_FALSE(answers[0].dataSet);
        EXPECT_FALSE(answers[0].colourSet);
        EXPECT_EQ(answers[0].otherRow, 0x55u) << "the other rows keep their records";

        // Afterwards the index is an ordinary row again.
        EXPECT_EQ(list.GetItemText(1, 0), "R2.0");
        EXPECT_NE(list.GetItemColors(1), nullptr);
        EXPECT_TRUE(list.SetItemData(1, 0x77));
        EXPECT_EQ(list.GetItemData(1), 0x77u);
        // The handler holds references to locals of this script. The remaining rows are deleted
        // when the window is destroyed, which sends further notices after those locals have ended,
        // so it has to be removed here.
        lists.dialog.onDeleteItem = nullptr;
    });
}

TEST(ColorListRows, DeleteRefusesRowsThatDoNotExistAndDeleteAllTakesRowsWithoutRecords) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        FillList(list, 0);
        // Clearing an empty list succeeds and sends no notices.
        EXPECT_TRUE(list.DeleteAllItems());
        EXPECT_TRUE(lists.dialog.notifications.empty());

        // This calls SetColumnHeader on a list that already has its columns, and the helper
        // requires 0 from it again.
        FillList(list, 2);
        list.SetItemData(0, 7);
        list.SetItemData(1, 8);
        // The base class call goes past AddItem, so the new row gets no record. It pushes the row
        // holding 8 from index 1 to index 2.
        list.CListCtrl::InsertItem(1, "no record");
        EXPECT_EQ(list.GetItemColors(1), nullptr);
        // Three rows make 0 to 2 the valid indexes; 3 is the first one past the end.
        EXPECT_FALSE(list.DeleteItem(3));
        EXPECT_FALSE(list.DeleteItem(-1));
        EXPECT_EQ(list.GetItemCount(), 3);

        EXPECT_TRUE(list.DeleteAllItems());
        EXPECT_EQ(list.GetItemCount(), 0);
        // One notice per row in row order, with 0 for the row in the middle that has no record.
        EXPECT_EQ(DeletedData(lists.dialog, list_test::kList), (std::vector<LPARAM>{7, 0, 8}));
    });
}

TEST(ColorListRows, WindowDestructionDeletesEveryRowWithItsRecord) {
    // RunWithLists is not used because the dialog's notices and the list object are examined after
    // the window is gone, and there both would already have been destroyed.
    kio::testing::StartApplication();
    UseListTestResources();
    CountingColorList list(10);
    CColorListCtrl plain(10);
    ListTestDialog dialog(list, plain);
    kio::testing::RunModal(dialog, [&] {
        FillList(list, 3);
        for (int row = 0; row < 3; ++row)
            list.SetItemData(row, static_cast<DWORD>(100 + row));
    });
    // The rows were never deleted by the script, so these notices come from closing the dialog.
    // Distinct values show that each row handed over its own data.
    EXPECT_EQ(DeletedData(dialog, list_test::kList), (std::vector<LPARAM>{100, 101, 102}));
    EXPECT_EQ(list.GetSafeHwnd(), nullptr);
}

TEST(ColorListColours, CellColoursAreStoredPerCellAndOutOfRangeColumnsAreRefused) {
    RunWithLists([](Lists& lists) {
        CountingColorList& list = lists.list;
        FillList(list, 2);
        ListDriver driver(list);
        // Filling the list leaves paints pending. They are drawn and their requests dropped first,
        // so that later requests can only come from the colour calls.
        driver.ProcessPaints();
        list.requests.clear();

        EXPECT_FALSE(list.SetItemBkColor(kRed, 0, 10));
        EXPECT_FALSE(list.SetItemTextColor(kRed, 0, -1));
        EXPECT_FALSE(list.SetItemBkColor(kRed, 5, 0));
        driver.ProcessPaints();
        EXPECT_TRUE(list.requests.empty()) << "a refused colour asks for no redraw";
        // The getters treat the two kinds of bad index differently: a column out of range in an
        // existing row gives the default window colour, a missing row gives 0.
        EXPECT_EQ(list.GetItemBkColor(0, 10), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(list.GetItemTextColor(0, 10), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(list.GetItemBkColor(5, 0), 0u);

        EXPECT_TRUE(list.SetItemBkColor(kRed, 1, 3));
        EXPECT_TRUE(list.SetItemTextColor(kBlue, 1, 4));
        EXPECT_EQ(list.GetItemBkColor(1, 3), kRed);
        EXPECT_EQ(list.GetItemTextColor(1, 4), kBlue);
        EXPECT_EQ(list.GetItemBkColor(1, 4), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(list.GetItemBkColor(0, 3), GetSysColor(COLOR_WINDOW));
        driver.ProcessPaints();
        // Two changes in different cells of row 1 end in a single request for the whole row, and
        // row 0 is not drawn again.
        EXPECT_EQ(list.requests, (std::vector<std::pair<int, UINT>>{{1, ODA_DRAWENTIRE}}));

        EXPECT_TRUE(list.SetRowBkColor(0, kBlue));
        for (int column = 0; column < 10; ++column)
            EXPECT_EQ(list.GetItemBkColor(0, column), kBlue);
    });
}

TEST(ColorListState, SetItemStateExRefusesEveryRowAndSelectItemChangesOnlyTheSelectedBit) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        FillList(list, 3);
        // In a list view, index -1 addresses all rows at once. SetItemStateEx refuses it, and the
        // search confirms that no row was selected.
        EXPECT_FALSE(list.SetItemStateEx(-1, LVIS_SELECTED, LVIS_SELECTED));
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);

        EXPECT_TRUE(list.SetItemStateEx(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
        // Row 1 is both selected and focused at this point; taking the selection away must leave
        // the focus bit standing. Selecting row 2 below likewise must not give it the focus.
        EXPECT_TRUE(list.SelectItem(1, FALSE));
        EXPECT_EQ(list.GetItemState(1, 0xFFFF), LVIS_FOCUSED);
        EXPECT_TRUE(list.SelectItem(2, TRUE));
        EXPECT_EQ(list.GetItemState(2, 0xFFFF), LVIS_SELECTED);
        EXPECT_FALSE(list.SelectItem(3, TRUE));
    });
}

TEST(ColorListRectangles, RowAndCellRectanglesAreClientBoundsThatMoveWithScrolling) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        FillList(list, 3);
        CRect header;
        // The header is the list's child window with id 0. The rows start at its bottom edge, so
        // row 1 begins one row height below that; the height is measured because it depends on the
        // font.
        list.GetDlgItem(0)->GetClientRect(header);
        const int top = header.bottom + list.GetRowRect(0, TRUE).Height();

        const CRect row = list.GetRowRect(1, TRUE);
        // The row spans all ten columns, 600 pixels, and is not cut at the window's edge. With
        // FALSE, each side moves in by one pixel.
        EXPECT_EQ(row, CRect(0, top, 600, row.bottom));
        EXPECT_EQ(list.GetRowRect(1, FALSE), CRect(1, top + 1, 599, row.bottom - 1));
        // Column 2 starts at 2 * 60 = 120 and ends before 180. After scrolling by 30 it lies from
        // 90 to 150, and the left edge of the row becomes -30.
        EXPECT_EQ(list.GetCellRect(1, 2, TRUE), CRect(120, top, 180, row.bottom));
        EXPECT_EQ(list.GetCellRect(1, 2, FALSE), CRect(121, top + 1, 179, row.bottom - 1));

        ListDriver(list).SetHorizontalScroll(30);
        EXPECT_EQ(list.GetScrollPos(SB_HORZ), 30);
        EXPECT_EQ(list.GetCellRect(1, 2, TRUE), CRect(90, top, 150, row.bottom));
        EXPECT_EQ(list.GetRowRect(1, TRUE).left, -30);
    });
}

TEST(ColorListFlags, SettersAndResizingRedrawAtOnceOnlyOnceARowWasDrawn) {
    RunWithLists([](Lists& lists) {
        CountingColorList& list = lists.list;
        ListDriver driver(list);
        FillList(list, 0);
        // The list has no rows, so this paint asks for no row to be drawn and the list still
        // counts as not drawn.
        driver.ProcessPaints();
        int paints = list.paints;
        list.SetGridLines(FALSE);
        list.SetCellBorders(TRUE);
        list.SetDottedFocus(FALSE);
        driver.Resize(400, 180);
        EXPECT_EQ(list.paints, paints) << "nothing drawn yet: the setters only store";

        CStringArray texts = RowTexts(10, "a");
        list.AddItem(&texts, -1);
        driver.ProcessPaints();
        ASSERT_FALSE(list.requests.empty());
        // Each change reverses one made above, so it has a real effect. No paint events are
        // processed after change(), which means the single paint and the single request for row 0
        // must happen inside the call.
        for (const std::function<void()>& change :
             std::vector<std::function<void()>>{[&] { list.SetGridLines(TRUE); }, [&] { list.SetCellBorders(FALSE); },
                                                [&] { list.SetDottedFocus(TRUE); }, [&] { driver.Resize(420, 200); }}) {
            paints = list.paints;
            list.requests.clear();
            change();
            EXPECT_EQ(list.paints, paints + 1);
            EXPECT_EQ(list.requests, (std::vector<std::pair<int, UINT>>{{0, ODA_DRAWENTIRE}}));
        }
    });
}

TEST(ColorListFlags, InvalidatingTheWholeListAfterOneRowRepaintsEveryRow) {
    RunWithLists([](Lists& lists) {
        CountingColorList& list = lists.list;
        ListDriver driver(list);
        FillList(list, 3);
        driver.ProcessPaints();
        list.requests.clear();
        // The whole-list invalidation arrives while the one for row 0 is still pending. If the
        // list went on limiting the next paint to row 0, rows 1 and 2 would be missing from the
        // requests.
        list.InvalidateRow(0, TRUE);
        list.Invalidate();
        driver.ProcessPaints();
        EXPECT_EQ(list.requests,
                  (std::vector<std::pair<int, UINT>>{{0, ODA_DRAWENTIRE}, {1, ODA_DRAWENTIRE}, {2, ODA_DRAWENTIRE}}));
    });
}

TEST(ColorListFlags, ResizingDrawsEveryVisibleRowOnce) {
    RunWithLists([](Lists& lists) {
        CountingColorList& list = lists.list;
        ListDriver driver(list);
        FillList(list, 3);
        driver.ProcessPaints();
        // The sizes shrink, grow, and then change in height alone. Requests from the resize itself
        // and from the paints after it are gathered together, so a row drawn in both would appear
        // twice.
        for (const auto& [width, height] : {std::pair{400, 180}, std::pair{440, 220}, std::pair{440, 160}}) {
            list.requests.clear();
            driver.Resize(width, height);
            driver.ProcessPaints();
            EXPECT_EQ(list.requests, (std::vector<std::pair<int, UINT>>{
                                         {0, ODA_DRAWENTIRE}, {1, ODA_DRAWENTIRE}, {2, ODA_DRAWENTIRE}}))
                << width << "x" << height;
        }
    });
}

} // namespace
