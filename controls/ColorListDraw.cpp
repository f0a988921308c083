// The colour list's painting: one row per owner-draw request in one of four looks, the
// dotted column lines after the list's own painting, and the repaint of the focused and
// selected rows when the keyboard focus comes or goes.

#include "ColorListCtrl.h"

#include <algorithm>

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE. Without DT_NOCLIP, text wider than its
// cell is cut at the cell's rectangle.
constexpr UINT kTextFormat = DT_VCENTER | DT_SINGLELINE;

// The brush that SelectStockObject replaced is always a brush.
CBrush* SelectNullBrush(CDC* pDC) {
    return static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
}

} // namespace

// The action bits are tested in order: a focus change first, then a selection change, then
// anything else. A drop-highlighted row counts as selected even without the keyboard focus; a
// plainly selected one then counts only with LVS_SHOWSELALWAYS. So a selection change on a
// selected row of an unfocused list gives DRAW_INACTIVE with that style and DRAW_NORMAL without
// it.
CColorListCtrl::DrawState CColorListCtrl::ChooseDrawState(UINT itemAction, UINT itemState) const {
    const bool bFocus = GetFocus() == this;
    const bool bFocusedRow = (itemState & LVIS_FOCUSED) != 0;
    const bool bSelected = (itemState & LVIS_DROPHILITED) != 0 ||
                           ((itemState & LVIS_SELECTED) != 0 && (bFocus || (GetStyle() & LVS_SHOWSELALWAYS) != 0));

    if (itemAction & ODA_FOCUS) {
        // Here the row turns inactive whether it is selected or not, unlike in the last branch,
        // where an unselected row of an unfocused list stays normal.
        if (!bFocus)
            return DRAW_INACTIVE;
        if (bFocusedRow)
            return DRAW_FOCUSED;
        return bSelected ? DRAW_SELECTED : DRAW_NORMAL;
    }
    if (itemAction & ODA_SELECT) {
        if (!bSelected)
            return DRAW_NORMAL;
        return bFocus ? DRAW_SELECTED : DRAW_INACTIVE;
    }
    if (!bFocus)
        return bSelected ? DRAW_INACTIVE : DRAW_NORMAL;
    if (bFocusedRow)
        return DRAW_FOCUSED;
    return bSelected ? DRAW_SELECTED : DRAW_NORMAL;
}

void CColorListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct == nullptr)
        return;
    // Set before the record is looked up, so a request for a row without a record still marks the
    // list as drawn.
    m_bDrawn = TRUE;

    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    const CItemColors* pColors = GetItemColors(nItem);
    if (pColors == nullptr)
        return;

    // The state is read from the list because ChooseDrawState tests LVIS_ bits, while the
    // request's own itemState holds ODS_ bits with other meanings: the value 1 is LVIS_FOCUSED in
    // one and ODS_SELECTED in the other.
    LVITEM item;
    item.mask = LVIF_STATE;
    item.iItem = nItem;
    item.iSubItem = 0;
    item.stateMask = 0xFFFF;
    GetItem(&item);

    const DrawState state = ChooseDrawState(lpDrawItemStruct->itemAction, item.state);
    switch (state) {
    case DRAW_FOCUSED:
    case DRAW_SELECTED: {
        const CRect rc = GetRowRect(nItem, TRUE);
        // FillSolidRect also leaves its colour as the context's background colour, so the text
        // drawn later sits on the same colour.
        pDC->FillSolidRect(rc, GetSysColor(COLOR_ACTIVECAPTION));
        pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        if (state == DRAW_FOCUSED) {
            if (m_bDottedFocus) {
                CPen pen(PS_DOT, 0, GetSysColor(COLOR_HIGHLIGHTTEXT));
                CPen* pOldPen = pDC->SelectObject(&pen);
                // Rectangle fills its inside with the current brush; the null brush keeps the fill
                // just made.
                CBrush* pOldBrush = SelectNullBrush(pDC);
                pDC->Rectangle(rc);
                pDC->SelectObject(pOldPen);
                pDC->SelectObject(pOldBrush);
            } else {
                // DrawFocusRect inverts pixels, and a second call over the first would remove the
                // outline; the fresh fill above prevents that.
                pDC->DrawFocusRect(rc);
            }
        }
        DrawCellTexts(pDC, nItem, GetCellRects(nItem));
        break;
    }
    case DRAW_NORMAL: {
        const std::vector<CRect> cells = GetCellRects(nItem);
        for (int nCol = 0; nCol < m_nColumns; ++nCol) {
            const CRect& rc = cells[static_cast<std::size_t>(nCol)];
            // Fill, border and text go in this order for each cell, since the fill would cover the
            // other two.
            pDC->FillSolidRect(rc, pColors->GetCellBkColor(nCol));
            pDC->SetTextColor(pColors->GetCellTextColor(nCol));
            if (m_bCellBorders) {
                // Outlined with whatever pen the request's context holds.
                CBrush* pOldBrush = SelectNullBrush(pDC);
                pDC->Rectangle(rc);
                pDC->SelectObject(pOldBrush);
            }
            DrawCellText(pDC, nItem, nCol, rc);
        }
        break;
    }
    // A record with fewer than six columns has no sixth colour, so GetCellTextColor answers with
    // the current system window text colour.
    case DRAW_INACTIVE: {
        const CRect rc = GetRowRect(nItem, TRUE);
        pDC->FillSolidRect(rc, GetSysColor(COLOR_INACTIVECAPTION));
        // One text colour for the whole row: the sixth column's.
        pDC->SetTextColor(pColors->GetCellTextColor(5));
        CPen pen(PS_DOT, 0, GetSysColor(COLOR_INACTIVECAPTION));
        CPen* pOldPen = pDC->SelectObject(&pen);
        CBrush* pOldBrush = SelectNullBrush(pDC);
        if (!m_bCellBorders)
            pDC->Rectangle(rc);
        DrawCellTexts(pDC, nItem, GetCellRects(nItem));
        // The pen must leave the context before the block ends and destroys it.
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
        break;
    }
    }
}

