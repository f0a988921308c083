// The colour list's drawing: the decision table of DrawItem through crafted owner-draw
// requests, the looks of the four drawing states, the dotted column lines with scrolling and
// their stop rule, and the repaint when the focus comes and goes. Pictures go to the build
// tree's images folder.

#include "ColorListFixtures.h"
#include "ListDriver.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <functional>

using kio::testing::ListDriver;
using kio::testing::TestCanvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCream = RGB(255, 255, 192);
// Canvases are filled with this colour beforehand. A pixel that still has it was not drawn on, so
// it must differ from the colours the list uses.
constexpr COLORREF kUntouched = RGB(1, 2, 3);
// One distinct colour for each column, so that a single pixel tells which column lies there, even
// after scrolling.
constexpr COLORREF kCellColours[10] = {RGB(255, 220, 220), RGB(220, 255, 220), RGB(220, 220, 255), RGB(255, 255, 200),
                                       RGB(200, 255, 255), RGB(255, 200, 255), RGB(240, 200, 160), RGB(160, 200, 240),
                                       RGB(200, 240, 160), RGB(230, 230, 230)};

// What a picture shows, as measured by LookOf. The first four match the drawing states of
// DrawItem; the last two cover a row left alone and a fill that fits none of them.
enum class Look { Focused, Selected, Normal, Inactive, Untouched, Other };

// The decision table compares these texts instead of the enum values, so a failed case prints both
// looks in words.
const char* Name(Look look) {
    switch (look) {
    case Look::Focused:
        return "DRAW_FOCUSED";
    case Look::Selected:
        return "DRAW_SELECTED";
    case Look::Normal:
        return "DRAW_NORMAL";
    case Look::Inactive:
        return "DRAW_INACTIVE";
    case Look::Untouched:
        return "nothing drawn";
    case Look::Other:
        return "something else";
    }
    return "";
}

// Both lists count paints here, unlike plain in the control tests. The decision table uses plain
// for the cases whose selection is hidden without focus, and one test gives it five columns.
struct Lists {
    CountingColorList& list;
    CountingColorList& plain;
    ListTestDialog& dialog;
};

void RunWithLists(const std::function<void(Lists&)>& script, int plainColumns = 10) {
    kio::testing::StartApplication();
    UseListTestResources();
    CountingColorList list(10);
    CountingColorList plain(plainColumns);
    ListTestDialog dialog(list, plain);
    Lists lists{list, plain, dialog};
    kio::testing::RunModal(dialog, [&] { script(lists); });
}

// The column count must be the one the list was constructed with, or SetColumnHeader refuses the
// header. At a width of 420, 15 percent makes each column 60 pixels.
void FillList(CColorListCtrl& list, int columns, int rows) {
    ListDriver(list).Resize(420, 160);
    ColumnSetup setup = Columns(columns, 15);
    ASSERT_EQ(list.SetColumnHeader(&setup.names, &setup.widths), 0);
    for (int row = 0; row < rows; ++row) {
        CStringArray texts = RowTexts(columns, "R" + std::to_string(row) + ".");
        ASSERT_EQ(list.AddItem(&texts, -1), row);
    }
}

// The looks depend on who has the focus, so the move is completed and checked before anything is
// drawn. A failed ASSERT leaves only this helper.
void FocusOn(CWnd& window) {
    window.SetFocus();
    kio::testing::ProcessEvents();
    ASSERT_EQ(CWnd::GetFocus(), &window);
}

