// The list view's native window. This source alone of the list includes <windows.h>; what it
// learns it passes on through ListNative.h in plain types.

#include "ListNative.h"

#include "internal/NativeWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace list_native {
namespace {

// Runs a window class whose client area is a copy of a memory image. The caller draws into the
// image through SurfaceDc, and WM_PAINT or ShowSurface copies it to the screen. ListProc and
// EditorProc turn input, scrolling, resizing and timers into calls on the Sink given to Attach;
// without a sink those events are dropped. The state sits in a ListWindow tied to the window's
// user data from WM_NCCREATE to WM_NCDESTROY. Pop-up menus run apart from this: OpenMenuLater
// queues them, and a message to a hidden window opens them later.
constexpr wchar_t kClassName[] = L"KioListView";
constexpr wchar_t kEditorProp[] = L"KioListEditor";
// Rows a turn of the mouse wheel scrolls, as the system's default.
constexpr int kWheelRows = 3;
constexpr UINT_PTR kEditTimer = 1;

// Belongs to its window, as do the surface DC and bitmap in it. The sink and the font are borrowed
// and must outlive their use here.
struct ListWindow {
    HWND hwnd = nullptr;
    HWND header = nullptr;
    Sink* sink = nullptr;
    HFONT font = nullptr;
    HDC surfaceDc = nullptr;
    HBITMAP surface = nullptr;
    // What the DC held before the first image; it is selected again at the end so that the image
    // can be deleted.
    HGDIOBJ surfaceBefore = nullptr;
    // The image's pixels. The memory is part of the surface bitmap and goes with it.
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int headerHeight = 0;
    bool focusFromClick = false;
};

// Null before WM_NCCREATE and after WM_NCDESTROY. The user data is read as a ListWindow unchecked,
// so the window must be of this class.
ListWindow* From(HWND hwnd) {
    return reinterpret_cast<ListWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

ListWindow* From(Native list) {
    return list != nullptr ? From(static_cast<HWND>(list)) : nullptr;
}

HFONT FontOf(const ListWindow& window) {
    return window.font != nullptr ? window.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The client area's image, white (the window colour) where nothing was painted yet.
void ResizeSurface(ListWindow& window, int width, int height) {
    // A bitmap cannot have a zero side, so a window shrunk to nothing still gets an image of 1 by
    // 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // At the same size the painted image is kept; a new size starts again from a blank one.
    if (window.surface != nullptr && width == window.width && height == window.height)
        return;
    if (window.surfaceDc == nullptr)
        window.surfaceDc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // If this fails, the previous image and its size stay in use together.
    HBITMAP bitmap = CreateDIBSection(window.surfaceDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return;
    const std::uint32_t fill = GetSysColor(COLOR_WINDOW);
    // GetSysColor gives 0x00BBGGRR, while the image's pixels are 0x00RRGGBB, so red and blue
    // change places: 0x563412 becomes 0x123456.
    const std::uint32_t pixel = ((fill & 0xFF) << 16) | (fill & 0xFF00) | ((fill >> 16) & 0xFF);
    std::fill_n(static_cast<std::uint32_t*>(bits), static_cast<std::size_t>(width) * height, pixel);
    HGDIOBJ before = SelectObject(window.surfaceDc, bitmap);
    SelectObject(window.surfaceDc, static_cast<HFONT>(native::UnsmoothedFont(FontOf(window))));
    // A bitmap cannot be deleted while selected, so the new one went into the DC first. On later
    // calls the object taken out is the old surface itself, which is why it is remembered the
    // first time alone.
    if (window.surface != nullptr)
        DeleteObject(window.surface);
    else
        window.surfaceBefore = before;
    window.surface = bitmap;
    window.bits = static_cast<std::uint32_t*>(bits);
    window.width = width;
    window.height = height;
}

void LayoutHeader(ListWindow& window) {
    if (window.header != nullptr)
        MoveWindow(window.header, 0, 0, window.width, window.headerHeight, TRUE);
}

Key KeyOf(WPARAM vk) {
    switch (vk) {
    case VK_UP:
        return Key::Up;
    case VK_DOWN:
        return Key::Down;
    case VK_HOME:
        return Key::Home;
    case VK_END:
        return Key::End;
    case VK_PRIOR:
        return Key::PageUp;
    case VK_NEXT:
        return Key::PageDown;
    case VK_LEFT:
        return Key::Left;
    case VK_RIGHT:
        return Key::Right;
    case VK_SPACE:
        return Key::Space;
    case VK_F2:
        return Key::F2;
    default:
        return Key::Other;
    }
}

// The high bit means held down; the low bit is the toggle state. GetKeyState answers for the
// moment of the message being handled, not for the present instant.
bool Down(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

// A scroll bar's new position for a scroll request, within its range.
int ScrollTarget(HWND hwnd, int bar, WORD request, int line) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &info);
    int position = info.nPos;
    // A bar without a page size reports 0; at least 1 keeps the page steps and the last position
    // below meaningful.
    const int page = std::max(static_cast<int>(info.nPage), 1);
    switch (request) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The message itself carries just 16 bits of the thumb's position; nTrackPos has the full
        // value.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        break;
    }
    // The system's range counts the last page in, so the last position lies one page before the
    // end: with nMax 99 and page 20 it is 99 - 20 + 1 = 80.
    const int last = std::max(info.nMin, info.nMax - page + 1);
    return std::clamp(position, info.nMin, last);
}

// The sink hears of a real change alone, after the bar has moved, so it can read the new position
// with ScrollPosition.
void ScrollTo(ListWindow& window, int bar, int position) {
    if (position == GetScrollPos(window.hwnd, bar))
        return;
    SetScrollPos(window.hwnd, bar, position, TRUE);
    if (window.sink != nullptr)
        window.sink->NativeScrolled();
}

// The data is the parent list's ListWindow. The editor is a child window and so is destroyed
// before the list's WM_NCDESTROY frees it.
LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR data) {
    auto* window = reinterpret_cast<ListWindow*>(data);
    switch (message) {
    case WM_GETDLGCODE:
        // Enter and Esc end the edit instead of the dialog.
        return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && window->sink != nullptr) {
            window->sink->NativeEditorKey(wParam == VK_RETURN);
            return 0;
        }
        break;
    // Handling the key press does not stop its character, which TranslateMessage has already
    // queued, so it is swallowed here.
    case WM_CHAR:
        if (wParam == '\r' || wParam == 0x1B)
            return 0; // no beep
        break;
    case WM_KILLFOCUS: {
        // The edit control finishes its own focus handling first, because the sink may hide the
        // editor in its call. An editor already hidden has ended its edit and is not reported
        // again.
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        if (window->sink != nullptr && IsWindowVisible(hwnd))
            window->sink->NativeEditorLeft();
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListWindow* window = From(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        auto owned = std::make_unique<ListWindow>();
        owned->hwnd = hwnd;
        // From here the window owns the state. The message still goes on to DefWindowProcW, whose
        // result lets creation continue.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned.release()));
        break;
    }
    case WM_CREATE: {
        // Made without a size; SetHeader places it once the columns are known.
        window->header = CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_FULLDRAG, 0, 0, 0,
                                         0, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(window->header, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(*window)), FALSE);
        RECT client;
        GetClientRect(hwnd, &client);
        ResizeSurface(*window, client.right, client.bottom);
        return 0;
    }
    case WM_NCDESTROY: {
        // The last message a window gets, so nothing can reach the state after this. The pointer
        // is cleared before the state goes, and the bitmap leaves the DC before it is deleted.
        std::unique_ptr<ListWindow> owned(window);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (owned && owned->surfaceDc != nullptr) {
            SelectObject(owned->surfaceDc, owned->surfaceBefore);
            DeleteObject(owned->surface);
            DeleteDC(owned->surfaceDc);
        }
        break;
    }
    case WM_SETFONT:
        // Just the handle is kept, so whoever sent the font must keep it alive. The sink is told
        // last, when the surface and the header already have the new font.
        window->font = reinterpret_cast<HFONT>(wParam);
        if (window->surfaceDc != nullptr)
            SelectObject(window->surfaceDc, static_cast<HFONT>(native::UnsmoothedFont(FontOf(*window))));
        if (window->header != nullptr)
            SendMessageW(window->header, WM_SETFONT, wParam, lParam);
        if (window->sink != nullptr)
            window->sink->NativeFontChanged();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window->font);
    case WM_ERASEBKGND:
        return 1; // the image covers the client area
    case WM_PAINT: {
        // The sink brings the image up to date before the copy below takes the damaged part from
        // it.
        if (window->sink != nullptr)
            window->sink->NativePaint();
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        const RECT& area = paint.rcPaint;
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, window->surfaceDc, area.left,
               area.top, SRCCOPY);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (window->sink != nullptr)
            window->sink->NativePaint();
        BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, window->width, window->height, window->surfaceDc, 0, 0, SRCCOPY);
        return 0;
    case WM_SIZE:
        // The order matters: the header's width comes from the new image size, and the sink may
        // draw at that size at once.
        ResizeSurface(*window, LOWORD(lParam), HIWORD(lParam));
        LayoutHeader(*window);
        if (window->sink != nullptr)
            window->sink->NativeResized();
        return 0;
    case WM_TIMER:
        if (wParam == kEditTimer) {
            // A window timer repeats until it is killed; this makes it fire once for each start.
            KillTimer(hwnd, kEditTimer);
            if (window->sink != nullptr)
                window->sink->NativeEditTimer();
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // The arrows and the characters are the list's; Enter, Esc and Tab stay the dialog's.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        bool focusFromClick = false;
        // SetFocus sends its messages before it returns, so an open label editor reports
        // NativeEditorLeft before the sink hears of this press. The flag lets the sink tell a
        // click that brought the focus from one on a list that had it.
        if (GetFocus() != hwnd) {
            focusFromClick = true;
            SetFocus(hwnd);
        }
        if (window->sink != nullptr)
            window->sink->NativeMouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), message == WM_LBUTTONDBLCLK,
                                          (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0, focusFromClick);
        return 0;
    }
    case WM_KEYDOWN:
        // Keys without a name of their own are offered too, as Key::Other. A key the sink turns
        // down goes on to the default handling.
        if (window->sink != nullptr && window->sink->NativeKey(KeyOf(wParam), Down(VK_CONTROL), Down(VK_SHIFT)))
            return 0;
        break;
    case WM_CHAR:
        if (wParam == ' ')
            return 0; // handled as a key; no beep
        break;
    case WM_HSCROLL: {
        // The horizontal bar counts pixels and steps by an average character, at least 1 so that
        // an arrow still moves. The vertical bar steps by 1.
        const int line = std::max(1, Measure(hwnd).averageWidth);
        ScrollTo(*window, SB_HORZ, ScrollTarget(hwnd, SB_HORZ, LOWORD(wParam), line));
        return 0;
    }
    case WM_VSCROLL:
        ScrollTo(*window, SB_VERT, ScrollTarget(hwnd, SB_VERT, LOWORD(wParam), 1));
        return 0;
    case WM_MOUSEWHEEL: {
        // One notch away from the user is +120 and gives -120 * 3 / 120 = -3. The result serves as
        // the line size of a downward step, so a negative one scrolls up, within the same limits
        // as the bar.
        const int rows = -GET_WHEEL_DELTA_WPARAM(wParam) * kWheelRows / WHEEL_DELTA;
        ScrollTo(*window, SB_VERT, ScrollTarget(hwnd, SB_VERT, SB_LINEDOWN, rows));
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return 0; // the layer has seen them; the list's handle repaints the focus look
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The header may send the ANSI or the wide form of the code. Just the index and the width
        // are read, which lie at the same place in both.
        if (header->hwndFrom == window->header &&
            (header->code == HDN_ITEMCHANGEDW || header->code == HDN_ITEMCHANGEDA)) {
            const auto* change = reinterpret_cast<const NMHEADERW*>(lParam);
            // Setting a width in SetHeader raises the same notification as a drag, so the sink
            // must expect this call while it is filling the header.
            if (change->pitem != nullptr && (change->pitem->mask & HDI_WIDTH) && window->sink != nullptr)
                window->sink->NativeColumnDragged(change->iItem, change->pitem->cxy);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterClassOnce() {
    // The static runs the registration on the first call alone, whichever of ClassName and Create
    // comes first. The common controls must be initialised before WM_CREATE makes the header.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW type{};
        type.cbSize = sizeof(type);
        // Without this style the second press of a double click would come as another
        // WM_LBUTTONDOWN.
        type.style = CS_DBLCLKS;
        type.lpfnWndProc = ListProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        type.lpszClassName = kClassName;
        return RegisterClassExW(&type) != 0;
    }();
    (void)registered;
}

} // namespace

