#include "ListViewHandle.h"

#include "ResourceTable.h"
#include "internal/ListViewWidget.h"
#include "internal/TextCodec.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Whether the region holds the whole rectangle; checked only for a region of one rectangle,
// which is what a row's many invalidations add up to. (QRegion::contains tells overlap.)
bool Covers(const QRegion& region, const QRect& rect) {
    return region.rectCount() == 1 && region.boundingRect().contains(rect);
}

// The header: a child window with control ID 0, as the classic list view has.
struct HeaderHandle final : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CHeaderCtrl>(); }
};

} // namespace

ListViewHandle::ListViewHandle(QWidget* parentWidget, const ControlTemplate& control) {
    id = control.id;
    style = control.style;
    auto* view = new ListViewWidget(*this, parentWidget);
    widget = view;
    m_header = AddChild(std::make_unique<HeaderHandle>(), view->HeaderView(), 0, WS_CHILD | WS_VISIBLE);
}

ListViewHandle::~ListViewHandle() {
    // The widget calls back into this object; it must not outlive it.
    delete widget.data();
}

ListViewWidget* ListViewHandle::View() const {
    return static_cast<ListViewWidget*>(widget.data());
}

HWND ListViewHandle::AddChild(std::unique_ptr<WindowHandle> child, QWidget* childWidget, int childId,
                              DWORD childStyle) {
    child->widget = childWidget;
    child->id = childId;
    child->style = childStyle;
    child->parent = this;
    return RegisterHandle(std::move(child));
}

std::unique_ptr<CWnd> ListViewHandle::CreateWrapper() const {
    return std::make_unique<CListCtrl>();
}

RECT ListViewHandle::ClientRect() const {
    const QRect area = ClientArea();
    return {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}

void ListViewHandle::Invalidate(const RECT* rect, bool erase) {
    Invalidate(rect != nullptr ? ToQRect(*rect) : ClientArea(), erase);
}

void ListViewHandle::Update() {
    UpdateNow();
}

int ListViewHandle::ScrollPos(int bar) const {
    return bar == SB_HORZ ? ScrollX() : TopRow();
}

LRESULT ListViewHandle::ClassProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintRows();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateFocusLook();
        return 0;
    case WM_SIZE:
        if (ListViewWidget* view = View())
            view->UpdateScrollRanges();
        return 0;
    case WM_DESTROY:
        EndLabelEdit(false);
        DeleteAllRows();
        return 0;
    default:
        return WindowHandle::ClassProc(message, wParam, lParam);
    }
}

QWidget* ListViewHandle::SurfaceWidget() const {
    ListViewWidget* view = View();
    return view != nullptr ? view->viewport() : nullptr;
}

QRegion ListViewHandle::TakeUpdateRegion() {
    return BeginPaint().region;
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
    if (ListViewWidget* view = View()) {
        view->SyncHeader();
        view->UpdateScrollRanges();
    }
    InvalidateAll();
    return index;
}

void ListViewHandle::SetColumnWidth(int index, int width) {
    if (!Column(index) || m_columns[static_cast<std::size_t>(index)].width == width)
        return;
    m_columns[static_cast<std::size_t>(index)].width = width;
    if (ListViewWidget* view = View()) {
        view->SyncHeader();
        view->UpdateScrollRanges();
    }
    InvalidateAll();
}

int ListViewHandle::ContentWidth() const {
    int width = 0;
    for (const ListColumn& column : m_columns)
        width += column.width;
    return width;
}

int ListViewHandle::HeadingWidth(const std::string& title) const {
    constexpr int kHeadingMargin = 12;
    const ListViewWidget* view = View();
    return view != nullptr ? view->fontMetrics().horizontalAdvance(DecodeText(title)) + kHeadingMargin : -1;
}

// ---- Rows