// The look of a row, told by its fill just below its top edge and by its top-left pixel,
// where a dotted outline starts.
template <typename Surface> Look LookOf(const Surface& surface, const CRect& row, COLORREF normalFill) {
    // 30 pixels in is the middle of a 60-pixel first column, clear of the column line at its right
    // edge. One pixel down lies below the outline, so the fill itself is read.
    const COLORREF fill = surface.Pixel(row.left + 30, row.top + 1);
    const COLORREF corner = surface.Pixel(row.left, row.top);
    if (fill == kUntouched)
        return Look::Untouched;
    // Focused and selected rows share the caption fill, and only the outline's first dot in the
    // corner tells them apart. The distinction therefore relies on the list's own dotted outline
    // being switched on.
    if (fill == GetSysColor(COLOR_ACTIVECAPTION))
        return corner == GetSysColor(COLOR_HIGHLIGHTTEXT) ? Look::Focused : Look::Selected;
    if (fill == GetSysColor(COLOR_INACTIVECAPTION))
        return Look::Inactive;
    // The system fills were tested first, so normalFill matters only when neither matched. Callers
    // that do not expect a normal row pass 0.
    return fill == normalFill ? Look::Normal : Look::Other;
}

// Counts exact matches, with the right and bottom edges excluded as usual for a CRect. It works on
// anything with a Pixel method, here a canvas or the live list through its driver.
template <typename Surface> int CountPixels(const Surface& surface, const CRect& area, COLORREF color) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            count += surface.Pixel(x, y) == color ? 1 : 0;
    }
    return count;
}

// Draws row 0 of the list through DrawItem on a canvas of its own, as the platform would.
std::unique_ptr<TestCanvas> DrawRow(CColorListCtrl& list, UINT action, int row = 0) {
    // The canvas gets the size of the list's client area, so the rectangles from GetRowRect and
    // GetCellRect apply to it without any conversion.
    CRect client;
    list.GetClientRect(client);
    auto canvas = std::make_unique<TestCanvas>(client.Width(), client.Height(), kUntouched, &list);
    DRAWITEMSTRUCT request;
    // The request names the row, the action and the device context. The focus and the row's state
    // are taken from the list itself, so tests set them there before calling this.
    request.itemID = static_cast<UINT>(row);
    request.itemAction = action;
    request.hDC = canvas->GetHdc();
    list.DrawItem(&request);
    return canvas;
}

TEST(ColorListDrawItem, TheDrawingStateFollowsTheDecisionTable) {
    struct Case {
        const char* name;
        UINT action;
        bool focus;
        UINT state;
        bool showSelAlways;
        Look expected;
    };
    constexpr UINT S = LVIS_SELECTED, K = LVIS_FOCUSED, D = LVIS_DROPHILITED;
    // After a focus change, every row without list focus is inactive; with it, the focus bit wins
    // over the selected bit. A selection change ignores the focus bit, so a focused unselected row
    // is normal. A whole-row draw without focus is inactive for a drop target, or for a selected
    // row if the list shows its selection, and otherwise normal; with focus, the focus bit again
    // comes first.
    const Case cases[] = {
        {"focus change, no focus, unselected", ODA_FOCUS, false, 0, true, Look::Inactive},
        {"focus change, no focus, focused row", ODA_FOCUS, false, K, true, Look::Inactive},
        {"focus change, focused row", ODA_FOCUS, true, K, true, Look::Focused},
        {"focus change, focused unselected row", ODA_FOCUS, true, K, false, Look::Focused},
        {"focus change, selected row", ODA_FOCUS, true, S, true, Look::Selected},
        {"focus change, plain row", ODA_FOCUS, true, 0, true, Look::Normal},
        {"both bits: focus first", ODA_FOCUS | ODA_SELECT, true, S, true, Look::Selected},
        {"selection change, no focus, selected", ODA_SELECT, false, S, true, Look::Inactive},
        {"selection change, selected focused row", ODA_SELECT, true, S | K, true, Look::Selected},
        {"selection change, unselected focused row", ODA_SELECT, true, K, true, Look::Normal},
        {"selection change, no focus, hidden selection", ODA_SELECT, false, S, false, Look::Normal},
        {"whole row, no focus, selected", ODA_DRAWENTIRE, false, S, true, Look::Inactive},
        {"whole row, no focus, hidden selection", ODA_DRAWENTIRE, false, S, false, Look::Normal},
        {"whole row, no focus, drop target", ODA_DRAWENTIRE, false, D, false, Look::Inactive},
        {"whole row, no focus, focused row", ODA_DRAWENTIRE, false, K, true, Look::Normal},
        {"whole row, focused unselected row", ODA_DRAWENTIRE, true, K, true, Look::Focused},
        {"whole row, focused selected row", ODA_DRAWENTIRE, true, S | K, true, Look::Focused},
        {"whole row, selected row", ODA_DRAWENTIRE, true, S, false, Look::Selected},
        {"whole row, plain row", ODA_DRAWENTIRE, true, 0, true, Look::Normal},
    };
    RunWithLists([&](Lists& lists) {
        for (CColorListCtrl* list :
             {static_cast<CColorListCtrl*>(&lists.list), static_cast<CColorListCtrl*>(&lists.plain)}) {
            FillList(*list, 10, 1);
            // A background unlike the system colours lets LookOf recognise the normal state by
            // this row's own fill.
            list->SetRowBkColor(0, kCream);
        }
        for (const Case& c : cases) {
            CColorListCtrl& list = c.showSelAlways ? static_cast<CColorListCtrl&>(lists.list) : lists.plain;
            // For the cases without focus, it goes to the edit control of the same dialog, so the
            // dialog stays active and only the list loses it.
            FocusOn(c.focus ? static_cast<CWnd&>(list) : *kio::testing::Control(list_test::kEdit));
            // The mask covers all the state bits, so nothing of the previous case remains. It is
            // set after the focus has moved, and the row is drawn with exactly the bits of this
            // case.
            list.SetItemState(0, c.state, 0xFFFF);
            const auto canvas = DrawRow(list, c.action);
            EXPECT_STREQ(Name(LookOf(*canvas, list.GetRowRect(0, TRUE), kCream)), Name(c.expected)) << c.name;
        }
    });
}

