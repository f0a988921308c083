// A stand-in for the list view until it is written for Windows: an empty system list view at
// the template's place, whose rows, columns and states are kept (so the dialogs' logic runs)
// but not shown. Context menus do not open.

#include "ContextMenu.h"
#include "ListCtrl.h"

#include "internal/ControlHandles.h"
#include "internal/ListModel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Rows come from ListModel; the columns are kept here in two vectors that run in step: entry i of
// columns holds format and width, entry i of titles holds the heading. The heading has its own
// string because an LVCOLUMN carries only a pointer to text, so every insertion must touch both
// vectors at the same place.
struct ListHandle final : WindowHandle, ListModel {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CListCtrl>(); }
    std::vector<LVCOLUMN> columns;
    std::vector<std::string> titles;
    DWORD extendedStyle = 0;
};

// Gives null both for a null handle and for a window of another kind, which is why the methods
// below test the result before they use it.
ListHandle* List(HWND hWnd) {
    return dynamic_cast<ListHandle*>(hWnd);
}

} // namespace

std::unique_ptr<WindowHandle> MakeListHandle() {
    return std::make_unique<ListHandle>();
}

int CHeaderCtrl::GetItemCount() const {
    return 0;
}

int CListCtrl::GetItemCount() const {
    const ListHandle* list = List(m_hWnd);
    return list ? list->RowCount() : 0;
}

// Fields count only when their mask bit is set: without LVIF_TEXT, or with null text, the row
// starts with an empty label, and without LVIF_PARAM its data is 0.
int CListCtrl::InsertItem(const LVITEM* item) {
    ListHandle* list = List(m_hWnd);
    if (!list || !item)
        return -1;
    const int row = list->AddRow(item->iItem, (item->mask & LVIF_TEXT) && item->pszText ? item->pszText : "",
                                 (item->mask & LVIF_PARAM) ? item->lParam : 0);
    // The state goes to the row AddRow returned, not to the index asked for, and is skipped when
    // no row was added.
    if (row >= 0 && (item->mask & LVIF_STATE))
        list->SetState(row, item->state, item->stateMask);
    return row;
}

int CListCtrl::InsertItem(int index, const char* label) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = label;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int index) {
    ListHandle* list = List(m_hWnd);
    return list && list->RemoveRow(index) ? TRUE : FALSE;
}

BOOL CListCtrl::DeleteAllItems() {
    ListHandle* list = List(m_hWnd);
    if (!list)
        return FALSE;
    // Rows go from the last to the first, so no remaining row changes its index on the way.
    while (list->RowCount() > 0)
        list->RemoveRow(list->RowCount() - 1);
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
    ListHandle* list = List(m_hWnd);
    if (!list || !item || item->iItem < 0 || item->iItem >= list->RowCount())
        return FALSE;
    // Null text leaves the cell as it is, whereas SetItemText turns null into an empty string.
    if ((item->mask & LVIF_TEXT) && item->pszText)
        list->SetCellText(item->iItem, item->iSubItem, item->pszText);
    if (item->mask & LVIF_PARAM)
        list->SetData(item->iItem, item->lParam);
    if (item->mask & LVIF_STATE)
        list->SetState(item->iItem, item->state, item->stateMask);
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
    const ListHandle* list = List(m_hWnd);
    if (!list || !item || item->iItem < 0 || item->iItem >= list->RowCount())
        return FALSE;
    // The pointer is set to a string of the model, not filled as a caller's buffer, so the text
    // should be read before the list is changed again.
    if (item->mask & LVIF_TEXT)
        item->pszText = list->ItemText(item->iItem, item->iSubItem).c_str();
    if (item->mask & LVIF_PARAM)
        item->lParam = list->Data(item->iItem);
    // Bits outside stateMask read as 0, so a caller has to name the ones it wants.
    if (item->mask & LVIF_STATE)
        item->state = list->State(item->iItem) & item->stateMask;
    return TRUE;
}

BOOL CListCtrl::SetItemText(int index, int subItem, const char* text) {
    ListHandle* list = List(m_hWnd);
    return list && list->SetCellText(index, subItem, text ? text : "") ? TRUE : FALSE;
}

CString CListCtrl::GetItemText(int index, int subItem) const {
    const ListHandle* list = List(m_hWnd);
    return list ? CString(list->ItemText(index, subItem)) : CString();
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    ListHandle* list = List(m_hWnd);
    return list && list->SetData(index, static_cast<LPARAM>(data)) ? TRUE : FALSE;
}

// A result of 0 can mean that the handle is not a list or that the row's data really is 0.
DWORD_PTR CListCtrl::GetItemData(int index) const {
    const ListHandle* list = List(m_hWnd);
    return list ? static_cast<DWORD_PTR>(list->Data(index)) : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    ListHandle* list = List(m_hWnd);
    return list && list->SetState(index, state, mask) ? TRUE : FALSE;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
    const ListHandle* list = List(m_hWnd);
    return list ? list->State(index) & mask : 0;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    const ListHandle* list = List(m_hWnd);
    return list ? list->NextRow(start, flags) : -1;
}

