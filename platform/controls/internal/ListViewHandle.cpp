/*
 * Implements the Qt side of a list view's handle: geometry, scroll position and painting. Areas to
 * repaint collect in m_pending while the viewport is asked for an update; UpdateNow then sends
 * WM_PAINT, and PaintRows draws the touched rows into the image m_surface, which the widget copies
 * to the screen. BeginPaint takes the whole pending state at once, so requests made during
 * painting wait for the next round. View() can be null, and the size and scroll getters then
 * answer with fallback values.
 */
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
    // A region of several rectangles counts as not covering, even if it does; that costs only a
    // repeated request.
    return region.rectCount() == 1 && region.boundingRect().contains(rect);
}

// The header: a child window with control ID 0, as the classic list view has.
struct HeaderHandle final : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CHeaderCtrl>(); }
};

} // namespace

ListViewHandle::ListViewHandle(QWidget* parentWidget, const ControlTemplate& control) {
    // The id and style are set before the widget is created, because its constructor reads
    // list.style to choose the frame.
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
    // The fields are filled in first, since RegisterHandle takes over the pointer.
    child->widget = childWidget;
    child->id = childId;
    child->style = childStyle;
    child->parent = this;
    return RegisterHandle(std::move(child));
}

RECT ListViewHandle::ClientRect() const {
    const QRect area = ClientArea();
    // QRect's right() and bottom() are the last pixels inside, RECT's the first ones outside: an
    // area 100 pixels wide from 0 has right() 99 and becomes right 100.
    return {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}

void ListViewHandle::Invalidate(const RECT* rect, bool erase) {
    Invalidate(rect != nullptr ? ToQRect(*rect) : ClientArea(), erase);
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
        // An open label edit is cancelled while its row still exists; only then do the rows go.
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
    // Only the region is handed out. The record of which rows changed nothing but their state is
    // dropped with the rest of the pending data, and the erasing is already done.
    return BeginPaint().region;
}

// ---- Columns

void ListViewHandle::ColumnsChanged() {
    if (ListViewWidget* view = View()) {
        view->SyncHeader();
        view->UpdateScrollRanges();
    }
}

void ListViewHandle::RowsInserted(int row) {
    if (ListViewWidget* view = View())
        view->RowsInserted(row);
}

void ListViewHandle::RowsDeleted(int row) {
    if (ListViewWidget* view = View())
        view->RowsDeleted(row);
}

int ListViewHandle::HeadingWidth(const std::string& title) const {
    constexpr int kHeadingMargin = 12;
    const ListViewWidget* view = View();
    return view != nullptr ? view->fontMetrics().horizontalAdvance(DecodeText(title)) + kHeadingMargin : -1;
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
    // The fallback is 1, not 0, so the result can be used as a divisor.
    return View() != nullptr ? View()->RowHeight() : 1;
}

int ListViewHandle::TopRow() const {
    // The vertical scroll bar's value is the index of the top row; the scroll position is kept
    // nowhere else in the handle.
    return View() != nullptr ? View()->verticalScrollBar()->value() : 0;
}

int ListViewHandle::ScrollX() const {
    return View() != nullptr ? View()->horizontalScrollBar()->value() : 0;
}

bool ListViewHandle::RowBounds(int row, QRect& bounds) const {
    RECT rect;
    if (!RowRect(row, rect))
        return false;
    bounds = ToQRect(rect);
    return true;
}

// The scroll bar clamps the row to its range, so the range must be up to date before this is
// called. A changed value leads to scrollContentsBy, which ends a label edit and invalidates the
// list.
void ListViewHandle::SetTopRow(int row) {
    if (ListViewWidget* view = View())
        view->verticalScrollBar()->setValue(row);
}

// ---- Painting

void ListViewHandle::Invalidate(const QRect& rect, bool erase) {
    const QRect area = rect.intersected(ClientArea());
    // ClientArea() is empty without a widget, so getting past this test also proves that View()
    // can be used below.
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
    // The area is kept out of whole and erase: that is how PaintRows recognizes a row that changed
    // only its state. The action bits add up, so a row both selected and focused before the next
    // paint is asked with both.
    m_pending.region += area;
    m_pending.stateRows[row] |= action;
    View()->viewport()->update(area);
}

void ListViewHandle::UpdateNow() {
    const ListViewWidget* view = View();
    // A hidden list keeps its pending region until a call finds it visible.
    if (view == nullptr || !view->isVisible() || m_pending.region.isEmpty())
        return;
    DispatchToWindow(this, WM_PAINT, 0, 0);
}

void ListViewHandle::ResizeSurface(QSize size) {
    if (size == m_surface.size())
        return;
    // Painting on the old image must end before the image is replaced. The new one is at least 1
    // by 1 pixels, since an empty QImage cannot be painted on, and holds only the background, so
    // all rows are invalidated.
    EndSurfacePainting();
    QImage surface(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(ColorFromRef(GetSysColor(COLOR_WINDOW)));
    m_surface = std::move(surface);
    InvalidateAll();
}

ListViewHandle::Pending ListViewHandle::BeginPaint() {
    // Resizing comes before the exchange, because it may invalidate everything and that has to be
    // part of what is taken.
    if (ListViewWidget* view = View())
        ResizeSurface(view->viewport()->size());
    Pending pending = std::exchange(m_pending, {});
    // Areas collected while the client area was larger are cut to its present size.
    pending.region &= ClientArea();
    pending.erase &= pending.region;
    if (!pending.erase.isEmpty()) {
        EndSurfacePainting();
        QPainter painter(&m_surface);
        painter.setClipRegion(pending.erase);
        painter.fillRect(m_surface.rect(), ColorFromRef(GetSysColor(COLOR_WINDOW)));
        // The fill changed only the image; this makes the viewport copy the erased part to the
        // screen.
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
    // Ends at the first row without bounds or the first one starting below the client area.
    for (int row = TopRow(); RowBounds(row, bounds) && bounds.top() <= client.bottom(); ++row) {
        // The stripe spans the full client width, so damage beside the columns also repaints the
        // row.
        const QRect stripe(client.left(), bounds.top(), client.width(), bounds.height());
        if (!region.intersects(stripe))
            continue;
        const RECT rect{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
        if (!ownerDraw) {
            PaintRowPlainly(dc, row, rect, focus);
            continue;
        }
        const auto stateRow = pending.stateRows.find(row);
        // If row 3 was only selected, it is in stateRows and whole misses its stripe, so the owner
        // gets the stored action. If InvalidateAll came as well, whole meets the stripe and the
        // owner gets ODA_DRAWENTIRE.
        const bool onlyState = stateRow != pending.stateRows.end() && !pending.whole.intersects(stripe);
        const LRESULT drawn = AskOwnerToDraw(dc, row, rect, onlyState ? stateRow->second : ODA_DRAWENTIRE, focus);
        // The handler may have deleted rows.
        if (row >= RowCount())
            break;
        if (drawn == 0) // nobody draws the rows: the list does
            PaintRowPlainly(dc, row, rect, focus);
    }
}

// A white box in a grey frame, ticked in the window text colour when checked.
void ListViewHandle::PaintCheckBox(DeviceContextHandle& dc, int row, bool checked) {
    const QRect box = ToQRect(CheckBoxRect(row));
    if (box.isEmpty())
        return;
    dc.Fill(box, GetSysColor(COLOR_WINDOW));
    CPen frame(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    CPen tick(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    // The two pens are local, so the caller's pen has to be put back before they are destroyed.
    CPen* const before = dc.pen;
    dc.pen = &frame;
    dc.Outline(box);
    if (checked) {
        dc.pen = &tick;
        // Three pixels thick: a short stroke down to the right, then a long one up.
        const QPoint low(box.left() + 5, box.bottom() - 3);
        // Each pass lies one pixel lower: the left end runs from top + 5 to top + 7, the corner
        // from low - 2 to low.
        for (int offset = 0; offset < 3; ++offset) {
            int phase = 0;
            dc.PenLine(QPoint(box.left() + 3, box.top() + 5 + offset), low + QPoint(0, offset - 2), phase);
            dc.PenLine(low + QPoint(0, offset - 2), QPoint(box.right() - 2, box.top() + 3 + offset), phase);
        }
    }
    dc.pen = before;
}