TEST(ColorListDrawItem, ANullRequestChangesNothingAndARowWithoutARecordIsNotDrawn) {
    RunWithLists([](Lists& lists) {
        CountingColorList& list = lists.list;
        FillList(list, 10, 0);
        // Inserted through the base class, so the row has text but no colour record. No paint
        // events may be processed before the null request is checked, since a real request for
        // this row would already count as drawn.
        list.CListCtrl::InsertItem(0, "no record");
        list.DrawItem(nullptr);
        int paints = list.paints;
        // SetGridLines repaints at once only if the list has been asked to draw a row before. The
        // paint counter thus reveals whether DrawItem took note of the request.
        list.SetGridLines(TRUE);
        EXPECT_EQ(list.paints, paints) << "a null request does not count as drawn";

        const auto canvas = DrawRow(list, ODA_DRAWENTIRE);
        // The canvas keeps its starting colour although the request was valid, because without a
        // record there are no colours to draw with.
        EXPECT_EQ(LookOf(*canvas, list.GetRowRect(0, TRUE), kCream), Look::Untouched);
        paints = list.paints;
        list.SetGridLines(TRUE);
        EXPECT_EQ(list.paints, paints + 1) << "a request for a row without a record counts as drawn";
    });
}

TEST(ColorListDrawItem, InactiveRowsTakeTheirTextColourFromTheSixthColumn) {
    RunWithLists(
        [](Lists& lists) {
            CColorListCtrl& list = lists.list;
            FillList(list, 10, 1);
            // Only the column with index 5 gets red text. Red in the first cell can then only mean
            // that the sixth column's colour was used for it.
            list.SetItemTextColor(kRed, 0, 5);
            FocusOn(*kio::testing::Control(list_test::kEdit));
            const CRect cell0 = list.GetCellRect(0, 0, FALSE);
            const CRect cell5 = list.GetCellRect(0, 5, FALSE);

            // Selected while the edit control has the focus gives the inactive look. The first
            // cell must then show red and no trace of its own window-text colour.
            list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            const auto inactive = DrawRow(list, ODA_DRAWENTIRE);
            inactive->SavePng(ImagePath("draw_item_inactive.png"));
            EXPECT_GT(CountPixels(*inactive, cell0, kRed), 0);
            EXPECT_EQ(CountPixels(*inactive, cell0, GetSysColor(COLOR_WINDOWTEXT)), 0);

            // Without the selection the same row is drawn as normal, and each cell goes back to
            // its own text colour: red in column 5 only.
            list.SetItemState(0, 0, LVIS_SELECTED);
            const auto normal = DrawRow(list, ODA_DRAWENTIRE);
            EXPECT_EQ(CountPixels(*normal, cell0, kRed), 0);
            EXPECT_GT(CountPixels(*normal, cell0, GetSysColor(COLOR_WINDOWTEXT)), 0);
            EXPECT_GT(CountPixels(*normal, cell5, kRed), 0);

            // Five columns: the sixth column's colour is the window-text colour.
            CColorListCtrl& five = lists.plain;
            FillList(five, 5, 1);
            // The first cell's own red must not appear, since an inactive row does not use it even
            // when there is no sixth column to ask.
            five.SetItemTextColor(kRed, 0, 0);
            // The plain list hides its selection without focus, so selecting the row would give
            // the normal look. A drop target is drawn as inactive there too.
            five.SetItemState(0, LVIS_DROPHILITED, LVIS_DROPHILITED);
            const auto fiveInactive = DrawRow(five, ODA_DRAWENTIRE);
            const CRect fiveCell0 = five.GetCellRect(0, 0, FALSE);
            EXPECT_EQ(CountPixels(*fiveInactive, fiveCell0, kRed), 0);
            EXPECT_GT(CountPixels(*fiveInactive, fiveCell0, GetSysColor(COLOR_WINDOWTEXT)), 0);
        },
        5);
}