// Replaces the whole style rather than merging bits, and returns the one held before; to add a
// bit, pass the current style together with it.
DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    ListHandle* list = List(m_hWnd);
    return list ? std::exchange(list->extendedStyle, style) : 0;
}

DWORD CListCtrl::GetExtendedStyle() const {
    const ListHandle* list = List(m_hWnd);
    return list ? list->extendedStyle : 0;
}

// The check state is a one-based state image index in bits 12 to 15: 0x1000 is unchecked, 0x2000
// is checked. A state with no image set, and a handle that is no list, both count as unchecked.
BOOL CListCtrl::GetCheck(int index) const {
    return (GetItemState(index, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) ? TRUE : FALSE;
}

// The mask limits the change to the state image bits, so selection and focus stay as they were.
BOOL CListCtrl::SetCheck(int index, BOOL check) {
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::InsertColumn(int index, const char* heading, int format, int width) {
    ListHandle* list = List(m_hWnd);
    if (!list || index < 0)
        return -1;
    // An index past the end is pulled back to append: with two columns, index 9 becomes 2, and 2
    // is returned. Negative indexes were refused above.
    const auto at = static_cast<std::size_t>(std::min<int>(index, static_cast<int>(list->columns.size())));
    list->titles.insert(list->titles.begin() + static_cast<std::ptrdiff_t>(at), heading ? heading : "");
    LVCOLUMN column;
    column.fmt = format;
    column.cx = width < 0 ? 0 : width;
    list->columns.insert(list->columns.begin() + static_cast<std::ptrdiff_t>(at), column);
    // The cell texts of the existing rows shift along with the columns; without this, texts at and
    // after the new column would stand under the wrong heading.
    list->InsertColumnTexts(static_cast<int>(at));
    return static_cast<int>(at);
}

// Fills just the fields whose mask bits the caller has set and leaves the others untouched. The
// heading pointer refers to the list's own string and may go stale when a column is inserted.
BOOL CListCtrl::GetColumn(int index, LVCOLUMN* column) const {
    const ListHandle* list = List(m_hWnd);
    if (!list || !column || index < 0 || index >= static_cast<int>(list->columns.size()))
        return FALSE;
    const auto at = static_cast<std::size_t>(index);
    if (column->mask & LVCF_FMT)
        column->fmt = list->columns[at].fmt;
    if (column->mask & LVCF_WIDTH)
        column->cx = list->columns[at].cx;
    if (column->mask & LVCF_TEXT)
        column->pszText = list->titles[at].c_str();
    return TRUE;
}

int CListCtrl::GetColumnWidth(int index) const {
    LVCOLUMN column;
    column.mask = LVCF_WIDTH;
    return GetColumn(index, &column) ? column.cx : 0;
}

// There is no header object here, so callers must be ready for null.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    return nullptr;
}

// The rectangle is not written, so its contents mean nothing after the call.
BOOL CListCtrl::GetItemRect(int, LPRECT, UINT) const {
    return FALSE;
}

// Nothing is drawn; the result only tells whether the handle is a list.
BOOL CListCtrl::RedrawItems(int, int) {
    return List(m_hWnd) ? TRUE : FALSE;
}

CEdit* CListCtrl::EditLabel(int) {
    return nullptr;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// WM_DRAWITEM ends here with TRUE and never reaches CWnd; a derived list's DrawItem gets the
// structure that lParam points to.
LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DRAWITEM)
        return CWnd::WindowProc(message, wParam, lParam);
    DrawItem(MessageParamAs<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

POINT ContextMenuPoint(LPARAM lParam) {
    if (lParam == -1)
        return {-1, -1};
    const auto bits = static_cast<std::uintptr_t>(lParam);
    // The casts to short keep the sign, since a screen left of or above the main one has negative
    // coordinates: 0x0064FFF6 gives x = -10 and y = 100.
    return {static_cast<short>(LOWORD(bits)), static_cast<short>(HIWORD(bits))};
}

BOOL CPopupMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
    m_items.push_back({flags, static_cast<UINT>(id), text ? text : ""});
    return TRUE;
}

// Separators are passed over so that their ID cannot match a command's. The first item with the ID
// wins and only its grayed bit is returned; an unknown ID gives 0xFFFFFFFF, which must be ruled
// out before testing MF_GRAYED.
UINT CPopupMenu::GetMenuState(UINT id) const {
    for (const Item& item : m_items) {
        if (!(item.flags & MF_SEPARATOR) && item.id == id)
            return item.flags & MF_GRAYED;
    }
    return 0xFFFFFFFF;
}

int CPopupMenu::GetMenuItemCount() const {
    return static_cast<int>(m_items.size());
}

// FALSE tells the caller that no menu was shown, and no command follows.
BOOL CPopupMenu::TrackPopupMenu(UINT, int, int, CWnd*) const {
    return FALSE;
}
