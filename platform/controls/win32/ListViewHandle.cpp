/*
 * Joins the rows, columns and selection of a list to its native window. Changes do not draw at
 * once: they gather in m_pending, and a WM_PAINT sent through the window's own dispatch lets
 * PaintRows take that record and bring the image up to date, with the owner drawing the rows where
 * the style asks for it. Mouse, key, scroll and resize events arrive through the sink methods,
 * which change selection, scroll position or columns and then invalidate what changed. The scroll
 * positions live in the native window and are read back each time. Row changes reach the selection
 * before the scroll ranges are computed anew.
 */
#include "internal/ListViewHandle.h"

#include "ResourceTable.h"
#include "internal/ControlHandles.h"
#include "internal/Surface.h"
#include "internal/TextCodec.h"

#include <algorithm>
#include <utility>

namespace {

// Tests compare against both bits at once: a row counts as current only if it is focused and
// selected, not just one of the two.
constexpr UINT kFocusedAndSelected = LVIS_FOCUSED | LVIS_SELECTED;
// The editor's control ID, as a list view's own edit control has.
constexpr int kEditorId = 1;
// Past this many rectangles a pending region is kept as their bounds.
constexpr std::size_t kMostRects = 64;

// Right and bottom edges lie outside a rectangle, so two that merely touch, such as 0 to 10 and 10
// to 20, do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Equal rectangles contain each other, which lets PaintRegion::Add drop an exact repeat.
bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// For rectangles that do not meet, the result is inverted: 0 to 10 with 20 to 30 gives left 20,
// right 10. Test it with IsEmpty before use.
RECT Intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

std::vector<list_native::Box> Boxes(const PaintRegion& region) {
    std::vector<list_native::Box> boxes;
    for (const RECT& rect : region.Rects())
        boxes.push_back({rect.left, rect.top, rect.right, rect.bottom});
    return boxes;
}

// The header: a child window with control ID 0, as the classic list view has.
struct HeaderHandle final : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CHeaderCtrl>(); }
};

struct EditorHandle final : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CEdit>(); }
};

} // namespace

// ---- PaintRegion

void PaintRegion::Add(const RECT& rect) {
    // Empty rectangles are never stored, so a region with no entries is the same as nothing to
    // paint.
    if (IsEmpty(rect) || Covers(rect))
        return;
    // Entries that the new rectangle swallows are dropped, so no stored rectangle lies inside
    // another.
    std::erase_if(m_rects, [&](const RECT& held) { return Contains(rect, held); });
    m_rects.push_back(rect);
    // The 65th rectangle collapses the list into one bounding box. The region can grow by this but
    // never lose an area, so the price is extra painting, not a stale spot.
    if (m_rects.size() > kMostRects) {
        RECT bounds = m_rects.front();
        for (const RECT& held : m_rects)
            bounds = {std::min(bounds.left, held.left), std::min(bounds.top, held.top),
                      std::max(bounds.right, held.right), std::max(bounds.bottom, held.bottom)};
        m_rects = {bounds};
    }
}

bool PaintRegion::Intersects(const RECT& rect) const {
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const RECT& held) { return Overlap(held, rect); });
}

// Asks for one stored rectangle that holds all of rect; an area covered only by several together
// counts as not covered, which costs a repeated paint at worst.
bool PaintRegion::Covers(const RECT& rect) const {
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const RECT& held) { return Contains(held, rect); });
}

// Parts that fall outside bounds come out empty and are refused by Add, so the result may have no
// rectangles at all.
PaintRegion PaintRegion::Clipped(const RECT& bounds) const {
    PaintRegion clipped;
    for (const RECT& held : m_rects)
        clipped.Add(Intersection(held, bounds));
    return clipped;
}

// ---- The handle

std::unique_ptr<WindowHandle> MakeListHandle(void* dialogNative, const ControlTemplate& control, const RECT& pixels) {
    auto list = std::make_unique<ListViewHandle>(dialogNative, control, pixels);
    // The constructor has no return value to report a failed window with; a null native handle is
    // the sign, and the half-made object is dropped here.
    if (list->native == nullptr)
        return nullptr;
    return list;
}

ListViewHandle::ListViewHandle(void* parentNative, const ControlTemplate& control, const RECT& frame)
    : m_selection(*this) {
    id = control.id;
    style = control.style;
    native = list_native::Create(parentNative, control.id, {frame.left, frame.top, frame.right, frame.bottom},
                                 (control.style & WS_BORDER) != 0, (control.style & WS_VISIBLE) != 0);
    // Until this call the window has no sink, so messages sent while it was created do not reach a
    // partly built object. The header is made only afterwards, in MeasureFont, and NativeResized
    // checks for it.
    list_native::Attach(native, this);
    MeasureFont();
}