TEST(ColorListDrawItem, CellBordersOutlineNormalCellsAndTheFocusOutlineCanBeTheSystemOne) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        FillList(list, 10, 1);
        list.SetRowBkColor(0, kCream);
        FocusOn(list);
        list.SetCellBorders(TRUE);

        const CRect cell = list.GetCellRect(0, 2, TRUE);
        // Halfway down the cell, the samples hit only the vertical borders and not the horizontal
        // ones.
        const int middle = (cell.top + cell.bottom) / 2;
        const auto normal = DrawRow(list, ODA_DRAWENTIRE);
        // The context's own pen: black, one pixel.
        EXPECT_EQ(normal->Pixel(cell.left, middle), RGB(0, 0, 0));
        EXPECT_EQ(normal->Pixel(cell.right - 1, middle), RGB(0, 0, 0));
        // The two samples one below the other show that the border is a single pixel thick. They
        // lie 5 pixels in, away from the vertical border.
        EXPECT_EQ(normal->Pixel(cell.left + 5, cell.top), RGB(0, 0, 0));
        EXPECT_EQ(normal->Pixel(cell.left + 5, cell.top + 1), kCream);

        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        const auto selected = DrawRow(list, ODA_DRAWENTIRE);
        // Cell borders belong to the normal look only: on a selected row the same pixel shows the
        // caption fill.
        EXPECT_EQ(selected->Pixel(cell.left, middle), GetSysColor(COLOR_ACTIVECAPTION));

        // The cell borders are switched off again so that only the focus outline is left on the
        // row's edge.
        list.SetCellBorders(FALSE);
        list.SetDottedFocus(FALSE);
        // The row is still selected from above. With the focus bit added it counts as focused, as
        // that bit comes first when the whole row is drawn.
        list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
        const auto focused = DrawRow(list, ODA_DRAWENTIRE);
        focused->SavePng(ImagePath("draw_item_focus_rect.png"));
        // The system focus rectangle inverts every other pixel of the outline.
        const CRect row = list.GetRowRect(0, TRUE);
        const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
        // Inverting flips all 24 colour bits, which is the same as an exclusive or with white.
        const COLORREF inverted = caption ^ 0xFFFFFF;
        const COLORREF first = focused->Pixel(row.left, row.top);
        const COLORREF second = focused->Pixel(row.left + 1, row.top);
        // Which pixel of the pattern comes first is left open, so either of the two neighbours may
        // be the inverted one, but not both.
        EXPECT_TRUE((first == inverted && second == caption) || (first == caption && second == inverted));
    });
}

