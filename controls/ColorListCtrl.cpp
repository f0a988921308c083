/*
 * Implements a list control that keeps a heap record of cell colors and a caller's value for its
 * rows. The list's own item data holds the pointer to that record, so GetItemData and SetItemData
 * here go through the record to reach the caller's value. AddItem creates the record and
 * DeleteItem frees it, which is why rows have to be added and removed through this class. During a
 * deletion m_nDeletingItem marks the row whose item data is no longer a pointer. The setters ask
 * for a redraw after a change.
 */
#include "ColorListCtrl.h"

#include <new>
#include <utility>

namespace {

// A record for a new row, or null when it cannot be allocated.
CItemColors* NewItemColors(int nColors) {
    try {
        // The nothrow form covers only the record's own memory; an allocation inside its
        // constructor can still throw, which the handler turns into the same null result.
        return new (std::nothrow) CItemColors(nColors);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The record a row's item data points at.
CItemColors* ItemColorsOf(DWORD_PTR data) {
    return reinterpret_cast<CItemColors*>(data); // NOLINT(performance-no-int-to-ptr): item data holds the pointer
}

} // namespace

BEGIN_MESSAGE_MAP(CColorListCtrl, CListCtrl)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CColorListCtrl::CColorListCtrl(int nColumns)
    : m_nColumns(nColumns), m_bGridLines(TRUE), m_bCellBorders(FALSE), m_bDottedFocus(TRUE), m_bDrawn(FALSE) {}

// The rows and their records are gone with WM_DESTROY; nothing is left to free here.
CColorListCtrl::~CColorListCtrl() = default;

int CColorListCtrl::SetColumnHeader(CStringArray* pNames, CByteArray* pWidths) {
    if (pNames == nullptr || pWidths == nullptr)
        return 1;
    const int n = pNames->GetSize();
    if (n != m_nColumns)
        return 2;
    if (pWidths->GetSize() != n)
        return 3;

    CRect rcWindow;
    GetWindowRect(rcWindow);
    // The widths are percentages of the window's width less 20 pixels, rounded down: in a window
    // 420 wide, 25 gives 100 pixels. They are worked out once and do not follow a later resize.
    const int nAvailable = rcWindow.right - rcWindow.left - 20;
    for (int i = 0; i < n; ++i) {
        const int nWidth = static_cast<int>(pWidths->GetAt(i)) * nAvailable / 100;
        InsertColumn(i, pNames->GetAt(i), LVCFMT_LEFT, nWidth);
    }
    return 0;
}

int CColorListCtrl::AddItem(CStringArray* pTexts, int nIndex) {
    if (pTexts == nullptr)
        return -1;
    const int nCount = GetItemCount();
    const int n = pTexts->GetSize();
    if (n != m_nColumns)
        return -1;

    LVITEM item;
    item.mask = LVIF_TEXT;
    // The unsigned comparison sends negative indexes to the end as well: -1 becomes a huge number,
    // so the row is appended.
    item.iItem = static_cast<UINT>(nIndex) <= static_cast<UINT>(nCount) ? nIndex : nCount;
    item.iSubItem = 0;
    item.pszText = "";
    const int nItem = InsertItem(&item);
    if (nItem < 0)
        return -1;
    for (int i = 0; i < n; ++i)
        SetItemText(nItem, i, pTexts->GetAt(i));

    LVITEM state;
    state.mask = LVIF_STATE;
    state.iItem = nItem;
    state.iSubItem = 1;
    state.state = 0;
    state.stateMask = 0xFFFFFFFF;
    if (!SetItem(&state))
        return -1;

    // The base class call is needed because SetItemData of this class writes into a record the row
    // does not have yet. If the allocation failed, the row stays, without colors or a caller's
    // value.
    CListCtrl::SetItemData(nItem, reinterpret_cast<DWORD_PTR>(NewItemColors(m_nColumns)));
    return nItem;
}

BOOL CColorListCtrl::DeleteItem(int nItem) {
    if (nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    auto* pColors = ItemColorsOf(CListCtrl::GetItemData(nItem));
    if (pColors != nullptr) {
        // The deletion notification then carries the caller's value, not the record.
        CListCtrl::SetItemData(nItem, pColors->GetUserData());
        delete pColors;
    }
    // While the parent handles the notification, the row answers as a row without a record.
    const int nOuter = std::exchange(m_nDeletingItem, nItem);
    const BOOL bDeleted = CListCtrl::DeleteItem(nItem);
    m_nDeletingItem = nOuter;
    return bDeleted;
}

BOOL CColorListCtrl::DeleteAllItems() {
    // Goes row by row through DeleteItem so that the records are freed; to the list itself the
    // item data is just a number.
    while (GetItemCount() > 0)
        DeleteItem(0);
    return TRUE;
}

DWORD CColorListCtrl::GetItemData(int nItem) const {
    // The row being deleted already holds the caller's value itself.
    if (nItem == m_nDeletingItem)
        return static_cast<DWORD>(CListCtrl::GetItemData(nItem));
    const CItemColors* pColors = RecordOf(nItem);
    return pColors != nullptr ? pColors->GetUserData() : 0;
}

BOOL CColorListCtrl::SetItemData(int nItem, DWORD dwData) {
    // Fails for a row without a record and for the row being deleted, so the value given to the
    // notification cannot be changed.
    CItemColors* pColors = RecordOf(nItem);
    if (pColors == nullptr)
        return FALSE;
    pColors->SetUserData(dwData);
    return TRUE;
}

CItemColors* CColorListCtrl::RecordOf(int nItem) const {
    // At this point the item data is the caller's value, and reading it as a pointer would reach
    // into arbitrary memory.
    if (nItem == m_nDeletingItem)
        return nullptr;
    return ItemColorsOf(CListCtrl::GetItemData(nItem));
}

CItemColors* CColorListCtrl::GetItemColors(int nItem) const {
    if (nItem == m_nDeletingItem)
        return nullptr;
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.iSubItem = 0;
    // Unlike RecordOf, this checks that the list knows the row, so a bad index gives null.
    if (!GetItem(&item))
        return nullptr;
    return ItemColorsOf(static_cast<DWORD_PTR>(item.lParam));
}

BOOL CColorListCtrl::SetItemBkColor(COLORREF color, int nItem, int nCol) {
    CItemColors* pColors = GetItemColors(nItem);
    if (pColors == nullptr || !pColors->SetCellBkColor(color, nCol))
        return FALSE;
    RedrawItems(nItem, nItem);
    return TRUE;
}

BOOL CColorListCtrl::SetItemTextColor(COLORREF color, int nItem, int nCol) {
    CItemColors* pColors = GetItemColors(nItem);
    if (pColors == nullptr || !pColors->SetCellTextColor(color, nCol))
        return FALSE;
    RedrawItems(nItem, nItem);
    return TRUE;
}

COLORREF CColorListCtrl::GetItemBkColor(int nItem, int nCol) const {
    const CItemColors* pColors = GetItemColors(nItem);
    // The fallback 0 is also the color black, so callers cannot tell a missing record from a black
    // cell.
    return pColors != nullptr ? pColors->GetCellBkColor(nCol) : 0;
}

COLORREF CColorListCtrl::GetItemTextColor(int nItem, int nCol) const {
    const CItemColors* pColors = GetItemColors(nItem);
    return pColors != nullptr ? pColors->GetCellTextColor(nCol) : 0;
}

bool CColorListCtrl::SetRowBkColor(int nItem, COLORREF color) {
    for (int nCol = 0; nCol < m_nColumns; ++nCol)
        SetItemBkColor(color, nItem, nCol);
    return true;
}

CRect CColorListCtrl::GetRowRect(int nItem, BOOL bOuter) const {
    CRect rc;
    GetItemRect(nItem, rc, LVIR_BOUNDS);
    if (!bOuter)
        rc.DeflateRect(1, 1);
    return rc;
}

CRect CColorListCtrl::GetCellRect(int nItem, int nCol, BOOL bOuter) const {
    CRect rc = GetRowRect(nItem, TRUE);
    LVCOLUMN column;
    column.mask = LVCF_WIDTH;
    int nLeft = rc.left;
    // Adds up the widths of the columns before nCol, starting at the row's left edge, which moves
    // with horizontal scrolling. With widths 100, 60 and 40 and a left edge of 0, column 2 spans
    // 160 to 200, or 161 to 199 without bOuter. Setting cx to 0 each time keeps a failed query
    // from counting the previous width again.
    for (int i = 0; i < nCol; ++i) {
        column.cx = 0;
        GetColumn(i, &column);
        nLeft += column.cx;
    }
    column.cx = 0;
    GetColumn(nCol, &column);
    rc.left = nLeft;
    rc.right = nLeft + column.cx;
    if (!bOuter)
        rc.DeflateRect(1, 1);
    return rc;
}

void CColorListCtrl::InvalidateRow(int nItem, BOOL bErase) {
    const CRect rc = GetRowRect(nItem, TRUE);
    InvalidateRect(rc, bErase);
}

BOOL CColorListCtrl::SetItemStateEx(int nItem, UINT nState, UINT nMask) {
    // -1 would mean every row to the list; this control never passes it on.
    if (nItem == -1)
        return FALSE;
    InvalidateRow(nItem, TRUE);
    return SetItemState(nItem, nState, nMask);
}

BOOL CColorListCtrl::SelectItem(int nItem, BOOL bSelect) {
    if (!SetItemStateEx(nItem, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED))
        return FALSE;
    // With this style the selection stays visible without the focus, so the row is marked for
    // painting again once its state has changed.
    if (GetStyle() & LVS_SHOWSELALWAYS)
        InvalidateRow(nItem, TRUE);
    return TRUE;
}

void CColorListCtrl::SetGridLines(BOOL bGridLines) {
    m_bGridLines = bGridLines;
    RedrawIfDrawn();
}

void CColorListCtrl::SetCellBorders(BOOL bCellBorders) {
    m_bCellBorders = bCellBorders;
    RedrawIfDrawn();
}

void CColorListCtrl::SetDottedFocus(BOOL bDottedFocus) {
    m_bDottedFocus = bDottedFocus;
    RedrawIfDrawn();
}

// Before the first row is drawn there is nothing on screen to bring up to date.
void CColorListCtrl::RedrawIfDrawn() {
    // RDW_UPDATENOW paints before the call returns, so a changed setting shows at once.
    if (m_bDrawn)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CColorListCtrl::OnDestroy() {
    // Free the records while the rows still exist.
    DeleteAllItems();
    // The base handler runs last, after DeleteAllItems has read the record pointers from the rows.
    CListCtrl::OnDestroy();
}

void CColorListCtrl::OnSize(UINT nType, int cx, int cy) {
    CListCtrl::OnSize(nType, cx, cy);
    // The whole control is repainted after the base class has taken in the new size, not just the
    // newly exposed part.
    RedrawIfDrawn();
}