int ListViewHandle::InsertRow(const LVITEM& item) {
    if (item.iSubItem != 0 || item.iItem < 0)
        return -1;
    const char* label = (item.mask & LVIF_TEXT) && item.pszText != nullptr ? item.pszText : "";
    const int index = AddRow(item.iItem, label, (item.mask & LVIF_PARAM) ? item.lParam : 0);
    if (m_editRow >= index)
        ++m_editRow;
    if (ListViewWidget* view = View())
        view->RowsInserted(index);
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
    if (ListViewWidget* view = View())
        view->RowsDeleted(row);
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

// The same text again leaves the row on screen as it is: the model tells only of changes.
void ListViewHandle::TextChanged(int row) {
    RedrawRows(row, row);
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

QRect ListViewHandle::ClientArea() const {
    const ListViewWidget* view = View();
    return view != nullptr ? view->viewport()->rect() : QRect();
}

int ListViewHandle::HeaderHeight() const {
    return View() != nullptr ? View()->HeaderHeight() : 0;
}

int ListViewHandle::RowHeight() const {
    return View() != nullptr ? View()->RowHeight() : 1;
}

int ListViewHandle::TopRow() const {
    return View() != nullptr ? View()->verticalScrollBar()->value() : 0;
}

int ListViewHandle::ScrollX() const {
    return View() != nullptr ? View()->horizontalScrollBar()->value() : 0;
}

int ListViewHandle::VisibleRows() const {
    return std::max(1, (ClientArea().height() - HeaderHeight()) / RowHeight());
}

bool ListViewHandle::RowBounds(int row, QRect& bounds) const {
    if (row < 0 || row >= RowCount())
        return false;
    bounds = QRect(-ScrollX(), HeaderHeight() + (row - TopRow()) * RowHeight(), ContentWidth(), RowHeight());
    return true;
}

bool ListViewHandle::RowRect(int row, RECT& bounds) const {
    QRect rect;
    if (!RowBounds(row, rect))
        return false;
    bounds = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    return true;
}

// The classic 13-pixel box, centred in the row's height at the start of the first column.
QRect ListViewHandle::CheckBoxRect(int row) const {
    QRect bounds;
    if (!HasCheckBoxes() || !RowBounds(row, bounds))
        return {};
    const int size = std::min(13, bounds.height());
    return {bounds.left() + 3, bounds.top() + (bounds.height() - size) / 2, size, size};
}

int ListViewHandle::RowAt(QPoint at) const {
    if (at.y() < HeaderHeight())
        return -1;
    const int row = TopRow() + (at.y() - HeaderHeight()) / RowHeight();
    QRect bounds;
    return RowBounds(row, bounds) && bounds.contains(at) ? row : -1;
}

void ListViewHandle::EnsureVisible(int row) {
    ListViewWidget* view = View();
    if (view == nullptr || row < 0 || row >= RowCount())
        return;
    QScrollBar* bar = view->verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + VisibleRows())
        bar->setValue(row - VisibleRows() + 1);
}

// ---- Painting

void ListViewHandle::Invalidate(const QRect& rect, bool erase) {
    const QRect area = rect.intersected(ClientArea());
    if (area.isEmpty())
        return;
    // Rewriting the cells of a row asks for the same area many times over.
    if (Covers(m_pending.whole, area) && (!erase || Covers(m_pending.erase, area)))
        return;
    m_pending.region += area;
    m_pending.whole += area;
    if (erase)
        m_pending.erase += area;
    View()->viewport()->update(area);
}

void ListViewHandle::InvalidateRowState(int row, UINT action) {
    QRect bounds;
    if (!RowBounds(row, bounds))
        return;
    const QRect area = bounds.intersected(ClientArea());
    if (area.isEmpty())
        return;
    m_pending.region += area;
    m_pending.stateRows[row] |= action;
    View()->viewport()->update(area);
}

void ListViewHandle::InvalidateFrom(int row) {
    const QRect client = ClientArea();
    const int top = HeaderHeight() + (row - TopRow()) * RowHeight();
    Invalidate(QRect(client.left(), top, client.width(), client.bottom() - top + 1), true);
}

void ListViewHandle::RedrawRows(int first, int last) {
    QRect bounds;
    for (int row = std::max(first, 0); row <= last && row < RowCount(); ++row) {
        if (RowBounds(row, bounds))
            Invalidate(bounds, true);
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

void ListViewHandle::UpdateNow() {
    const ListViewWidget* view = View();
    if (view == nullptr || !view->isVisible() || m_pending.region.isEmpty())
        return;
    DispatchToWindow(this, WM_PAINT, 0, 0);
}

void ListViewHandle::ResizeSurface(QSize size) {
    if (size == m_surface.size())
        return;
    EndSurfacePainting();
    QImage surface(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(ColorFromRef(GetSysColor(COLOR_WINDOW)));
    m_surface = std::move(surface);
    InvalidateAll();
}

ListViewHandle::Pending ListViewHandle::BeginPaint() {
    if (ListViewWidget* view = View())
        ResizeSurface(view->viewport()->size());
    Pending pending = std::exchange(m_pending, {});
    pending.region &= ClientArea();
    pending.erase &= pending.region;
    if (!pending.erase.isEmpty()) {
        EndSurfacePainting();
        QPainter painter(&m_surface);
        painter.setClipRegion(pending.erase);
        painter.fillRect(m_surface.rect(), ColorFromRef(GetSysColor(COLOR_WINDOW)));
        View()->viewport()->update(pending.erase);
    }
    return pending;
}

void ListViewHandle::PaintRows() {
    ListViewWidget* view = View();
    if (view == nullptr)
        return;
    const Pending pending = BeginPaint();
    const QRegion& region = pending.region;
    if (region.isEmpty())
        return;

    const QRect client = ClientArea();
    DeviceContextHandle dc(m_surface, region, view->font(), view->viewport());
    const bool ownerDraw = (style & LVS_OWNERDRAWFIXED) != 0;
    const bool focus = view->hasFocus();
    QRect bounds;
    for (int row = TopRow(); RowBounds(row, bounds) && bounds.top() <= client.bottom(); ++row) {
        const QRect stripe(client.left(), bounds.top(), client.width(), bounds.height());
        if (!region.intersects(stripe))
            continue;
        if (!ownerDraw) {
            PaintRowPlainly(dc, row, bounds);
            continue;
        }
        const auto stateRow = pending.stateRows.find(row);
        const bool onlyState = stateRow != pending.stateRows.end() && !pending.whole.intersects(stripe);
        const UINT state = State(row);
        DRAWITEMSTRUCT request;
        request.CtlID = static_cast<UINT>(id);
        request.itemID = static_cast<UINT>(row);
        request.itemAction = onlyState ? stateRow->second : ODA_DRAWENTIRE;
        request.itemState =
            ((state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) && focus ? ODS_FOCUS : 0);
        request.hwndItem = this;
        request.hDC = &dc;
        request.rcItem = {bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
        request.itemData = static_cast<DWORD_PTR>(Data(row));
        // Straight to the object's WindowProc, not DispatchToWindow: a failing handler ends
        // the whole WM_PAINT, reported once, rather than every row.
        CWnd* owner = CWnd::FromHandle(this);
        const LRESULT drawn =
            owner->WindowProc(WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&request));
        // The handler may have deleted rows.
        if (row >= RowCount())
            break;
        if (drawn == 0) // nobody draws the rows: the list does
            PaintRowPlainly(dc, row, bounds);
    }
}

// Rows of a list that does not draw them itself: the texts on the window colour, or on
// the highlight colour when selected.
void ListViewHandle::PaintRowPlainly(DeviceContextHandle& dc, int row, const QRect& bounds) {
    const UINT state = State(row);
    const bool focus = View()->hasFocus();
    const bool selected =
        (state & LVIS_DROPHILITED) || ((state & LVIS_SELECTED) && (focus || (style & LVS_SHOWSELALWAYS)));
    const COLORREF fill = !selected ? GetSysColor(COLOR_WINDOW)
                          : focus   ? GetSysColor(COLOR_HIGHLIGHT)
                                    : GetSysColor(COLOR_INACTIVECAPTION);
    dc.Fill(bounds, fill);
    dc.bkColor = fill;
    dc.textColor = GetSysColor(selected && focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    int left = bounds.left();
    for (int column = 0; column < ColumnCount(); ++column) {
        const int width = m_columns[static_cast<std::size_t>(column)].width;
        // The check box stands before the label, inside the first column.
        const int indent = column == 0 && HasCheckBoxes() ? CheckBoxRect(row).right() + 1 - left : 0;
        const QRect cell(left + 2 + indent, bounds.top(), std::max(width - 4 - indent, 0), bounds.height());
        dc.Text(DecodeText(ItemText(row, column)), cell, DT_VCENTER | DT_SINGLELINE);
        left += width;
    }
    if (HasCheckBoxes())
        PaintCheckBox(dc, row, Checked(row));
    if ((state & LVIS_FOCUSED) && focus)
        dc.InvertDottedOutline(bounds);
}

// A white box in a grey frame, ticked in the window text colour when checked.
void ListViewHandle::PaintCheckBox(DeviceContextHandle& dc, int row, bool checked) {
    const QRect box = CheckBoxRect(row);
    if (box.isEmpty())
        return;
    dc.Fill(box, GetSysColor(COLOR_WINDOW));
    CPen frame(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    CPen tick(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CPen* const before = dc.pen;
    dc.pen = &frame;
    dc.Outline(box);
    if (checked) {
        dc.pen = &tick;
        // Three pixels thick: a short stroke down to the right, then a long one up.
        const QPoint low(box.left() + 5, box.bottom() - 3);
        for (int offset = 0; offset < 3; ++offset) {
            int phase = 0;
            dc.PenLine(QPoint(box.left() + 3, box.top() + 5 + offset), low + QPoint(0, offset - 2), phase);
            dc.PenLine(low + QPoint(0, offset - 2), QPoint(box.right() - 2, box.top() + 3 + offset), phase);
        }
    }
    dc.pen = before;
}