// The helpers are static because the scripts are lambdas that capture nothing and so have no
// fixture object to call them on. Each test builds its own dialog through RunWithLists.
class ColorListPainting : public ::testing::Test {
protected:
    // Four rows in a client area of exactly 360 pixels, columns of 60: row 0 in colours of
    // its own, row 1 focused and selected, row 2 selected, row 3 in the default colours.
    static void SetUpList(CColorListCtrl& list) {
        FillList(list, 10, 4);
        // The window is narrowed only after the columns were made at a width of 420. Set up at
        // 362, they would be (362 - 20) * 15 / 100 = 51 pixels wide and not 60.
        ListDriver(list).Resize(362, 160);
        CRect client;
        list.GetClientRect(client);
        // Six columns of 60 fill 360 pixels exactly, which puts the boundary after column 5 on the
        // right edge. The stop rule of the column lines is tested there, so any other client width
        // would spoil the positions.
        ASSERT_EQ(client.right, 360);
        for (int column = 0; column < 10; ++column)
            list.SetItemBkColor(kCellColours[column], 0, column);
        // Rows 0 and 1 get red text in the sixth column and row 2 does not. Once inactive, row 1
        // must therefore show red text throughout and row 2 the window-text colour.
        list.SetItemTextColor(kRed, 0, 5);
        list.SetItemTextColor(kRed, 1, 5);
        list.SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    }

    // The header is the list's child with id 0, and its client height is where the rows begin.
    static int HeaderBottom(CColorListCtrl& list) {
        CRect header;
        list.GetDlgItem(0)->GetClientRect(header);
        return header.bottom;
    }

    // Dotted lines start on the first pixel below the header.
    static bool IsDot(int y, int top) { return (y - top) % 2 == 0; }
};