const wchar_t* ClassName() {
    RegisterClassOnce();
    return kClassName;
}

// The frame is in the parent's client pixels. No sink is attached yet, so the messages sent during
// creation reach nobody outside.
Native Create(Native parent, int id, const Box& frame, bool border, bool visible) {
    RegisterClassOnce();
    // WS_BORDER is the classic one-pixel frame.
    const DWORD style = WS_CHILD | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0) |
                        (border ? WS_BORDER : 0);
    HWND hwnd = CreateWindowExW(0, kClassName, L"", style, frame.left, frame.top, frame.right - frame.left,
                                frame.bottom - frame.top, static_cast<HWND>(parent),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (hwnd != nullptr && parent != nullptr) {
        // A parent that answers 0 has set no font, and the list stays with the default of FontOf.
        if (const auto font = static_cast<WPARAM>(SendMessageW(static_cast<HWND>(parent), WM_GETFONT, 0, 0)))
            SendMessageW(hwnd, WM_SETFONT, font, FALSE);
    }
    return hwnd;
}

void Attach(Native list, Sink* sink) {
    if (ListWindow* window = From(list))
        window->sink = sink;
}

void Destroy(Native list) {
    if (ListWindow* window = From(list)) {
        // Destroying the window still sends messages, such as the loss of focus; with the sink
        // cleared first, none of them calls an object that may be going away.
        window->sink = nullptr;
        DestroyWindow(window->hwnd);
    }
}

