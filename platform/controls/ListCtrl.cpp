// CListCtrl and CHeaderCtrl over the list view handle. A control object that is not attached
// to a list answers like an empty list: no rows, no columns, every request refused.

#include "ListCtrl.h"

// Searched on the include path only, where the backend's own folder comes first.
#include <internal/ListViewHandle.h>

#include <typeinfo>

namespace {

// The list's painting asks this for every cell: an exact type test is much cheaper than a
// dynamic_cast, and sound as the list view's handle class is final.
ListViewHandle* List(HWND hWnd) {
    // The null test has to come first, since typeid on a dereferenced null pointer throws. Once
    // the types match exactly, the static_cast needs no further check.
    return hWnd != nullptr && typeid(*hWnd) == typeid(ListViewHandle) ? static_cast<ListViewHandle*>(hWnd) : nullptr;
}

} // namespace

int CHeaderCtrl::GetItemCount() const {
    // The columns are kept by the list, not by the header's own handle, so the count is asked of
    // the header's parent.
    const ListViewHandle* list = m_hWnd != nullptr ? List(m_hWnd->parent) : nullptr;
    return list != nullptr ? list->ColumnCount() : 0;
}

int CListCtrl::GetItemCount() const {
    const ListViewHandle* list = List(m_hWnd);
    return list != nullptr ? list->RowCount() : 0;
}

int CListCtrl::InsertItem(const LVITEM* item) {
    ListViewHandle* list = List(m_hWnd);
    // InsertRow also answers -1 for a negative iItem or a sub-item other than 0; otherwise the
    // result is the new row's index.
    return list != nullptr && item != nullptr ? list->InsertRow(*item) : -1;
}

int CListCtrl::InsertItem(int index, const char* label) {
    LVITEM item;
    // Only the text is flagged, so the row's item data starts as 0; iSubItem keeps its default 0,
    // which InsertRow requires.
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = label;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int index) {
    ListViewHandle* list = List(m_hWnd);
    // The parent hears LVN_DELETEITEM while the row still exists. If its handler deletes rows so
    // that this index is past the end, the answer is FALSE.
    return list != nullptr && list->DeleteRow(index);
}

BOOL CListCtrl::DeleteAllItems() {
    ListViewHandle* list = List(m_hWnd);
    if (list == nullptr)
        return FALSE;
    // Rows go from the last to the first, each with its own LVN_DELETEITEM.
    list->DeleteAllRows();
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
    ListViewHandle* list = List(m_hWnd);
    // The text is set first, and a refused text leaves item data and state untouched. Those two
    // are applied for sub-item 0 only.
    return list != nullptr && item != nullptr && list->SetRow(*item);
}