TEST_F(ColorListPainting, EachStateHasItsFillAndTextColours) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        // The display flags are left as the list starts with them: the pictures below show column
        // lines and the dotted focus outline, but no cell borders.
        SetUpList(list);
        FocusOn(list);
        ListDriver driver(list);
        driver.ProcessPaints();
        driver.SaveImage(ImagePath("colour_list_focused.png"));

        const CRect row0 = list.GetRowRect(0, TRUE);
        // Only the first six columns fit into the 360 pixels. Each is sampled in its middle, one
        // pixel below the row's top.
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(driver.Pixel(60 * column + 30, row0.top + 1), kCellColours[column]) << column;
        EXPECT_GT(CountPixels(driver, list.GetCellRect(0, 0, FALSE), GetSysColor(COLOR_WINDOWTEXT)), 0);
        EXPECT_GT(CountPixels(driver, list.GetCellRect(0, 5, FALSE), kRed), 0);

        EXPECT_EQ(LookOf(driver, list.GetRowRect(1, TRUE), 0), Look::Focused);
        EXPECT_GT(CountPixels(driver, list.GetCellRect(1, 0, FALSE), GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
        EXPECT_EQ(LookOf(driver, list.GetRowRect(2, TRUE), 0), Look::Selected);
        EXPECT_GT(CountPixels(driver, list.GetCellRect(2, 0, FALSE), GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
        EXPECT_EQ(LookOf(driver, list.GetRowRect(3, TRUE), GetSysColor(COLOR_WINDOW)), Look::Normal);

        // Leaving for another control repaints the selected rows at once, before any paint event.
        kio::testing::Control(list_test::kEdit)->SetFocus();
        // These pixels are read without processing paint events in between, so the rows must
        // already have been redrawn while the focus was being moved.
        EXPECT_EQ(LookOf(driver, list.GetRowRect(1, TRUE), 0), Look::Inactive);
        EXPECT_EQ(LookOf(driver, list.GetRowRect(2, TRUE), 0), Look::Inactive);
        EXPECT_GT(CountPixels(driver, list.GetCellRect(1, 0, FALSE), kRed), 0) << "sixth column's text colour";
        EXPECT_EQ(CountPixels(driver, list.GetCellRect(2, 0, FALSE), kRed), 0);
        EXPECT_GT(CountPixels(driver, list.GetCellRect(2, 0, FALSE), GetSysColor(COLOR_WINDOWTEXT)), 0);
        // Row 0 is neither selected nor focused, so losing the focus leaves its own colours in
        // place.
        EXPECT_EQ(driver.Pixel(30, row0.top + 1), kCellColours[0]);
        driver.SaveImage(ImagePath("colour_list_inactive.png"));

        // Rows have been drawn by now, so the setter repaints at once and the pixels can be read
        // straight away.
        list.SetCellBorders(TRUE);
        const int middle = (row0.top + row0.bottom) / 2;
        // 60 is the left edge of column 1 and 0 that of column 0. Row 2 stays inactive below,
        // since borders go to normal cells only.
        EXPECT_EQ(driver.Pixel(60, middle), RGB(0, 0, 0));
        EXPECT_EQ(driver.Pixel(0, middle), RGB(0, 0, 0));
        EXPECT_EQ(LookOf(driver, list.GetRowRect(2, TRUE), 0), Look::Inactive);
        driver.SaveImage(ImagePath("colour_list_cell_borders.png"));
    });
}

TEST_F(ColorListPainting, GridLinesLieOnTheLastPixelOfEachColumnAndStopAtTheRightEdge) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        SetUpList(list);
        FocusOn(list);
        ListDriver driver(list);
        driver.ProcessPaints();
        const int top = HeaderBottom(list);
        const CRect row0 = list.GetRowRect(0, TRUE);
        // The dots are counted from the header's bottom edge. Row 0 starts exactly there, so its
        // first pixel line has a dot and the next one has none.
        ASSERT_EQ(row0.top, top);
        const COLORREF dot = GetSysColor(COLOR_HIGHLIGHTTEXT);

        // Each line lies one pixel before the next column: 60 - 1 = 59, 120 - 1 = 119, and so on
        // up to 299. Dividing by 60 gives the column it belongs to, for example 119 / 60 = 1.
        for (int x : {59, 119, 179, 239, 299}) {
            const int column = x / 60;
            EXPECT_EQ(driver.Pixel(x, top), dot) << x;
            EXPECT_EQ(driver.Pixel(x, top + 1), kCellColours[column]) << x;
            EXPECT_EQ(driver.Pixel(x, top + 2), dot) << x;
            // The neighbour to the left has the cell's fill, so the line is one pixel wide.
            EXPECT_EQ(driver.Pixel(x - 1, top), kCellColours[column]) << x;
        }
        // The boundary at 360 reaches the right edge: no line for it, none after it.
        EXPECT_EQ(driver.Pixel(359, top), kCellColours[5]);
        // Over the focused row, dots in the highlight-text colour on the caption colour.
        const CRect row1 = list.GetRowRect(1, TRUE);
        // The first and last pixel lines are left out because the focus outline runs there.
        // Whether a pixel is a dot is still counted from the header and not from this row's top,
        // so the pattern runs on through the rows.
        for (int y = row1.top + 1; y < row1.bottom - 1; ++y)
            EXPECT_EQ(driver.Pixel(119, y), IsDot(y, top) ? dot : GetSysColor(COLOR_ACTIVECAPTION)) << y;

        // Scrolling by 30 moves each line left by as much: 59 to 29, and 359 to 329, which is now
        // inside the window and gets its line. The one after that would be at 389, beyond the
        // edge.
        driver.SetHorizontalScroll(30);
        driver.ProcessPaints();
        driver.SaveImage(ImagePath("colour_list_scrolled.png"));
        for (int x : {29, 89, 149, 209, 269, 329}) {
            EXPECT_EQ(driver.Pixel(x, top), dot) << x;
            // Adding the scroll offset gives the column under a pixel: (329 + 30) / 60 = 5.
            EXPECT_EQ(driver.Pixel(x, top + 1), kCellColours[(x + 30) / 60]) << x;
        }
        // A line stood here before scrolling, so the old dots must be gone: 59 + 30 = 89 lies in
        // column 1. At the right edge, 359 + 30 = 389 lies in column 6.
        EXPECT_EQ(driver.Pixel(59, top), kCellColours[1]);
        EXPECT_EQ(driver.Pixel(359, top), kCellColours[6]);

        // The setter repaints before it returns, so the line is gone without processing any paint
        // events.
        list.SetGridLines(FALSE);
        EXPECT_EQ(driver.Pixel(29, top), kCellColours[0]);
    });
}