FontMeasures Measure(Native list) {
    FontMeasures measures;
    ListWindow* window = From(list);
    if (window == nullptr)
        return measures;
    HDC dc = GetDC(window->hwnd);
    HGDIOBJ before = SelectObject(dc, FontOf(*window));
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) {
        measures.height = metrics.tmHeight;
        measures.averageWidth = metrics.tmAveCharWidth;
    }
    // The DC's own font goes back in before the DC is released, so the list's font is not left
    // selected in it.
    SelectObject(dc, before);
    ReleaseDC(window->hwnd, dc);
    return measures;
}

int TextWidth(Native list, const std::wstring& text) {
    ListWindow* window = From(list);
    if (window == nullptr)
        return 0;
    HDC dc = GetDC(window->hwnd);
    HGDIOBJ before = SelectObject(dc, FontOf(*window));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, before);
    ReleaseDC(window->hwnd, dc);
    return size.cx;
}

void* Font(Native list) {
    ListWindow* window = From(list);
    return window != nullptr ? FontOf(*window) : nullptr;
}

// The image is fitted to the client area first, so the DC matches it even before WM_SIZE has come.
// The DC stays the window's: the caller must not delete it, and it remains the same through later
// resizes.
NativeDc SurfaceDc(Native list) {
    ListWindow* window = From(list);
    if (window == nullptr)
        return nullptr;
    RECT client;
    GetClientRect(window->hwnd, &client);
    ResizeSurface(*window, client.right, client.bottom);
    return window->surfaceDc;
}