ListViewHandle::~ListViewHandle() {
    // The window calls back into this object; it must not outlive it.
    list_native::Destroy(native);
}

// The caller creates the native window first; this fills in the handle's fields and then gives up
// ownership to RegisterHandle. The returned HWND is for use, not for deletion.
HWND ListViewHandle::AddChild(std::unique_ptr<WindowHandle> child, void* childNative, int childId, DWORD childStyle) {
    child->native = childNative;
    child->id = childId;
    child->style = childStyle;
    child->parent = this;
    return RegisterHandle(std::move(child));
}

// A null rectangle means the whole client area.
void ListViewHandle::Invalidate(const RECT* rect, bool erase) {
    InvalidateArea(rect != nullptr ? *rect : ClientArea(), erase);
}

void* ListViewHandle::ImageContext() {
    return list_native::SurfaceDc(native);
}

void ListViewHandle::ImageDrawn() {
    list_native::ShowSurface(native);
}

LRESULT ListViewHandle::ClassProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintRows();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // An edit that was waiting for the double-click time must not open once the focus is
        // elsewhere.
        if (message == WM_KILLFOCUS)
            list_native::StopEditTimer(native);
        InvalidateFocusLook();
        return WindowHandle::ClassProc(message, wParam, lParam);
    case WM_SIZE:
        return 0; // NativeResized has done what a new size needs
    case WM_DESTROY:
        // The edit ends, without being committed, while its row still exists; then the rows go,
        // and the base class comes last.
        EndLabelEdit(false);
        DeleteAllRows();
        return WindowHandle::ClassProc(message, wParam, lParam);
    default:
        return WindowHandle::ClassProc(message, wParam, lParam);
    }
}

void ListViewHandle::MeasureFont() {
    m_fontHeight = list_native::Measure(native).height;
    // The header is created on the first call, made from the constructor; a later font change
    // finds it in place and only measures and synchronises.
    if (m_header == nullptr && native != nullptr)
        m_header = AddChild(std::make_unique<HeaderHandle>(), list_native::Header(native), 0, WS_CHILD | WS_VISIBLE);
    SyncHeader();
}

// ---- Columns

void ListViewHandle::ColumnsChanged() {
    SyncHeader();
    UpdateScrollRanges();
}

void ListViewHandle::RowsInserted(int row) {
    // The waiting edit remembers a row by index, which an insertion or deletion can shift: with
    // row 3 waiting, a row inserted at 1 makes it row 4, and the editor would open on the wrong
    // label.
    list_native::StopEditTimer(native);
    m_selection.RowInserted(row);
    UpdateScrollRanges();
}

void ListViewHandle::RowsDeleted(int row) {
    list_native::StopEditTimer(native);
    m_selection.RowDeleted(row);
    UpdateScrollRanges();
}

int ListViewHandle::HeadingWidth(const std::string& title) const {
    constexpr int kHeadingMargin = 12;
    return list_native::TextWidth(native, DecodeText(title)) + kHeadingMargin;
}

void ListViewHandle::SyncHeader() {
    std::vector<std::pair<std::wstring, int>> columns;
    for (const ListColumn& column : m_columns)
        columns.emplace_back(DecodeText(column.title), std::max(column.width, 0));
    list_native::SetHeader(native, HeaderHeight(), columns, ScrollX());
}

void ListViewHandle::UpdateScrollRanges() {
    const RECT client = ClientArea();
    const int width = client.right - client.left;
    // The horizontal bar counts pixels and the vertical one rows. The maximum is the furthest
    // position, not the content size: 500 pixels of columns in a client area of 400 give 100, and
    // 50 rows with 20 visible give 30. Content that fits gives 0, which hides the bar.
    list_native::SetScroll(native, 0, std::max(0, ContentWidth() - width), std::max(1, width), ScrollX());
    list_native::SetScroll(native, 1, std::max(0, RowCount() - VisibleRows()), VisibleRows(), TopRow());
}

// ---- Geometry

RECT ListViewHandle::ClientArea() const {
    const list_native::Box box = list_native::ClientBox(native);
    return {box.left, box.top, box.right, box.bottom};
}

int ListViewHandle::TopRow() const {
    return list_native::ScrollPosition(native, 1);
}

int ListViewHandle::ScrollX() const {
    return list_native::ScrollPosition(native, 0);
}