TEST_F(ColorListPainting, SwitchingToAnotherProgramGivesTheRowsTheLookWithoutFocus) {
    RunWithLists([](Lists& lists) {
        CColorListCtrl& list = lists.list;
        SetUpList(list);
        FocusOn(list);
        ListDriver driver(list);
        driver.ProcessPaints();
        ASSERT_EQ(LookOf(driver, list.GetRowRect(1, TRUE), 0), Look::Focused);

        // No window of this program has the focus afterwards, hence the null below. The paint
        // events are processed before the pixels are read, unlike when the focus moves to another
        // control.
        ListDriver::ActivateAnotherWindow();
        EXPECT_EQ(CWnd::GetFocus(), nullptr);
        driver.ProcessPaints();
        EXPECT_EQ(LookOf(driver, list.GetRowRect(1, TRUE), 0), Look::Inactive);
        EXPECT_EQ(LookOf(driver, list.GetRowRect(2, TRUE), 0), Look::Inactive);
        driver.SaveImage(ImagePath("colour_list_deactivated.png"));

        ListDriver::ActivateDialogAgain();
        // Activating the dialog gives the focus back to the list, and with it both rows return to
        // the looks they had before.
        EXPECT_EQ(CWnd::GetFocus(), &list);
        driver.ProcessPaints();
        EXPECT_EQ(LookOf(driver, list.GetRowRect(1, TRUE), 0), Look::Focused);
        EXPECT_EQ(LookOf(driver, list.GetRowRect(2, TRUE), 0), Look::Selected);
    });
}

TEST_F(ColorListPainting, FocusMovingIntoTheLabelEditorRepaintsNoRows) {
    RunWithLists([](Lists& lists) {
        CountingColorList& list = lists.list;
        SetUpList(list);
        FocusOn(list);
        ListDriver driver(list);
        driver.ProcessPaints();

        int paints = list.paints;
        list.requests.clear();
        // F2 opens the label editor, an edit window that is a child of the list. The list itself
        // loses the focus, yet its rows are meant to go on looking as if it had it.
        driver.PressKey(ListDriver::Key::F2);
        ASSERT_NE(CWnd::GetFocus(), &list);
        EXPECT_EQ(CWnd::GetFocus()->GetParent(), &list);
        EXPECT_EQ(list.paints, paints + 1) << "only the WM_PAINT that OnKillFocus sends";
        // The one paint contains no row requests, so row 2 keeps its selected look although the
        // focus is now in the editor.
        EXPECT_TRUE(list.requests.empty());
        EXPECT_EQ(LookOf(driver, list.GetRowRect(2, TRUE), 0), Look::Selected);

        paints = list.paints;
        // Escape closes the editor and the focus returns to the list. The rows never changed their
        // look, so there is nothing to repaint.
        driver.PressKey(ListDriver::Key::Escape);
        EXPECT_EQ(CWnd::GetFocus(), &list);
        EXPECT_EQ(list.paints, paints) << "back from the editor: no repaint of its own";

        // Leaving for another control repaints the focused and the selected rows at once.
        driver.ProcessPaints();
        paints = list.paints;
        list.requests.clear();
        kio::testing::Control(list_test::kEdit)->SetFocus();
        // Two paints and two requests, one for the focused and selected row 1 and one for the
        // selected row 2. Rows 0 and 3 look the same with or without focus and are not asked for.
        EXPECT_EQ(list.paints, paints + 2);
        EXPECT_EQ(list.requests, (std::vector<std::pair<int, UINT>>{{1, ODA_DRAWENTIRE}, {2, ODA_DRAWENTIRE}}));
    });
}

} // namespace