// Puts the image on the screen at once, without waiting for WM_PAINT. WS_CLIPCHILDREN keeps the
// copy off the header and the editor.
void ShowSurface(Native list) {
    ListWindow* window = From(list);
    if (window == nullptr || window->surfaceDc == nullptr || !IsWindowVisible(window->hwnd))
        return;
    HDC dc = GetDC(window->hwnd);
    BitBlt(dc, 0, 0, window->width, window->height, window->surfaceDc, 0, 0, SRCCOPY);
    ReleaseDC(window->hwnd, dc);
}

// The right and bottom edges are not filled, as with FillRect. The colour is a COLORREF,
// 0x00BBGGRR, the reverse of what SurfacePixel returns.
void FillBoxes(NativeDc dc, const std::vector<Box>& boxes, std::uint32_t color) {
    HBRUSH brush = CreateSolidBrush(color);
    for (const Box& box : boxes) {
        const RECT rect{box.left, box.top, box.right, box.bottom};
        FillRect(static_cast<HDC>(dc), &rect, brush);
    }
    DeleteObject(brush);
}

void ClipTo(NativeDc dc, const std::vector<Box>& boxes) {
    // An empty list lifts the clipping; it does not clip everything away.
    if (boxes.empty()) {
        SelectClipRgn(static_cast<HDC>(dc), nullptr);
        return;
    }
    // Starts empty and grows by one box at a time. SelectClipRgn takes a copy, so the region can
    // be deleted afterwards.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const Box& box : boxes) {
        HRGN part = CreateRectRgn(box.left, box.top, box.right, box.bottom);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    SelectClipRgn(static_cast<HDC>(dc), region);
    DeleteObject(region);
}

