// The list view's handle, what every system shares: columns, rows as the classic messages give
// and ask for them, check boxes, the row geometry, which rows to repaint and how an owner draws
// them, the notifications (LVN_ITEMCHANGED, LVN_DELETEITEM, label editing). The window, its
// scrolling, its painting and the label editor's window are each toolkit's
// (ListViewHandle.cpp, ListViewEdit.cpp).

#include <internal/ListViewHandle.h>
#include <internal/Surface.h>

#include <algorithm>
#include <utility>

namespace {

// Short labels still get room to type.
constexpr int kMinimumEditorChars = 8;

bool Contains(const RECT& rect, POINT at) {
    return at.x >= rect.left && at.x < rect.right && at.y >= rect.top && at.y < rect.bottom;
}

} // namespace

std::unique_ptr<CWnd> ListViewHandle::CreateWrapper() const {
    return std::make_unique<CListCtrl>();
}

void ListViewHandle::Update() {
    UpdateNow();
}

int ListViewHandle::ScrollPos(int bar) const {
    return bar == SB_HORZ ? ScrollX() : TopRow();
}

// ---- Columns

const ListColumn* ListViewHandle::Column(int index) const {
    return index >= 0 && index < ColumnCount() ? &m_columns[static_cast<std::size_t>(index)] : nullptr;
}

int ListViewHandle::InsertColumn(int index, const ListColumn& column) {
    if (index < 0)
        return -1;
    index = std::min(index, ColumnCount());
    m_columns.insert(m_columns.begin() + index, column);
    // Sub-items keep their columns: a new column gets empty texts in every row.
    InsertColumnTexts(index);
    ColumnsChanged();
    InvalidateAll();
    return index;
}

void ListViewHandle::SetColumnWidth(int index, int width) {
    if (!Column(index) || m_columns[static_cast<std::size_t>(index)].width == width)
        return;
    m_columns[static_cast<std::size_t>(index)].width = width;
    ColumnsChanged();
    InvalidateAll();
}

int ListViewHandle::ContentWidth() const {
    int width = 0;
    for (const ListColumn& column : m_columns)
        width += column.width;
    return width;
}

// ---- Rows

