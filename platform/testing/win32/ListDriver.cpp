// The list driver on Windows: the list's own window gets the mouse and key messages a user's
// input gives it, at once; what they leave waiting (paints) runs when the test lets the loop
// run. Pictures are the list's client image or the window as PrintWindow draws it.

#include "ListDriver.h"

#include "Dialog.h"
#include "NativeTesting.h"
#include "internal/DialogWindow.h"
#include "internal/ListViewHandle.h"
#include "internal/ModalHooks.h"
#include "internal/NativeWindow.h"
#include "internal/PngWriter.h"
#include "internal/Surface.h"
#include "internal/TextCodec.h"

#include <map>
#include <stdexcept>

namespace kio::testing {

namespace {

// Looked up afresh by the driver's calls rather than kept, so a control detached since
// construction is noticed at its next use. A null handle, a handle of another control class and a
// list without its native window end in the same exception.
ListViewHandle& Handle(const CListCtrl& list) {
    auto* handle = dynamic_cast<ListViewHandle*>(list.GetSafeHwnd());
    if (handle == nullptr || handle->native == nullptr)
        throw std::invalid_argument("the control is not attached to a list view");
    return *handle;
}

// Translates the driver's flags into the bridge's own, bit by bit; other bits are dropped, so an
// Alt press cannot be asked for here.
unsigned ToModifiers(int modifiers) {
    return ((modifiers & ListDriver::Shift) ? testnative::kShift : 0U) |
           ((modifiers & ListDriver::Control) ? testnative::kControl : 0U);
}

// The numbers are the system's virtual-key codes, spelled out because <windows.h> stays out of
// this source. A value outside the enumeration gives 0.
unsigned VirtualKey(ListDriver::Key key) {
    switch (key) {
    case ListDriver::Key::Up:
        return 0x26;
    case ListDriver::Key::Down:
        return 0x28;
    case ListDriver::Key::Home:
        return 0x24;
    case ListDriver::Key::End:
        return 0x23;
    case ListDriver::Key::PageUp:
        return 0x21;
    case ListDriver::Key::PageDown:
        return 0x22;
    case ListDriver::Key::Left:
        return 0x25;
    case ListDriver::Key::Right:
        return 0x27;
    case ListDriver::Key::Space:
        return 0x20;
    case ListDriver::Key::F2:
        return 0x71;
    case ListDriver::Key::Return:
        return 0x0D;
    case ListDriver::Key::Escape:
        return 0x1B;
    }
    return 0;
}

// Keys and characters are delivered through a dialog's message handling, so a test that sends them
// needs a dialog running; without one this throws rather than returning null.
DialogHandle& RunningDialog() {
    CDialog* dialog = InnermostDialog();
    DialogHandle* handle = dialog != nullptr ? AsDialog(dialog->GetSafeHwnd()) : nullptr;
    if (handle == nullptr)
        throw std::logic_error("no dialog is running");
    return *handle;
}

// A COLORREF keeps red in its lowest byte while the pixels keep it in bits 16 to 23: 0x112233
// becomes RGB(0x11, 0x22, 0x33), stored as 0x00332211. The casts drop the top byte.
COLORREF FromRgb(std::uint32_t rgb) {
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// The canvases' own images, by their contexts.
std::map<const DeviceContextHandle*, testnative::Canvas>& Canvases() {
    // Keyed by the address of the context handle, so an entry must go before its handle is freed.
    static std::map<const DeviceContextHandle*, testnative::Canvas> canvases;
    return canvases;
}

} // namespace

// The result is ignored: the call is there to throw at construction for a control that is no list
// view.
ListDriver::ListDriver(CListCtrl& list) : m_list(list) {
    Handle(list);
}

// A negative row, or one for which RowRect reports nothing, turns into a click near the bottom of
// the client area. That point is empty space just as long as the rows do not reach down to it.
void ListDriver::ClickRow(int row, int modifiers) {
    const ListViewHandle& list = Handle(m_list);
    RECT bounds;
    if (row >= 0 && list.RowRect(row, bounds)) {
        // The middle of the first column is aimed at, not the middle of the row, which could lie
        // in another column. With left 0, a column 100 wide and a row from 20 to 37, the click is
        // at (50, 28).
        const int labelWidth = list.ColumnCount() > 0 ? list.Column(0)->width : bounds.right - bounds.left;
        ClickAt({bounds.left + labelWidth / 2, (bounds.top + bounds.bottom - 1) / 2}, modifiers);
        return;
    }
    const RECT client = list.ClientArea();
    // The bottom edge is exclusive: in an area 100 pixels high this is y 98, one above the last
    // pixel line.
    ClickAt({(client.left + client.right - 1) / 2, client.bottom - 2}, modifiers);
}

void ListDriver::ClickCheckBox(int row) {
    const RECT box = Handle(m_list).CheckBoxRect(row);
    // An empty rectangle is how a row without a check box shows itself.
    if (box.right <= box.left)
        throw std::invalid_argument("the row has no check box");
    ClickAt({(box.left + box.right - 1) / 2, (box.top + box.bottom - 1) / 2});
}

// Aims two pixels inside the row's left edge, unlike ClickRow, and falls back to the same point
// near the bottom for a row that has no rectangle.
void ListDriver::DoubleClickRow(int row) {
    const ListViewHandle& list = Handle(m_list);
    RECT bounds;
    if (row >= 0 && list.RowRect(row, bounds)) {
        DoubleClickAt({bounds.left + 2, (bounds.top + bounds.bottom - 1) / 2});
        return;
    }
    const RECT client = list.ClientArea();
    DoubleClickAt({(client.left + client.right - 1) / 2, client.bottom - 2});
}

void ListDriver::ClickAt(POINT client, int modifiers) {
    testnative::Click(Handle(m_list).native, client.x, client.y, ToModifiers(modifiers));
}

void ListDriver::DoubleClickAt(POINT client) {
    testnative::DoubleClick(Handle(m_list).native, client.x, client.y);
}

void ListDriver::PressKey(Key key, int modifiers) {
    // The bridge would fall back to the dialog itself when nothing has the focus; throwing here
    // keeps a lost focus from going unnoticed. The key goes to the focused window, which need not
    // be this list.
    if (testnative::FocusWindow() == nullptr)
        throw std::logic_error("no window has the keyboard focus");
    DialogHandle& dialog = RunningDialog();
    testnative::PressKey(dialog.native, dialog.accelerators, VirtualKey(key), ToModifiers(modifiers));
}

void ListDriver::TypeText(const char* utf8) {
    // Without this check the text would vanish silently, since TypeCharacters just returns when no
    // window has the focus.
    if (testnative::FocusWindow() == nullptr)
        throw std::logic_error("no window has the keyboard focus");
    testnative::TypeCharacters(RunningDialog().native, DecodeText(utf8));
}

void ListDriver::SetHorizontalScroll(int pixels) {
    list_native::SetScrollPosition(Handle(m_list).native, 0, pixels);
}

void ListDriver::Resize(int width, int height) {
    // The window gets WM_SIZE at once; what it paints waits for the next paint, as a layout's would.
    testnative::Resize(Handle(m_list).native, width, height);
}

void ListDriver::Wait(int milliseconds) {
    testnative::Wait(milliseconds);
}

void ListDriver::ActivateAnotherWindow() {
    if (!testnative::Activate(testnative::OtherWindow()))
        throw std::runtime_error("another window could not be activated");
}

void ListDriver::ActivateDialogAgain() {
    // Found before the other window is hidden, so that a missing dialog throws with the windows
    // left as they were.
    DialogHandle& dialog = RunningDialog();
    testnative::Hide(testnative::OtherWindow());
    if (!testnative::Activate(dialog.native))
        throw std::runtime_error("the dialog could not be activated again");
}

void ListDriver::ProcessPaints() {
    // Waiting messages come first because they may still change the list; the update after them
    // then paints the result.
    testnative::Pump();
    Handle(m_list).UpdateNow();
}

COLORREF ListDriver::Pixel(int x, int y) const {
    return Handle(m_list).SurfacePixel(x, y);
}

bool ListDriver::SaveImage(const std::string& pngPath) const {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::string reason;
    // A failed capture writes no file, and its reason is not passed on: the caller sees just
    // false.
    return native::Capture(Handle(m_list).native, width, height, pixels, reason) &&
           WritePngFile(pngPath, width, height, pixels.data(), nullptr);
}

TestCanvas::TestCanvas(int width, int height, COLORREF fill, const CWnd* fontOf) {
    HWND hWnd = fontOf != nullptr ? fontOf->GetSafeHwnd() : nullptr;
    // The reverse of FromRgb: red moves from the lowest byte up to bits 16 to 23, as the canvas
    // stores it.
    const std::uint32_t rgb =
        (std::uint32_t{GetRValue(fill)} << 16) | (std::uint32_t{GetGValue(fill)} << 8) | GetBValue(fill);
    testnative::Canvas canvas = testnative::MakeCanvas(width, height, rgb, hWnd != nullptr ? hWnd->native : nullptr);
    m_dc = std::make_unique<DeviceContextHandle>(canvas.dc);
    // The destructor, Pixel and SavePng find the bitmap and its bits again through this entry.
    Canvases()[m_dc.get()] = canvas;
}

TestCanvas::~TestCanvas() {
    // The body runs while m_dc still exists, so its address is still a valid key. Erasing the
    // entry keeps a later handle at the same address from meeting a freed canvas.
    const auto it = Canvases().find(m_dc.get());
    if (it != Canvases().end()) {
        testnative::FreeCanvas(it->second);
        Canvases().erase(it);
    }
}

HDC TestCanvas::GetHdc() const {
    return m_dc.get();
}

COLORREF TestCanvas::Pixel(int x, int y) const {
    const testnative::Canvas& canvas = Canvases().at(m_dc.get());
    // Points outside give 0, which a caller cannot tell from a black pixel.
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        return 0;
    testnative::FlushDrawing();
    // Rows are stored from the top without gaps: in a canvas 10 wide, the point (3, 2) is element
    // 23.
    return FromRgb(canvas.bits[static_cast<std::size_t>(y) * canvas.width + x]);
}

bool TestCanvas::SavePng(const std::string& pngPath) const {
    const testnative::Canvas& canvas = Canvases().at(m_dc.get());
    testnative::FlushDrawing();
    // Masked in a copy, because the top byte of a pixel is not colour and the canvas itself should
    // stay as drawn.
    std::vector<std::uint32_t> pixels(canvas.bits,
                                      canvas.bits + static_cast<std::size_t>(canvas.width) * canvas.height);
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return WritePngFile(pngPath, canvas.width, canvas.height, pixels.data(), nullptr);
}

} // namespace kio::testing