// Returns 0xRRGGBB. A point outside the image gives 0, the same as a black pixel.
std::uint32_t SurfacePixel(Native list, int x, int y) {
    ListWindow* window = From(list);
    if (window == nullptr || window->bits == nullptr || x < 0 || y < 0 || x >= window->width || y >= window->height)
        return 0;
    // GDI may hold drawing calls back in a batch; they must be carried out before the memory is
    // read directly.
    GdiFlush();
    return window->bits[static_cast<std::size_t>(y) * window->width + x] & 0xFFFFFF;
}

Box ClientBox(Native list) {
    RECT client{};
    if (list != nullptr)
        GetClientRect(static_cast<HWND>(list), &client);
    return {client.left, client.top, client.right, client.bottom};
}

Native Header(Native list) {
    ListWindow* window = From(list);
    return window != nullptr ? window->header : nullptr;
}

void SetHeader(Native list, int height, const std::vector<std::pair<std::wstring, int>>& columns, int offsetX) {
    ListWindow* window = From(list);
    if (window == nullptr || window->header == nullptr)
        return;
    window->headerHeight = height;
    const int count = static_cast<int>(SendMessageW(window->header, HDM_GETITEMCOUNT, 0, 0));
    // Deleted from the end, so the indexes still to come stay valid: with 5 items and 3 columns, 4
    // goes and then 3.
    for (int column = count - 1; column >= static_cast<int>(columns.size()); --column)
        SendMessageW(window->header, HDM_DELETEITEM, static_cast<WPARAM>(column), 0);
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        std::wstring text = columns[static_cast<std::size_t>(column)].first;
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.pszText = text.data();
        item.cxy = columns[static_cast<std::size_t>(column)].second;
        // Items already there are changed and the rest added: with 2 present and 3 wanted, 0 and 1
        // are set and 2 is inserted.
        SendMessageW(window->header, column < count ? HDM_SETITEMW : HDM_INSERTITEMW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&item));
    }
    // The header scrolls with the rows: it starts left of the client area by the offset.
    int total = 0;
    for (const auto& column : columns)
        total += column.second;
    // The width makes up for the shift to the left. At offset 30 in a window 200 wide, columns of
    // 150 in total give a header of 230, which still reaches the right edge; columns of 400 give
    // 400.
    MoveWindow(window->header, -offsetX, 0, std::max(window->width + offsetX, total), height, TRUE);
}

