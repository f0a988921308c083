#pragma once
// A report list that draws its rows itself, every cell in a background and a text colour of
// its own. Each row carries a CItemColors record as its item data; the caller's own item
// data value lives inside that record. The focused and selected rows follow the keyboard
// focus: caption colours while the list has it, the inactive caption colour when it has not.

#include "Afx.h"
#include "ItemColors.h"

#include <vector>

class CColorListCtrl : public CListCtrl {
public:
    explicit CColorListCtrl(int nColumns);
    ~CColorListCtrl() override;

    // 0 done, 1 a null argument, 2 the names do not match the column count, 3 the widths do
    // not match the names. Widths are percent of the window width less 20 pixels.
    int SetColumnHeader(CStringArray* pNames, CByteArray* pWidths);
    // Inserts a row at nIndex, or appends it when nIndex is not a row position; the row's
    // index, or -1.
    int AddItem(CStringArray* pTexts, int nIndex);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();

    DWORD GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD dwData);

    BOOL SetItemBkColor(COLORREF color, int nItem, int nCol);
    BOOL SetItemTextColor(COLORREF color, int nItem, int nCol);
    COLORREF GetItemBkColor(int nItem, int nCol) const;
    COLORREF GetItemTextColor(int nItem, int nCol) const;
    bool SetRowBkColor(int nItem, COLORREF color);
    CItemColors* GetItemColors(int nItem) const;

    CRect GetRowRect(int nItem, BOOL bOuter) const;
    CRect GetCellRect(int nItem, int nCol, BOOL bOuter) const;
    void InvalidateRow(int nItem, BOOL bErase);

    BOOL SelectItem(int nItem, BOOL bSelect);
    BOOL SetItemStateEx(int nItem, UINT nState, UINT nMask);

    void SetGridLines(BOOL bGridLines);
    void SetCellBorders(BOOL bCellBorders);
    void SetDottedFocus(BOOL bDottedFocus);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void RepaintSelectedItems();

protected:
    void OnPaint();
    void OnDestroy();
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    enum DrawState { DRAW_FOCUSED = 1, DRAW_SELECTED = 2, DRAW_NORMAL = 3, DRAW_INACTIVE = 4 };

    DrawState ChooseDrawState(UINT itemAction, UINT itemState) const;
    // The outer rectangles of the row's m_nColumns cells, GetCellRect's, the columns walked once.
    std::vector<CRect> GetCellRects(int nItem) const;
    void DrawCellTexts(CDC* pDC, int nItem, const std::vector<CRect>& cells) const;
    // The text inside the cell's outer rectangle.
    void DrawCellText(CDC* pDC, int nItem, int nCol, CRect rcCell) const;
    bool IsReportView() const { return (GetStyle() & LVS_TYPEMASK) == LVS_REPORT; }
    void RedrawIfDrawn();
    CItemColors* RecordOf(int nItem) const;

    int m_nColumns;
    BOOL m_bGridLines;
    BOOL m_bCellBorders;
    BOOL m_bDottedFocus;
    BOOL m_bDrawn;
    // The row whose deletion the parent is being told of: its item data is already the
    // caller's value, no longer its record.
    int m_nDeletingItem = -1;
};