void ListViewHandle::SetTopRow(int row) {
    list_native::SetScrollPosition(native, 1, row);
}

// ---- Painting

void ListViewHandle::InvalidateArea(const RECT& rect, bool erase) {
    const RECT area = Intersection(rect, ClientArea());
    if (IsEmpty(area))
        return;
    // Rewriting the cells of a row asks for the same area many times over.
    if (m_pending.whole.Covers(area) && (!erase || m_pending.erase.Covers(area)))
        return;
    m_pending.region.Add(area);
    m_pending.whole.Add(area);
    if (erase)
        m_pending.erase.Add(area);
    list_native::Invalidate(native, {area.left, area.top, area.right, area.bottom});
}

// Records a change of look, such as selection or focus, without adding the area to
// m_pending.whole. An owner that draws the rows can then be told what changed instead of being
// asked for the entire row.
void ListViewHandle::InvalidateRowState(int row, UINT action) {
    RECT bounds;
    if (!RowRect(row, bounds))
        return;
    const RECT area = Intersection(bounds, ClientArea());
    if (IsEmpty(area))
        return;
    m_pending.region.Add(area);
    // Actions for one row add up until the next paint, so a select and a focus change together
    // reach the owner in a single call.
    m_pending.stateRows[row] |= action;
    list_native::Invalidate(native, {area.left, area.top, area.right, area.bottom});
}

// Paints the pending areas on the image first and then has the window show them. For a hidden
// window the pending areas are kept until it can be painted.
void ListViewHandle::UpdateNow() {
    if (!list_native::IsVisible(native) || m_pending.region.Empty())
        return;
    DispatchToWindow(this, WM_PAINT, 0, 0);
    list_native::UpdateNow(native);
}