void SetScroll(Native list, int bar, int maximum, int page, int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The maximum is the last position, not the end of the range: 40 with page 10 gives nMax 49,
    // from which ScrollTarget gets 40 back. A maximum of 0 or less leaves nothing to scroll, and
    // the system hides the bar.
    info.nMax = maximum > 0 ? maximum + page - 1 : 0;
    info.nPage = maximum > 0 ? static_cast<UINT>(page) : 0;
    info.nPos = position;
    // A bar that appears or goes changes the client area, so NativeResized can be called before
    // this returns. NativeScrolled is not called for a position set here.
    SetScrollInfo(static_cast<HWND>(list), bar == 0 ? SB_HORZ : SB_VERT, &info, TRUE);
}

int ScrollPosition(Native list, int bar) {
    return list != nullptr ? GetScrollPos(static_cast<HWND>(list), bar == 0 ? SB_HORZ : SB_VERT) : 0;
}

// Unlike SetScroll, this tells the sink when the position changes.
void SetScrollPosition(Native list, int bar, int position) {
    if (ListWindow* window = From(list))
        ScrollTo(*window, bar == 0 ? SB_HORZ : SB_VERT, position);
}

// Marks the box for the next WM_PAINT; the background is not erased, since the image covers it.
void Invalidate(Native list, const Box& box) {
    const RECT rect{box.left, box.top, box.right, box.bottom};
    InvalidateRect(static_cast<HWND>(list), &rect, FALSE);
}

void UpdateNow(Native list) {
    UpdateWindow(static_cast<HWND>(list));
}

bool IsVisible(Native list) {
    return list != nullptr && IsWindowVisible(static_cast<HWND>(list));
}

// False while the label editor has the focus, as that is another window.
bool HasFocus(Native list) {
    return list != nullptr && GetFocus() == static_cast<HWND>(list);
}

void FocusWindow(Native window) {
    SetFocus(static_cast<HWND>(window));
}

// Waits as long as a second click could still make a double click. Starting again under the same
// id restarts the wait and adds no second timer.
void StartEditTimer(Native list) {
    SetTimer(static_cast<HWND>(list), kEditTimer, GetDoubleClickTime(), nullptr);
}

void StopEditTimer(Native list) {
    KillTimer(static_cast<HWND>(list), kEditTimer);
}

Native CreateEditor(Native list, int id) {
    ListWindow* window = From(list);
    if (window == nullptr)
        return nullptr;
    // Stays hidden and without size until PlaceEditor. As a child of the list, it is placed in the
    // list's client coordinates.
    HWND editor =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, window->hwnd,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (editor == nullptr)
        return nullptr;
    SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(*window)), FALSE);
    SetWindowSubclass(editor, EditorProc, 1, reinterpret_cast<DWORD_PTR>(window));
    SetPropW(editor, kEditorProp, window->hwnd);
    return editor;
}

void PlaceEditor(Native editor, const Box& frame, const std::wstring& text) {
    HWND hwnd = static_cast<HWND>(editor);
    SetWindowTextW(hwnd, text.c_str());
    SetWindowPos(hwnd, HWND_TOP, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_SHOWWINDOW);
    // Selects the whole text, so typing replaces it. The focus comes last, when the editor is
    // visible and filled.
    SendMessageW(hwnd, EM_SETSEL, 0, -1);
    SetFocus(hwnd);
}

void HideEditor(Native editor) {
    ShowWindow(static_cast<HWND>(editor), SW_HIDE);
}