int ListViewHandle::InsertRow(const LVITEM& item) {
    if (item.iSubItem != 0 || item.iItem < 0)
        return -1;
    const char* label = (item.mask & LVIF_TEXT) && item.pszText != nullptr ? item.pszText : "";
    const int index = AddRow(item.iItem, label, (item.mask & LVIF_PARAM) ? item.lParam : 0);
    if (m_editRow >= index)
        ++m_editRow;
    RowsInserted(index);
    InvalidateFrom(index);
    m_inserting = true;
    // A row of a list with check boxes starts with an empty one.
    if (HasCheckBoxes())
        SetState(index, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    if (item.mask & LVIF_STATE)
        SetState(index, item.state, item.stateMask);
    m_inserting = false;
    return index;
}

bool ListViewHandle::DeleteRow(int row) {
    if (row < 0 || row >= RowCount())
        return false;
    if (m_editRow == row)
        EndLabelEdit(false);

    NMLISTVIEW info;
    info.hdr = {this, static_cast<UINT_PTR>(id), LVN_DELETEITEM};
    info.iItem = row;
    info.lParam = Data(row);
    NotifyParent(this, &info.hdr);

    // The parent may have deleted rows meanwhile.
    if (row >= RowCount())
        return false;
    InvalidateFrom(row);
    RemoveRow(row);
    if (m_editRow > row)
        --m_editRow;
    RowsDeleted(row);
    return true;
}

void ListViewHandle::DeleteAllRows() {
    while (RowCount() > 0)
        DeleteRow(RowCount() - 1);
}

bool ListViewHandle::SetRow(const LVITEM& item) {
    if (item.iItem < 0 || item.iItem >= RowCount() || item.iSubItem < 0)
        return false;
    // Sub-item 0 is the label, which every row has; other sub-items need their column.
    if (item.iSubItem > 0 && item.iSubItem >= ColumnCount())
        return false;
    if ((item.mask & LVIF_TEXT) && !SetItemText(item.iItem, item.iSubItem, item.pszText))
        return false;
    // State and item data belong to the row, whatever sub-item the request names.
    if (item.iSubItem == 0 && (item.mask & LVIF_PARAM))
        SetData(item.iItem, item.lParam);
    if (item.iSubItem == 0 && (item.mask & LVIF_STATE))
        SetState(item.iItem, item.state, item.stateMask);
    return true;
}

bool ListViewHandle::GetRow(LVITEM& item) const {
    if (item.iItem < 0 || item.iItem >= RowCount() || item.iSubItem < 0)
        return false;
    if (item.iSubItem > 0 && item.iSubItem >= ColumnCount())
        return false;
    if (item.mask & LVIF_TEXT)
        item.pszText = ItemText(item.iItem, item.iSubItem).c_str();
    if (item.mask & LVIF_PARAM)
        item.lParam = Data(item.iItem);
    if (item.mask & LVIF_STATE)
        item.state = State(item.iItem) & item.stateMask;
    return true;
}

bool ListViewHandle::SetItemText(int row, int subItem, const char* text) {
    if (subItem > 0 && subItem >= ColumnCount())
        return false;
    return SetCellText(row, subItem, text != nullptr ? text : "");
}

// The same text again leaves the row on screen as it is: the model tells only of changes. A
// changed cell repaints its column's part of the row; the row is drawn whole under that clip,
// so an owner's cells must each draw from their own text (the colour list's do).
void ListViewHandle::CellTextChanged(int row, int subItem) {
    RECT bounds;
    if (!RowRect(row, bounds))
        return;
    if (subItem < ColumnCount()) {
        int left = -ScrollX();
        for (int column = 0; column < subItem; ++column)
            left += m_columns[static_cast<std::size_t>(column)].width;
        const int right = left + m_columns[static_cast<std::size_t>(subItem)].width;
        bounds.left = std::max(static_cast<int>(bounds.left), left);
        bounds.right = std::min(static_cast<int>(bounds.right), right);
        if (bounds.left >= bounds.right)
            return;
    }
    Invalidate(&bounds, true);
}

void ListViewHandle::StateChanged(int row, UINT changed) {
    if (changed & LVIS_SELECTED)
        InvalidateRowState(row, ODA_SELECT);
    if (changed & LVIS_FOCUSED)
        InvalidateRowState(row, ODA_FOCUS);
    if (changed & ~(LVIS_SELECTED | LVIS_FOCUSED))
        RedrawRows(row, row);
    if (m_inserting)
        return;
    NMLISTVIEW info;
    info.hdr = {this, static_cast<UINT_PTR>(id), LVN_ITEMCHANGED};
    info.iItem = row;
    info.uNewState = State(row);
    info.uOldState = info.uNewState ^ changed;
    info.uChanged = LVIF_STATE;
    info.lParam = Data(row);
    NotifyParent(this, &info.hdr);
}

DWORD ListViewHandle::SetExtendedStyle(DWORD extended) {
    const DWORD before = std::exchange(m_extendedStyle, extended);
    // Rows that had no check box get an empty one.
    if (HasCheckBoxes() && !(before & LVS_EX_CHECKBOXES)) {
        for (int row = 0; row < RowCount(); ++row)
            if ((State(row) & LVIS_STATEIMAGEMASK) == 0)
                SetState(row, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    }
    if (before != extended)
        InvalidateAll();
    return before;
}

void ListViewHandle::ToggleCheck(int row) {
    if (HasCheckBoxes() && row >= 0 && row < RowCount())
        SetState(row, INDEXTOSTATEIMAGEMASK(Checked(row) ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// ---- Geometry

int ListViewHandle::VisibleRows() const {
    const RECT client = ClientRect();
    return std::max(1, (client.bottom - client.top - HeaderHeight()) / RowHeight());
}

bool ListViewHandle::RowRect(int row, RECT& bounds) const {
    if (row < 0 || row >= RowCount())
        return false;
    const int top = HeaderHeight() + (row - TopRow()) * RowHeight();
    bounds = {-ScrollX(), top, -ScrollX() + ContentWidth(), top + RowHeight()};
    return true;
}

// The classic 13-pixel box, centred in the row's height at the start of the first column.
RECT ListViewHandle::CheckBoxRect(int row) const {
    RECT bounds;
    if (!HasCheckBoxes() || !RowRect(row, bounds))
        return {};
    const int size = std::min(13, RowHeight());
    const int top = bounds.top + (RowHeight() - size) / 2;
    return {bounds.left + 3, top, bounds.left + 3 + size, top + size};
}

int ListViewHandle::RowAt(POINT at) const {
    if (at.y < HeaderHeight())
        return -1;
    const int row = TopRow() + (at.y - HeaderHeight()) / RowHeight();
    RECT bounds;
    return RowRect(row, bounds) && Contains(bounds, at) ? row : -1;
}

bool ListViewHandle::OnCheckBox(int row, POINT at) const {
    return row >= 0 && Contains(CheckBoxRect(row), at);
}

int ListViewHandle::ColumnAt(int x) const {
    int right = -ScrollX();
    for (int column = 0; column < ColumnCount(); ++column) {
        right += m_columns[static_cast<std::size_t>(column)].width;
        if (x < right)
            return column;
    }
    return -1;
}

void ListViewHandle::EnsureVisible(int row) {
    if (!HasWindow() || row < 0 || row >= RowCount())
        return;
    if (row < TopRow())
        SetTopRow(row);
    else if (row >= TopRow() + VisibleRows())
        SetTopRow(row - VisibleRows() + 1);
}

// ---- What to repaint

void ListViewHandle::InvalidateFrom(int row) {
    const RECT client = ClientRect();
    const RECT below{client.left, HeaderHeight() + (row - TopRow()) * RowHeight(), client.right, client.bottom};
    Invalidate(&below, true);
}

void ListViewHandle::RedrawRows(int first, int last) {
    RECT bounds;
    for (int row = std::max(first, 0); row <= last && row < RowCount(); ++row) {
        if (RowRect(row, bounds))
            Invalidate(&bounds, true);
    }
}

// The focused row, and the selected rows, look different with and without the focus.
void ListViewHandle::InvalidateFocusLook() {
    const int focused = NextRow(-1, LVNI_FOCUSED);
    if (focused >= 0)
        InvalidateRowState(focused, ODA_FOCUS);
    for (int row = NextRow(-1, LVNI_SELECTED); row >= 0; row = NextRow(row, LVNI_SELECTED))
        InvalidateRowState(row, ODA_SELECT);
}

// ---- Painting

LRESULT ListViewHandle::AskOwnerToDraw(DeviceContextHandle& dc, int row, const RECT& bounds, UINT action, bool focus) {
    const UINT state = State(row);
    DRAWITEMSTRUCT request;
    request.CtlID = static_cast<UINT>(id);
    request.itemID = static_cast<UINT>(row);
    request.itemAction = action;
    request.itemState =
        ((state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focus ? ODS_FOCUS : 0);
    request.hwndItem = this;
    request.hDC = &dc;
    request.rcItem = bounds;
    request.itemData = static_cast<DWORD_PTR>(Data(row));
    // Straight to the object's WindowProc, not DispatchToWindow: a failing handler ends
    // the whole WM_PAINT, reported once, rather than every row.
    CWnd* owner = CWnd::FromHandle(this);
    return owner->WindowProc(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&request));
}

// Rows of a list that does not draw them itself: the texts on the window colour, or on
// the highlight colour when selected.
void ListViewHandle::PaintRowPlainly(DeviceContextHandle& dc, int row, const RECT& bounds, bool focus) {
    CDC& cdc = *CDC::FromHandle(&dc);
    const UINT state = State(row);
    const bool selected =
        (state & LVIS_DROPHILITED) || ((state & LVIS_SELECTED) && (focus || (style & LVS_SHOWSELALWAYS)));
    const COLORREF fill = !selected ? GetSysColor(COLOR_WINDOW)
                          : focus   ? GetSysColor(COLOR_HIGHLIGHT)
                                    : GetSysColor(COLOR_INACTIVECAPTION);
    cdc.FillSolidRect(&bounds, fill);
    cdc.SetTextColor(GetSysColor(selected && focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int left = bounds.left;
    for (int column = 0; column < ColumnCount(); ++column) {
        const int width = m_columns[static_cast<std::size_t>(column)].width;
        // The check box stands before the label, inside the first column.
        const int indent = column == 0 && HasCheckBoxes() ? CheckBoxRect(row).right - left : 0;
        RECT cell{left + 2 + indent, bounds.top, left + 2 + indent + std::max(width - 4 - indent, 0), bounds.bottom};
        cdc.DrawText(CString(ItemText(row, column)), &cell, DT_VCENTER | DT_SINGLELINE);
        left += width;
    }
    if (HasCheckBoxes())
        PaintCheckBox(dc, row, Checked(row));
    if ((state & LVIS_FOCUSED) && focus)
        cdc.DrawFocusRect(&bounds);
}

// ---- Label editing

HWND ListViewHandle::BeginLabelEdit(int row) {
    EndLabelEdit(true);
    if (!HasWindow() || row < 0 || row >= RowCount())
        return nullptr;

    NMLVDISPINFO info;
    info.hdr = {this, static_cast<UINT_PTR>(id), LVN_BEGINLABELEDIT};
    info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    info.item.iItem = row;
    info.item.pszText = ItemText(row, 0).c_str();
    info.item.lParam = Data(row);
    info.item.state = State(row);
    if (NotifyParent(this, &info.hdr) != 0 || row >= RowCount())
        return nullptr;

    EnsureVisible(row);
    RECT bounds;
    RowRect(row, bounds);
    const int labelWidth = ColumnCount() > 0 ? m_columns.front().width : bounds.right - bounds.left;
    const int minimumWidth = AverageCharWidth() * kMinimumEditorChars;
    return ShowEditor(row, {bounds.left, bounds.top, bounds.left + std::max(labelWidth, minimumWidth), bounds.bottom});
}

void ListViewHandle::EndLabelEdit(bool commit) {
    if (m_editRow < 0 || m_editor == nullptr || !HasWindow())
        return;
    const int row = std::exchange(m_editRow, -1);
    const std::string text = CloseEditor();

    NMLVDISPINFO info;
    info.hdr = {this, static_cast<UINT_PTR>(id), LVN_ENDLABELEDIT};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.pszText = commit ? text.c_str() : nullptr;
    // Without a handler the parent answers 0 and the label keeps its old text.
    if (NotifyParent(this, &info.hdr) != 0 && commit)
        SetItemText(row, 0, text.c_str());
}