// The caller fills in mask, iItem, iSubItem and, for states, stateMask; only the fields named by
// mask are written.
BOOL CListCtrl::GetItem(LVITEM* item) const {
    const ListViewHandle* list = List(m_hWnd);
    return list != nullptr && item != nullptr && list->GetRow(*item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, const char* text) {
    ListViewHandle* list = List(m_hWnd);
    return list != nullptr && list->SetItemText(index, subItem, text);
}

CString CListCtrl::GetItemText(int index, int subItem) const {
    const ListViewHandle* list = List(m_hWnd);
    return list != nullptr ? CString(list->ItemText(index, subItem)) : CString();
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    ListViewHandle* list = List(m_hWnd);
    return list != nullptr && list->SetData(index, static_cast<LPARAM>(data));
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    const ListViewHandle* list = List(m_hWnd);
    return list != nullptr ? static_cast<DWORD_PTR>(list->Data(index)) : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    ListViewHandle* list = List(m_hWnd);
    return list != nullptr && list->SetState(index, state, mask);
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
    const ListViewHandle* list = List(m_hWnd);
    // A ticked, selected and focused row has state 0x2003; with the mask LVIS_SELECTED the answer
    // is 0x0002.
    return list != nullptr ? list->State(index) & mask : 0;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    const ListViewHandle* list = List(m_hWnd);
    // A start of -1 searches from the first row. Passing each result back as the next start walks
    // through the matches until -1 ends the loop.
    return list != nullptr ? list->NextRow(start, flags) : -1;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    ListViewHandle* list = List(m_hWnd);
    // The new style replaces the old one whole, so a caller adding a flag must combine it with
    // GetExtendedStyle. Turning check boxes on gives an empty box to rows without a state image.
    return list != nullptr ? list->SetExtendedStyle(style) : 0;
}

DWORD CListCtrl::GetExtendedStyle() const {
    const ListViewHandle* list = List(m_hWnd);
    return list != nullptr ? list->ExtendedStyle() : 0;
}

BOOL CListCtrl::GetCheck(int index) const {
    const ListViewHandle* list = List(m_hWnd);
    return list != nullptr && list->Checked(index);
}

BOOL CListCtrl::SetCheck(int index, BOOL check) {
    ListViewHandle* list = List(m_hWnd);
    // Ticked is 2 << 12 = 0x2000 and empty is 1 << 12 = 0x1000; the mask 0xF000 keeps the change
    // away from the selection and focus bits.
    return list != nullptr && list->SetState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::InsertColumn(int index, const char* heading, int format, int width) {
    ListViewHandle* list = List(m_hWnd);
    if (list == nullptr)
        return -1;
    ListColumn column;
    column.title = heading != nullptr ? heading : "";
    column.format = format;
    column.width = width;
    // A negative width asks for one that fits the heading, so the title must be set before this.
    // If measuring gives a negative result, the width stays as passed.
    if (const int fitted = width < 0 ? list->HeadingWidth(column.title) : -1; fitted >= 0)
        column.width = fitted;
    // An index past the end is clamped: 10 in a list of two columns inserts at 2 and returns 2. A
    // negative index gives -1.
    return list->InsertColumn(index, column);
}

BOOL CListCtrl::GetColumn(int index, LVCOLUMN* column) const {
    const ListViewHandle* list = List(m_hWnd);
    const ListColumn* data = list != nullptr ? list->Column(index) : nullptr;
    if (data == nullptr || column == nullptr)
        return FALSE;
    if (column->mask & LVCF_FMT)
        column->fmt = data->format;
    if (column->mask & LVCF_WIDTH)
        column->cx = data->width;
    if (column->mask & LVCF_TEXT)
        column->pszText = data->title.c_str();
    return TRUE;
}

int CListCtrl::GetColumnWidth(int index) const {
    const ListViewHandle* list = List(m_hWnd);
    const ListColumn* data = list != nullptr ? list->Column(index) : nullptr;
    return data != nullptr ? data->width : 0;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    const ListViewHandle* list = List(m_hWnd);
    return list != nullptr ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(list->Header())) : nullptr;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
    const ListViewHandle* list = List(m_hWnd);
    // The rectangle follows the scrolling: with a header of 20, rows of 16 and row 5 on top, row 7
    // starts at 20 + 2 * 16 = 52. Codes other than LVIR_BOUNDS are refused.
    return list != nullptr && rect != nullptr && code == LVIR_BOUNDS && list->RowRect(index, *rect);
}

BOOL CListCtrl::RedrawItems(int first, int last) {
    ListViewHandle* list = List(m_hWnd);
    if (list == nullptr)
        return FALSE;
    // Rows outside the list are skipped, so a range that reaches too far still gives TRUE.
    list->RedrawRows(first, last);
    return TRUE;
}

CEdit* CListCtrl::EditLabel(int index) {
    ListViewHandle* list = List(m_hWnd);
    // An edit already open is committed first. Null comes back for a bad index or when the parent
    // answers LVN_BEGINLABELEDIT with non-zero.
    HWND editor = list != nullptr ? list->BeginLabelEdit(index) : nullptr;
    return editor != nullptr ? static_cast<CEdit*>(CWnd::FromHandle(editor)) : nullptr;
}

// A list whose rows its control object draws overrides this; the base draws nothing.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT /*drawItem*/) {}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DRAWITEM)
        return CWnd::WindowProc(message, wParam, lParam);
    // The structure lives on the stack of AskOwnerToDraw, which calls this directly, so DrawItem
    // must not keep the pointer after it returns.
    DrawItem(MessageParamAs<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