std::wstring EditorText(Native editor) {
    HWND hwnd = static_cast<HWND>(editor);
    // The length leaves out the closing null, so the buffer has room for one more: "abc" needs 4,
    // and the count returned, 3, cuts it back.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

namespace {

constexpr wchar_t kMenuClassName[] = L"KioPopupMenus";
constexpr UINT kOpenMenu = WM_APP + 0x4B; // a menu waits in g_menus

struct WaitingMenu {
    HWND window;
    std::vector<MenuItem> items;
    // Screen coordinates, as TrackPopupMenuEx takes them.
    int x;
    int y;
};
std::vector<WaitingMenu> g_menus;
// Used up by the next menu that opens.
bool g_closeNextMenu = false;
bool g_menuShown = false;
std::vector<MenuItem> g_shownMenu;
HWND g_shownFor = nullptr;

// Runs inside the menu's own message loop once it is open.
void CALLBACK CloseMenuTimer(HWND /*hwnd*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(nullptr, id);
    EndMenu();
}

void Track(const WaitingMenu& waiting) {
    // The window may have been destroyed between the request and this message.
    if (!IsWindow(waiting.window))
        return;
    HMENU menu = CreatePopupMenu();
    // An item without text stands for a separator, which is how CPopupMenu passes one on.
    for (const MenuItem& item : waiting.items) {
        if (item.text.empty())
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING | (item.grayed ? MF_GRAYED : 0), item.command, item.text.c_str());
    }
    UINT_PTR timer = 0;
    if (std::exchange(g_closeNextMenu, false)) {
        // Kept for TakeShownMenu. The timer belongs to no window, and the menu's own message loop
        // runs its callback, which closes the menu.
        g_shownMenu = waiting.items;
        g_shownFor = waiting.window;
        g_menuShown = true;
        timer = SetTimer(nullptr, 0, 0, CloseMenuTimer);
    }
    // The menu belongs to the top-level window, which must be in the foreground.
    HWND top = GetAncestor(waiting.window, GA_ROOT);
    SetForegroundWindow(top);
    // With TPM_RETURNCMD the choice comes back as the result, and 0 means that nothing was chosen,
    // so an item with command 0 cannot be reported.
    const auto chosen = static_cast<UINT>(TrackPopupMenuEx(
        menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, waiting.x, waiting.y, top, nullptr));
    if (timer != 0)
        KillTimer(nullptr, timer);
    DestroyMenu(menu);
    // Posted to the window that asked, not to the top-level one, so the command is handled after
    // the menu is gone.
    if (chosen != 0)
        PostMessageW(waiting.window, WM_COMMAND, chosen, 0);
}

LRESULT CALLBACK MenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kOpenMenu) {
        // One message may open several waiting menus; those that follow then find the list empty.
        // The entry is taken out before Track, because the menu's message loop can run code that
        // adds to g_menus.
        while (!g_menus.empty()) {
            const WaitingMenu waiting = std::move(g_menus.front());
            g_menus.erase(g_menus.begin());
            Track(waiting);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A message-only window, made on first use. It belongs to the thread that first asks for it, and
// that thread's message loop opens the menus.
HWND MenuWindow() {
    static HWND window = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof(type);
        type.lpfnWndProc = MenuProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = kMenuClassName;
        RegisterClassExW(&type);
        return CreateWindowExW(0, kMenuClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    }();
    return window;
}

} // namespace

// Returns at once; the menu opens when the posted message is handled, so the caller's own handler
// can finish first.
void OpenMenuLater(Native window, std::vector<MenuItem> items, int x, int y) {
    g_menus.push_back({static_cast<HWND>(window), std::move(items), x, y});
    PostMessageW(MenuWindow(), kOpenMenu, 0, 0);
}

void ClientToScreen(Native window, int& x, int& y) {
    POINT point{x, y};
    ::ClientToScreen(static_cast<HWND>(window), &point);
    x = point.x;
    y = point.y;
}

void CloseNextMenuAtOnce(bool close) {
    g_closeNextMenu = close;
}

bool TakeShownMenu(std::vector<MenuItem>& items, Native& window) {
    // Gives a menu out once. Just those opened after CloseNextMenuAtOnce(true) are recorded;
    // without one, the two outputs stay untouched.
    if (!std::exchange(g_menuShown, false))
        return false;
    items = std::move(g_shownMenu);
    window = g_shownFor;
    return true;
}

} // namespace list_native
