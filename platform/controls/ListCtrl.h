#pragma once
// The list view in report view: columns with a header, rows of fixed height with texts,
// item data and states, check boxes, horizontal scrolling, in-place label editing, and
// owner-drawn rows, which the list asks of the object attached to it with WM_DRAWITEM,
// handled by DrawItem. Every change of a row's state bits is told with LVN_ITEMCHANGED.

#include "Controls.h"
#include "Gdi.h"
#include "ListStates.h"

inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIR_BOUNDS = 0;
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr UINT ODT_LISTVIEW = 102;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr UINT LVN_BEGINLABELEDIT = static_cast<UINT>(-105);
inline constexpr UINT LVN_ENDLABELEDIT = static_cast<UINT>(-106);

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    const char* pszText = nullptr;
    LPARAM lParam = 0;
};

// LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT: the row, its label, and at the end the edited text
// (null when the edit was cancelled). A non-zero answer to the first cancels the edit; a
// non-zero answer to the second keeps the edited text as the new label.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    const char* pszText = nullptr;
};

struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_LISTVIEW;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem{};
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

class CHeaderCtrl : public CWnd {
public:
    int GetItemCount() const;
};

class CListCtrl : public CWnd {
public:
    int GetItemCount() const;
    int InsertItem(const LVITEM* item);
    int InsertItem(int index, const char* label);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();

    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemText(int index, int subItem, const char* text);
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const;
    int GetNextItem(int start, UINT flags) const;

    // LVS_EX_CHECKBOXES gives every row a check box before its label (its state image): a
    // click on it or the space bar ticks it or clears it, and the parent hears LVN_ITEMCHANGED.
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;
    BOOL GetCheck(int index) const;
    BOOL SetCheck(int index, BOOL check = TRUE);

    int InsertColumn(int index, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL GetColumn(int index, LVCOLUMN* column) const;
    int GetColumnWidth(int index) const;
    CHeaderCtrl* GetHeaderCtrl() const;

    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    BOOL RedrawItems(int first, int last);
    // Starts editing a row's label in place; the editor is a child window of the list.
    CEdit* EditLabel(int index);

    // Paints one owner-drawn row; the list calls it for every row it paints.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

    // An owner-drawn list asks for each row with WM_DRAWITEM, which goes to DrawItem.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