// Each cell starts where the one before it ended. With the row's left edge at -10 and widths 50,
// 30 and 20, the cells span -10 to 40, 40 to 70 and 70 to 90.
std::vector<CRect> CColorListCtrl::GetCellRects(int nItem) const {
    const CRect rcRow = GetRowRect(nItem, TRUE);
    std::vector<CRect> cells;
    // A negative count cast to size_t would become a huge reservation, hence the lower bound of 0.
    cells.reserve(static_cast<std::size_t>(std::max(m_nColumns, 0)));
    int nLeft = rcRow.left;
    for (int nCol = 0; nCol < m_nColumns; ++nCol) {
        const int nRight = nLeft + GetColumnWidth(nCol);
        cells.emplace_back(nLeft, rcRow.top, nRight, rcRow.bottom);
        nLeft = nRight;
    }
    return cells;
}

void CColorListCtrl::DrawCellTexts(CDC* pDC, int nItem, const std::vector<CRect>& cells) const {
    for (int nCol = 0; nCol < m_nColumns; ++nCol)
        DrawCellText(pDC, nItem, nCol, cells[static_cast<std::size_t>(nCol)]);
}

// The rectangle is passed by value, so shrinking it by a pixel on each side leaves the caller's
// cell as it was.
void CColorListCtrl::DrawCellText(CDC* pDC, int nItem, int nCol, CRect rcCell) const {
    rcCell.DeflateRect(1, 1);
    pDC->DrawText(GetItemText(nItem, nCol), rcCell, kTextFormat);
}

void CColorListCtrl::OnPaint() {
    // The list paints first; its painting asks DrawItem for the rows that need it.
    const MSG* pMsg = GetCurrentMessage();
    DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);

    if (!m_bGridLines || !IsReportView())
        return;
    auto* pHeader = static_cast<CHeaderCtrl*>(GetDlgItem(0));
    if (pHeader == nullptr)
        return;

    // The default handling has already validated the update region, so the lines are drawn through
    // a client context rather than a paint context.
    CClientDC dc(this);
    const int nColumns = pHeader->GetItemCount();
    CRect rcHeader;
    pHeader->GetClientRect(rcHeader);
    const int nTop = rcHeader.bottom;
    CRect rcClient;
    GetClientRect(rcClient);
    // Column edges are counted from the scrolled origin: scrolled by 30 with a first column of 50,
    // x becomes 20 and the line stands at pixel 19.
    int x = -GetScrollPos(SB_HORZ);

    CPen pen(PS_DOT, 0, GetSysColor(COLOR_HIGHLIGHTTEXT));
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = SelectNullBrush(&dc);
    for (int i = 0; i < nColumns; ++i) {
        x += GetColumnWidth(i);
        // Edges only move right from here, so no later column can be visible.
        if (x >= rcClient.right)
            break;
        dc.MoveTo(x - 1, nTop);
        dc.LineTo(x - 1, rcClient.bottom);
    }
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

void CColorListCtrl::OnKillFocus(CWnd* pNewWnd) {
    // Finish what is pending while the rows still draw with the focus.
    SendMessage(WM_PAINT, 0, 0);
    CListCtrl::OnKillFocus(pNewWnd);
    // The list's own label editor took the focus: the rows keep their look.
    if (pNewWnd != nullptr && pNewWnd->GetParent() == this)
        return;
    if (IsReportView())
        RepaintSelectedItems();
}

void CColorListCtrl::OnSetFocus(CWnd* pOldWnd) {
    CListCtrl::OnSetFocus(pOldWnd);
    // Focus coming back from the label editor needs no repaint, since OnKillFocus left the rows as
    // they were.
    if (pOldWnd != nullptr && pOldWnd->GetParent() == this)
        return;
    if (IsReportView())
        RepaintSelectedItems();
}

void CColorListCtrl::RepaintSelectedItems() {
    int nItem = GetNextItem(-1, LVNI_FOCUSED);
    if (nItem != -1)
        InvalidateRow(nItem, FALSE);
    if (GetStyle() & LVS_SHOWSELALWAYS) {
        nItem = -1;
        // The search starts after the given index, so -1 begins at the first row. A focused row
        // that is also selected is invalidated twice but painted once.
        while ((nItem = GetNextItem(nItem, LVNI_SELECTED)) != -1)
            InvalidateRow(nItem, FALSE);
    }
    // Paints the invalidated rows now instead of when the message queue runs empty.
    UpdateWindow();
}