COLORREF ListViewHandle::SurfacePixel(int x, int y) const {
    const std::uint32_t rgb = list_native::SurfacePixel(native, x, y);
    // The image gives 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the bytes are taken apart:
    // 0x00112233 becomes 0x00332211.
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// Only now has the client area its new size: a WM_SIZE handler that repaints at once paints it
// once, at that size.
void ListViewHandle::NativeResized() {
    if (m_header == nullptr) // the window is being made
        return;
    // The ranges are set before the header, which takes its offset from the scroll position.
    // Everything is invalidated before SendSize, so a size handler that calls UpdateNow finds the
    // work already pending.
    UpdateScrollRanges();
    SyncHeader();
    InvalidateAll();
    SendSize(this);
}

void ListViewHandle::NativePaint() {
    // With nothing pending the image is already current and only needs to be copied to the screen.
    if (!m_pending.region.Empty())
        DispatchToWindow(this, WM_PAINT, 0, 0);
}

void ListViewHandle::PaintRows() {
    void* surface = list_native::SurfaceDc(native);
    // Leaves before m_pending is taken, so the request survives a missing image.
    if (surface == nullptr)
        return;
    // The record is moved out before drawing starts. Whatever an owner's draw handler invalidates
    // meanwhile goes into a fresh one and is kept for the next paint.
    Pending pending = std::exchange(m_pending, {});
    const RECT client = ClientArea();
    const PaintRegion region = pending.region.Clipped(client);
    // This return also guards the clipping below: ClipTo with no boxes means no limit, which would
    // open the whole image to drawing.
    if (region.Empty())
        return;
    // Only areas that asked for erasing are filled; the others keep their old pixels under the row
    // drawing.
    list_native::FillBoxes(surface, Boxes(pending.erase.Clipped(client)), GetSysColor(COLOR_WINDOW));
    list_native::ClipTo(surface, Boxes(region));

    DeviceContextHandle dc(surface);
    const bool ownerDraw = (style & LVS_OWNERDRAWFIXED) != 0;
    const bool focus = list_native::HasFocus(native);
    RECT bounds;
    for (int row = TopRow(); RowRect(row, bounds) && bounds.top < client.bottom; ++row) {
        // The stripe spans the full client width, whatever the width of the row's own rectangle,
        // so a change beside the columns also brings the row in.
        const RECT stripe{client.left, bounds.top, client.right, bounds.bottom};
        if (!region.Intersects(stripe))
            continue;
        if (!ownerDraw) {
            PaintRowPlainly(dc, row, bounds, focus);
            continue;
        }
        const auto stateRow = pending.stateRows.find(row);
        // A row is drawn for its state alone only if no whole repaint touches it. If a select is
        // pending and the row also lies in an invalidated area, the owner gets ODA_DRAWENTIRE.
        const bool onlyState = stateRow != pending.stateRows.end() && !pending.whole.Intersects(stripe);
        const LRESULT drawn = AskOwnerToDraw(dc, row, bounds, onlyState ? stateRow->second : ODA_DRAWENTIRE, focus);
        // The handler may have deleted rows.
        if (row >= RowCount())
            break;
        if (drawn == 0) // nobody draws the rows: the list does
            PaintRowPlainly(dc, row, bounds, focus);
    }
    // The clipping is lifted at the end because other drawing contexts paint on the same image.
    list_native::ClipTo(surface, {});
}

// A white box in a grey frame, ticked in the window text colour when checked.
void ListViewHandle::PaintCheckBox(DeviceContextHandle& dc, int row, bool checked) {
    const RECT box = CheckBoxRect(row);
    if (IsEmpty(box))
        return;
    CDC& cdc = *CDC::FromHandle(&dc);
    CPen frame(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    CPen tick(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CBrush white;
    // The earlier pen and brush are kept and put back at the end, before the local ones are
    // destroyed; otherwise the context would be left with objects that no longer exist.
    CPen* const penBefore = cdc.SelectObject(&frame);
    CBrush* const brushBefore = cdc.SelectObject(&white);
    cdc.Rectangle(&box);
    if (checked) {
        cdc.SelectObject(&tick);
        // Three pixels thick: a short stroke down to the right, then a long one up.
        const POINT low{box.left + 5, box.bottom - 4};
        // The pen is one pixel wide, so the stroke is drawn three times, each one pixel lower. For
        // a box from 0,0 to 13,13 the first runs from 3,5 to 5,7 and then to 10,3.
        for (int offset = 0; offset < 3; ++offset) {
            cdc.MoveTo(box.left + 3, box.top + 5 + offset);
            cdc.LineTo(low.x, low.y + offset - 2);
            cdc.LineTo(box.right - 3, box.top + 3 + offset);
        }
    }
    cdc.SelectObject(penBefore);
    cdc.SelectObject(brushBefore);
}

// ---- Mouse and keys

void ListViewHandle::ClickRow(int row, bool ctrl, bool shift) {
    // A row of -1, a click beside the rows, still goes to the selection; only the scrolling is
    // skipped.
    m_selection.Click(row, ctrl, shift);
    if (row >= 0)
        EnsureVisible(row);
}

void ListViewHandle::NativeMouseDown(int x, int y, bool doubleClick, bool ctrl, bool shift, bool focusFromClick) {
    const POINT at{x, y};
    const int row = RowAt(at);
    if (doubleClick) {
        // The first click may have started the wait for label editing, and the second one calls it
        // off.
        list_native::StopEditTimer(native);
        ClickRow(row, ctrl, shift);
        // The second click of a double-click on a check box turns it again, as the classic list does.
        if (OnCheckBox(row, at))
            ToggleCheck(row);
        NMITEMACTIVATE info;
        info.hdr = {this, static_cast<UINT_PTR>(id), NM_DBLCLK};
        info.iItem = row;
        // A double-click beside the rows is reported too, with iItem -1 and column 0; on a row, a
        // point outside the columns counts as column 0.
        info.iSubItem = row >= 0 ? std::max(ColumnAt(x), 0) : 0;
        NotifyParent(this, &info.hdr);
        return;
    }
    // This has to be read before ClickRow, which may itself make the row current; asked
    // afterwards, a first click on a row could start an edit.
    const bool wasCurrent = row >= 0 && (State(row) & kFocusedAndSelected) == kFocusedAndSelected;
    ClickRow(row, ctrl, shift);
    if (OnCheckBox(row, at)) {
        ToggleCheck(row);
        return;
    }
    // A click that brought the focus along does not start label editing, nor one that a
    // double-click follows.
    if (wasCurrent && !focusFromClick && !ctrl && !shift && (style & LVS_EDITLABELS) && ColumnAt(x) == 0) {
        m_editCandidate = row;
        list_native::StartEditTimer(native);
    }
}

void ListViewHandle::NativeEditTimer() {
    // Taking the candidate resets it to -1, so one click opens the editor at most once. Focus and
    // row state are checked again because both can change during the wait.
    const int row = std::exchange(m_editCandidate, -1);
    if (list_native::HasFocus(native) && (State(row) & kFocusedAndSelected) == kFocusedAndSelected)
        BeginLabelEdit(row);
}

// True means the key has been used up, even if nothing happened, for instance Space or F2 without
// a focused row. Arrow, paging, Home and End keys choose a move and share the code after the
// switch; the others return from their case.
bool ListViewHandle::NativeKey(list_native::Key key, bool ctrl, bool shift) {
    using list_native::Key;
    const int focused = NextRow(-1, LVNI_FOCUSED);
    ListKey move = ListKey::Up;
    switch (key) {
    case Key::Up:
        break;
    case Key::Down:
        move = ListKey::Down;
        break;
    case Key::Home:
        move = ListKey::Home;
        break;
    case Key::End:
        move = ListKey::End;
        break;
    case Key::PageUp:
        move = ListKey::PageUp;
        break;
    case Key::PageDown:
        move = ListKey::PageDown;
        break;
    case Key::Left:
    case Key::Right: {
        // Left and Right scroll sideways by one average character and leave the selection alone;
        // the lower limit of 1 keeps the key working if the measure is 0.
        const int step = std::max(1, list_native::Measure(native).averageWidth);
        list_native::SetScrollPosition(native, 0, ScrollX() + (key == Key::Left ? -step : step));
        return true;
    }
    case Key::Space:
        // With check boxes Space toggles the focused row; without them it acts like a click on
        // that row, with the same Ctrl and Shift meaning.
        if (focused >= 0 && HasCheckBoxes())
            ToggleCheck(focused);
        else if (focused >= 0)
            ClickRow(focused, ctrl, shift);
        return true;
    case Key::F2:
        if (focused >= 0 && (style & LVS_EDITLABELS))
            BeginLabelEdit(focused);
        return true;
    case Key::Other:
        return false; // Enter, Esc and the rest belong to the dialog
    }
    // The number of visible rows is the page length for PageUp and PageDown. A negative target
    // means there is nowhere to go, and the key is still used up.
    const int target = m_selection.KeyTarget(move, VisibleRows());
    if (target < 0)
        return true;
    m_selection.MoveFocusTo(target, ctrl, shift);
    EnsureVisible(target);
    return true;
}

void ListViewHandle::NativeScrolled() {
    // The editor was placed at fixed client coordinates and would not move with its row, so the
    // edit is committed before the rows shift.
    EndLabelEdit(true);
    SyncHeader();
    InvalidateAll();
}

void ListViewHandle::NativeColumnDragged(int column, int width) {
    // An unchanged width is ignored, which avoids a full repaint. SyncHeader is not called, since
    // the width has just come from the header.
    if (column >= 0 && column < ColumnCount() && m_columns[static_cast<std::size_t>(column)].width != width) {
        m_columns[static_cast<std::size_t>(column)].width = width;
        UpdateScrollRanges();
        InvalidateAll();
    }
}

// ---- Label editing

int ListViewHandle::AverageCharWidth() const {
    return list_native::Measure(native).averageWidth;
}

HWND ListViewHandle::ShowEditor(int row, const RECT& area) {
    // The editor is created on the first edit and reused after that, hidden in between. If it
    // cannot be created, null is returned and m_editRow stays as it was.
    if (m_editor == nullptr) {
        void* editor = list_native::CreateEditor(native, kEditorId);
        if (editor == nullptr)
            return nullptr;
        m_editor = AddChild(std::make_unique<EditorHandle>(), editor, kEditorId, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL);
    }
    // Only the part of the label's area inside the client area is used, so a wide column does not
    // push the editor past the edge.
    const RECT shown = Intersection(area, ClientArea());
    m_editRow = row;
    list_native::PlaceEditor(m_editor->native, {shown.left, shown.top, shown.right, shown.bottom},
                             DecodeText(ItemText(row, 0)));
    return m_editor;
}

// Needs an editor that ShowEditor has created. The text is read before anything else, and moving
// the focus can bring NativeEditorLeft in while this method is still running.
std::string ListViewHandle::CloseEditor() {
    std::string text = EncodeText(list_native::EditorText(m_editor->native));
    // The focus returns to the list while the editor still exists, as the window it came from.
    if (list_native::HasFocus(m_editor->native))
        list_native::FocusWindow(native);
    list_native::HideEditor(m_editor->native);
    return text;
}

void ListViewHandle::NativeEditorKey(bool commit) {
    EndLabelEdit(commit);
}

void ListViewHandle::NativeFontChanged() {
    // Measuring comes first, so the scroll ranges and the repaint follow the new font height and
    // not the old one.
    MeasureFont();
    UpdateScrollRanges();
    InvalidateAll();
}

// Leaving the editor keeps the text just as Enter does; Esc ends the edit without committing.
void ListViewHandle::NativeEditorLeft() {
    EndLabelEdit(true);
}
