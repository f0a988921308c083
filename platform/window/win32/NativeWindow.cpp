// The window level's bridge to Win32: subclassing with the message translation, window
// operations, GDI drawing, bitmaps and icons, the clipboard, the save chooser, dropped files
// and the picture of a window. The only source of the level that includes <windows.h>.

#include "internal/NativeWindow.h"

#include "Utf8Path.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <objidl.h>
#include <shellapi.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace native {

namespace {

// Turns opaque window pointers into Win32 calls and system messages into calls on one sink. A
// message enters SubclassProc, which swaps system handles in its parameters for owners, pushes a
// frame and calls the sink. While it runs, the sink may use CallOriginal to have the system's own
// handling done at that moment; if it neither handles the message nor does that, SubclassProc runs
// the system's handling afterwards. The drawing, clipboard and dialog functions do not depend on
// that path. The sink, the owner map and the frame stack are shared without a lock, so message
// work belongs on the thread that owns the windows.
MessageSink g_sink = nullptr;
// Entries leave on Unsubclass or WM_NCDESTROY. Windows reuses handle values, so a stale entry
// would give a new window the old owner.
std::unordered_map<HWND, void*> g_owners;

// The system messages being delivered, innermost last; CallOriginal runs a frame's once.
struct Frame {
    HWND window;
    UINT message;
    // The untranslated parameters: the system's procedure needs real handles, not the owners the
    // sink is given.
    WPARAM wParam;
    LPARAM lParam;
    // Set before the procedure runs, so a nested request for the same message is refused.
    bool done;
    LRESULT result;
};
// Pushes and pops balance because a nested delivery ends before the outer one goes on. A push may
// move the elements, so no reference into the vector may be held across a call that delivers
// messages.
std::vector<Frame> g_frames;

HWND W(void* window) {
    return static_cast<HWND>(window);
}

void* Owner(HWND window) {
    const auto it = g_owners.find(window);
    return it == g_owners.end() ? nullptr : it->second;
}

// The handle that stands for a window inside a message: the window's own owner, or for an
// unregistered child (a combo box's list) that of its nearest registered ancestor.
void* OwnerOrAncestor(HWND window) {
    for (HWND w = window; w; w = ::GetParent(w)) {
        if (void* owner = Owner(w))
            return owner;
        // GetParent gives the owner for a popup, so the walk ends at the first window that is not
        // a child; a message about a popup is not credited to the window that owns it.
        if (!(::GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

// The system tells subclasses apart by procedure and id together, so installing and removing must
// pass the same value.
constexpr UINT_PTR kSubclassId = 0x6B696F; // "kio"

// The sink's result counts if it sets handled; otherwise the system's procedure decides, and it
// runs at most once for each message.
LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    // The last message a window gets. Both ties are cut here and the sink is not called for it.
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(window, SubclassProc, kSubclassId);
        g_owners.erase(window);
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    void* owner = reinterpret_cast<void*>(ref);
    // Copies for the sink to see; the originals stay as they came for the frame and for
    // DefSubclassProc.
    WPARAM w = wParam;
    LPARAM l = lParam;
    // Lives only as long as this call, so the sink must copy or move the paths out before it
    // returns.
    std::vector<std::string> dropped;
    bool forLayer = true;
    switch (message) {
    case WM_SIZE:
    case WM_PAINT:
    case WM_SYSCOMMAND:
    case WM_QUERYDRAGICON:
    case WM_ICONERASEBKGND:
        break;
    // wParam names the other window here: the one losing the focus, the one gaining it, or the one
    // clicked. It may be null, which stays null.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CONTEXTMENU:
        w = reinterpret_cast<WPARAM>(OwnerOrAncestor(reinterpret_cast<HWND>(wParam)));
        break;
    case WM_COMMAND:
        // A zero lParam means a menu or an accelerator, which has no control to translate and goes
        // to the layer as it is.
        if (lParam != 0) {
            l = reinterpret_cast<LPARAM>(Owner(reinterpret_cast<HWND>(lParam)));
            forLayer = l != 0; // a control the layer does not know
        }
        break;
    case WM_DROPFILES: {
        auto* drop = reinterpret_cast<HDROP>(wParam);
        // This index asks for the number of files instead of a name.
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // Without a buffer the call returns the length less its terminator, hence the extra
            // element; the second call's count then cuts it off. A path of 12 characters gets 13
            // elements and ends with 12.
            std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
            dropped.push_back(kio::Utf8FromWide(path));
        }
        ::DragFinish(drop);
        w = reinterpret_cast<WPARAM>(&dropped);
        break;
    }
    default:
        // Other messages still reach the sink, with raw parameters and marked as untranslated.
        forLayer = false;
        break;
    }
    g_frames.push_back({window, message, wParam, lParam, false, 0});
    bool handled = false;
    LRESULT result = 0;
    if (g_sink)
        result = g_sink(owner, message, w, l, forLayer, handled);
    // Copied before the pop, since CallOriginal may have filled in done and result while the sink
    // ran.
    const Frame frame = g_frames.back();
    g_frames.pop_back();
    if (handled)
        return result;
    if (message == WM_DROPFILES)
        return 0; // the drop is freed already
    // If the sink had the original run but left the message unhandled, that result is returned;
    // running the procedure again would repeat its effects.
    return frame.done ? frame.result : ::DefSubclassProc(window, message, wParam, lParam);
}

// The number is taken as COLORREF's own order, 0x00BBGGRR, so no channels are swapped. Pixels in
// bitmaps use the other order, 0x00RRGGBB.
COLORREF C(std::uint32_t color) {
    return static_cast<COLORREF>(color);
}

RECT R(const Box& box) {
    return RECT{box.left, box.top, box.right, box.bottom};
}

} // namespace

// One sink serves all subclassed windows. With none set, messages fall through to the system's
// procedure.
void SetMessageSink(MessageSink sink) {
    g_sink = sink;
}

// Calling it again for the same window replaces the owner rather than stacking a second subclass.
void Subclass(void* window, void* owner) {
    if (!window)
        return;
    // The owner is kept twice: the map answers for handles found inside messages, the reference
    // data gives SubclassProc its own window's owner. Both must change together.
    g_owners[W(window)] = owner;
    ::SetWindowSubclass(W(window), SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(owner));
}

// The window itself lives on, with its messages going past the sink and OwnerOf giving null.
void Unsubclass(void* window) {
    if (!window)
        return;
    ::RemoveWindowSubclass(W(window), SubclassProc, kSubclassId);
    g_owners.erase(W(window));
}

void* OwnerOf(void* window) {
    return Owner(W(window));
}

// Runs the system's procedure for the message now being delivered, with its original parameters.
// It works only from within the sink: called turns true on the first request for that window and
// message, and a second one gets 0 with called false.
std::intptr_t CallOriginal(void* window, std::uint32_t message, bool& called) {
    called = false;
    if (g_frames.empty())
        return 0;
    const std::size_t index = g_frames.size() - 1;
    const Frame frame = g_frames[index];
    // Only the innermost message can be run; during a nested delivery a request for the outer one
    // is refused.
    if (frame.window != W(window) || frame.message != message || frame.done)
        return 0;
    called = true;
    g_frames[index].done = true;
    // The procedure may deliver other messages meanwhile, which push frames of their own.
    const LRESULT result = ::DefSubclassProc(frame.window, frame.message, frame.wParam, frame.lParam);
    // Nested frames are gone by now, so the index is this frame's again even if the vector has
    // moved its storage.
    g_frames[index].result = result;
    return result;
}

// Returns once the receiver has processed the message, while Post only queues it. Neither
// translates parameters, so handles in them must be system handles.
std::intptr_t Send(void* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return ::SendMessageW(W(window), message, wParam, lParam);
}

void Post(void* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    ::PostMessageW(W(window), message, wParam, lParam);
}

std::wstring Text(void* window) {
    if (!window)
        return {};
    // The reported length may exceed the real one, so it only sizes the buffer; the count actually
    // copied sets the final length.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(W(window))) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(W(window), text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetText(void* window, const std::wstring& text) {
    if (window)
        ::SetWindowTextW(W(window), text.c_str());
}

// Left and top are 0, so right and bottom are the width and height. A null window gives an empty
// box.
Box ClientBox(void* window) {
    RECT r{};
    if (window)
        ::GetClientRect(W(window), &r);
    return {r.left, r.top, r.right, r.bottom};
}

// In screen coordinates and with the frame, unlike ClientBox.
Box ScreenBox(void* window) {
    RECT r{};
    if (window)
        ::GetWindowRect(W(window), &r);
    return {r.left, r.top, r.right, r.bottom};
}

// For a child window the box is relative to the parent's client area. Stacking order and
// activation stay as they are.
void Place(void* window, const Box& box) {
    ::SetWindowPos(W(window), nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// A null box marks the whole client area. Painting comes later, unless UpdateNow forces it.
void InvalidateBox(void* window, const Box* box, bool erase) {
    if (!window)
        return;
    if (box) {
        const RECT r = R(*box);
        ::InvalidateRect(W(window), &r, erase);
    } else {
        ::InvalidateRect(W(window), nullptr, erase);
    }
}

// Delivers WM_PAINT before returning if anything is marked for painting, so the paint handler runs
// inside this call.
void UpdateNow(void* window) {
    if (window)
        ::UpdateWindow(W(window));
}

bool Enabled(void* window) {
    return window && ::IsWindowEnabled(W(window));
}

void Enable(void* window, bool enable) {
    if (window)
        ::EnableWindow(W(window), enable);
}

// Reads the window's own style bit, so a shown child of a hidden parent counts as visible, which
// IsWindowVisible would deny.
bool Visible(void* window) {
    return window && (::GetWindowLongPtrW(W(window), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Iconic(void* window) {
    return window && ::IsIconic(W(window));
}

// Null also when the focus is in a window of another thread.
void* FocusWindow() {
    return ::GetFocus();
}

void Focus(void* window) {
    if (!window)
        return;
    HWND control = W(window);
    ::SetFocus(control);
    HWND parent = (::GetWindowLongPtrW(control, GWL_STYLE) & WS_CHILD) ? ::GetParent(control) : nullptr;
    // The dialog class name takes six characters and a terminator. A longer name is cut to seven
    // characters, so it cannot match by truncation.
    wchar_t parentClass[8] = {};
    // A focus handler may have moved the focus on during SetFocus; telling the dialog then would
    // drag it back.
    if (::GetFocus() != control || !parent || !::GetClassNameW(parent, parentClass, 8) ||
        ::lstrcmpW(parentClass, L"#32770") != 0)
        return;
    // The dialog manager is told too, so that a focused push button is the default one (Enter
    // clicks it) and the dialog's own default is back when the focus is elsewhere. It selects an
    // edit's whole text: the selection stays as the focus and its handlers left it.
    const bool edit = (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
    // Filled through pointers because the return value of EM_GETSEL has only 16 bits for each end.
    DWORD start = 0;
    DWORD end = 0;
    if (edit)
        ::SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ::SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    if (edit)
        ::SendMessageW(control, EM_SETSEL, start, static_cast<LPARAM>(end));
}

// Null for an owned top-level window, where GetParent alone would give the owner.
void* ParentWindow(void* window) {
    return window && (::GetWindowLongPtrW(W(window), GWL_STYLE) & WS_CHILD) ? ::GetParent(W(window)) : nullptr;
}

void* TopWindow(void* window) {
    // Follows parents and not owners, so a dialog is its own top window.
    return window ? ::GetAncestor(W(window), GA_ROOT) : nullptr;
}

// A child may have gone already with its parent, in which case nothing happens.
void Destroy(void* window) {
    if (window && ::IsWindow(W(window)))
        ::DestroyWindow(W(window));
}

int ScrollPosition(void* window, int bar) {
    return window ? ::GetScrollPos(W(window), bar) : 0;
}

namespace {

// One tooltip control per top-level window, made on first use.
HWND ToolTipFor(HWND top) {
    static std::unordered_map<HWND, HWND> tips;
    auto& tip = tips[top];
    // The tooltip is owned by the top-level window and destroyed with it. If the handle value
    // comes back for a new window, the dead tooltip is found here and replaced.
    if (!tip || !::IsWindow(tip)) {
        // TTS_NOPREFIX keeps an ampersand in the text, and the maximum width set below lets long
        // text wrap onto several lines.
        tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, top, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 600);
    }
    return tip;
}

} // namespace

// Sets, replaces or, with an empty text, removes the window's tip.
void SetToolTip(void* window, const std::wstring& text) {
    if (!window)
        return;
    HWND top = ::GetAncestor(W(window), GA_ROOT);
    HWND tip = ToolTipFor(top);
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    // The tool is the whole window named by uId, and the tooltip control watches its mouse
    // messages itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = top;
    // Top window and uId together identify the tool. Deleting first means a repeated call replaces
    // the tip; for a window without one the deletion does nothing.
    info.uId = reinterpret_cast<UINT_PTR>(W(window));
    ::SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    if (text.empty())
        return;
    // The structure wants a writable pointer. The copy has to last only through the call, as the
    // control keeps its own text.
    std::wstring copy = text;
    info.lpszText = copy.data();
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// On success pixels holds width times height values 0x00RRGGBB, top row first. On failure reason
// says why, and width and height may have been set already.
bool Capture(void* window, int& width, int& height, std::vector<std::uint32_t>& pixels, std::string& reason) {
    // The client area with the menu bar above it, as the toolkit on Linux pictures a window:
    // the frame is the window manager's there.
    RECT frame{};
    RECT client{};
    if (!window || !::GetWindowRect(W(window), &frame) || !::GetClientRect(W(window), &client)) {
        reason = "there is no window";
        return false;
    }
    POINT origin{0, 0};
    ::ClientToScreen(W(window), &origin);
    int top = origin.y;
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (::GetMenu(W(window)) && ::GetMenuBarInfo(W(window), OBJID_MENU, 0, &bar))
        top = std::min<int>(top, bar.rcBar.top);
    width = client.right;
    // With the client area starting at y 80, 600 high, and the menu bar at y 60, top is 60 and the
    // height is 80 + 600 - 60 = 620.
    height = origin.y + client.bottom - top;
    // A window DC has its origin at the frame's corner, so the screen positions are made relative
    // to that.
    const int fromX = origin.x - frame.left;
    const int fromY = top - frame.top;
    if (width <= 0 || height <= 0) {
        reason = "the window has no size";
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    // At four bytes a pixel the rows need no padding, so the bits can be copied as one block.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (!bitmap || !memory) {
        if (memory)
            ::DeleteDC(memory);
        reason = "no memory for the picture";
        return false;
    }
    // Kept to be selected back, since a bitmap cannot be deleted while a DC holds it.
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    // What the window shows on screen, children included.
    HDC windowDc = ::GetWindowDC(W(window));
    BOOL done = ::BitBlt(memory, 0, 0, width, height, windowDc, fromX, fromY, SRCCOPY);
    ::ReleaseDC(W(window), windowDc);
    ::GdiFlush();
    if (done) {
        // The flush above must come first: GDI may batch drawing, and the section's memory is
        // complete only once the batch has run.
        const auto* source = static_cast<const std::uint32_t*>(bits);
        pixels.assign(source, source + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // GDI gives the top byte no meaning, so it is cleared to make equal colours equal numbers.
        for (std::uint32_t& p : pixels)
            p &= 0x00FFFFFFu;
    } else {
        reason = "the window could not be drawn";
    }
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    return done != FALSE;
}

// Gives the same font with smoothing off, or the font passed in if it is null or cannot be
// described or made. Copies are shared between callers and must not be deleted by them.
void* UnsmoothedFont(void* font) {
    LOGFONTW description{};
    if (font == nullptr || ::GetObjectW(static_cast<HFONT>(font), sizeof description, &description) == 0)
        return font;
    description.lfQuality = NONANTIALIASED_QUALITY;
    // By what the font is, not by its handle, which the system gives out again once a font is gone.
    static auto& made = *new std::map<std::string, HFONT>;
    // The key is taken after the quality is overwritten, so fonts that differ only in smoothing
    // share one copy.
    const std::string key(reinterpret_cast<const char*>(&description), sizeof description);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    HFONT unsmoothed = ::CreateFontIndirectW(&description);
    if (unsmoothed == nullptr)
        return font;
    made.emplace(key, unsmoothed);
    return unsmoothed;
}

namespace {

// A window that reports no font leaves the DC's font unchanged, because selecting null does
// nothing.
void SelectDrawingFont(HWND window, HDC dc) {
    ::SelectObject(
        dc, static_cast<HGDIOBJ>(UnsmoothedFont(reinterpret_cast<void*>(::SendMessageW(window, WM_GETFONT, 0, 0)))));
}

} // namespace

// A DC obtained here must go back through ReleaseWindowDC with the same window.
void* WindowDC(void* window) {
    HDC dc = ::GetDC(W(window));
    if (dc)
        SelectDrawingFont(W(window), dc);
    return dc;
}

void ReleaseWindowDC(void* window, void* dc) {
    ::ReleaseDC(W(window), static_cast<HDC>(dc));
}

// The state is allocated even when no DC comes back, so EndPaintDC must be called exactly once for
// each call; it frees the state.
void* BeginPaintDC(void* window, void*& paintState) {
    auto* paint = new PAINTSTRUCT{};
    paintState = paint;
    HDC dc = ::BeginPaint(W(window), paint);
    if (dc)
        SelectDrawingFont(W(window), dc);
    return dc;
}

void EndPaintDC(void* window, void* paintState) {
    auto* paint = static_cast<PAINTSTRUCT*>(paintState);
    ::EndPaint(W(window), paint);
    delete paint;
}

// Opaque text output with no characters fills the box with the background colour, needing no
// brush. The DC keeps that background colour afterwards.
void FillBox(void* dc, const Box& box, std::uint32_t color) {
    const RECT r = R(box);
    ::SetBkColor(static_cast<HDC>(dc), C(color));
    ::ExtTextOutW(static_cast<HDC>(dc), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// Returns the previous colour, so a caller can put it back; SetBackColour does the same.
std::uint32_t SetTextColour(void* dc, std::uint32_t color) {
    return ::SetTextColor(static_cast<HDC>(dc), C(color));
}

std::uint32_t SetBackColour(void* dc, std::uint32_t color) {
    return ::SetBkColor(static_cast<HDC>(dc), C(color));
}

namespace {

// Styles other than PS_DOT become solid. The caller deletes the pen unless it is the null one,
// which is a stock object.
HPEN MakePen(int style, int width, std::uint32_t color, bool nullPen) {
    if (nullPen)
        return static_cast<HPEN>(::GetStockObject(NULL_PEN));
    return ::CreatePen(style == PS_DOT ? PS_DOT : PS_SOLID, width, C(color));
}

// The layer's dotted line is every other pixel, the first one set, on every system: the
// system's own PS_DOT draws short dashes, and where its alternate pen starts is its own.
bool Dotted(int penStyle, int penWidth, bool nullPen) {
    // Wider dotted pens go to GDI.
    return penStyle == PS_DOT && penWidth <= 1 && !nullPen;
}

// The pixels from (x1, y1) up to, not including, (x2, y2); on tells whether the next one is set.
void DotLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color, bool& on) {
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i < steps; ++i) {
        if (on)
            ::SetPixelV(hdc, x1 + MulDiv(x2 - x1, i, steps), y1 + MulDiv(y2 - y1, i, steps), color);
        on = !on;
    }
}

} // namespace

// Right and bottom lie just outside the outline, as in GDI's Rectangle, on both the dotted path
// and the pen path.
void Outline(void* dc, const Box& box, int penStyle, int penWidth, std::uint32_t penColor, bool nullPen,
             bool hollowBrush) {
    HDC hdc = static_cast<HDC>(dc);
    if (Dotted(penStyle, penWidth, nullPen) && box.right > box.left && box.bottom > box.top) {
        if (!hollowBrush) {
            const RECT inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
            ::FillRect(hdc, &inside, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        }
        const int right = box.right - 1;
        const int bottom = box.bottom - 1;
        bool on = true;
        // Going round would cover the same pixels twice. A box 5 wide and 1 high gets pixels 0 and
        // 2 from DotLine, and pixel 4 is added after it because DotLine leaves out its end.
        if (right == box.left || bottom == box.top) { // one pixel wide or high: a line
            DotLine(hdc, box.left, box.top, right, bottom, C(penColor), on);
            if (on)
                ::SetPixelV(hdc, right, bottom, C(penColor));
            return;
        }
        // Round the outline from the top-left pixel, each pixel once.
        DotLine(hdc, box.left, box.top, right, box.top, C(penColor), on);
        // Each side leaves its last corner to the next one. A box 4 by 3 has 3 + 2 + 3 + 2 = 10
        // pixels; the count is always even, so the pattern closes without two set pixels meeting
        // at the start.
        DotLine(hdc, right, box.top, right, bottom, C(penColor), on);
        DotLine(hdc, right, bottom, box.left, bottom, C(penColor), on);
        DotLine(hdc, box.left, bottom, box.left, box.top, C(penColor), on);
        return;
    }
    HPEN pen = MakePen(penStyle, penWidth, penColor, nullPen);
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    HGDIOBJ oldBrush = ::SelectObject(hdc, ::GetStockObject(hollowBrush ? NULL_BRUSH : WHITE_BRUSH));
    // Otherwise the gaps of a dotted pen would be filled with the background colour.
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    ::Rectangle(hdc, box.left, box.top, box.right, box.bottom);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, oldBrush);
    ::SelectObject(hdc, oldPen);
    if (!nullPen)
        ::DeleteObject(pen);
}

// The end point is not drawn, by DotLine or by LineTo, so joined lines do not draw their shared
// point twice.
void Line(void* dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, std::uint32_t penColor) {
    HDC hdc = static_cast<HDC>(dc);
    if (Dotted(penStyle, penWidth, false)) {
        bool on = true;
        DotLine(hdc, x1, y1, x2, y2, C(penColor), on);
        return;
    }
    HPEN pen = MakePen(penStyle, penWidth, penColor, false);
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    ::MoveToEx(hdc, x1, y1, nullptr);
    ::LineTo(hdc, x2, y2);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(pen);
}

// Drawn by inverting, so a second call with the same box removes it.
void FocusBox(void* dc, const Box& box) {
    const RECT r = R(box);
    ::DrawFocusRect(static_cast<HDC>(dc), &r);
}

// Text gets the DC's background colour behind it, and an ampersand is shown rather than
// underlining the next letter. Returns the height DrawTextW reports.
int DrawTextIn(void* dc, const std::wstring& text, Box& box, std::uint32_t format) {
    RECT r = R(box);
    HDC hdc = static_cast<HDC>(dc);
    const int oldMode = ::SetBkMode(hdc, OPAQUE);
    const int height = ::DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
    ::SetBkMode(hdc, oldMode);
    return height;
}

// Zero sizes without DI_DEFAULTSIZE mean the icon's own size.
void DrawIconAt(void* dc, int x, int y, void* icon) {
    ::DrawIconEx(static_cast<HDC>(dc), x, y, static_cast<HICON>(icon), 0, 0, 0, nullptr, DI_NORMAL);
}

// Expects width times height values 0x00RRGGBB, top row first; null pixels give a bitmap of zeros.
// The caller frees the result with DeleteBitmap.
void* BitmapFromPixels(int width, int height, const std::uint32_t* pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, matching the order of the input.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (pixels)
            std::memcpy(bits, pixels, count * sizeof(std::uint32_t));
        else
            std::memset(bits, 0, count * sizeof(std::uint32_t));
    }
    return bitmap;
}

void DeleteBitmap(void* bitmap) {
    if (bitmap)
        ::DeleteObject(static_cast<HBITMAP>(bitmap));
}

void* IconFromPng(const unsigned char* png, std::size_t size, int pixels) {
    // Windows Vista and later take PNG-compressed images in an icon resource's bits.
    return ::CreateIconFromResourceEx(const_cast<PBYTE>(png), static_cast<DWORD>(size), TRUE, 0x00030000, pixels,
                                      pixels, LR_DEFAULTCOLOR);
}

namespace {

constexpr const char* kPlainText = "text/plain";

constexpr const char* kHtml = "text/html";

// Registering a name again returns the same id, in other programs too, so nothing needs to be
// remembered between calls.
UINT FormatId(const std::string& mimeType) {
    if (mimeType == kPlainText)
        return CF_UNICODETEXT;
    if (mimeType == kHtml)
        return ::RegisterClipboardFormatW(L"HTML Format"); // what office programs paste tables from
    return ::RegisterClipboardFormatW(kio::WideFromUtf8(mimeType).c_str());
}

// The system's HTML clipboard format: a header of byte offsets, then the document with the
// copied fragment marked.
std::string HtmlClipboardText(const std::string& fragment) {
    const std::string before = "<html><body>\r\n<!--StartFragment-->";
    const std::string after = "<!--EndFragment-->\r\n</body></html>";
    const char* const header = "Version:0.9\r\nStartHTML:%010llu\r\nEndHTML:%010llu\r\n"
                               "StartFragment:%010llu\r\nEndFragment:%010llu\r\n";
    // The zero-padded numbers keep the header's length fixed, so offsets can be computed before it
    // is written. Changing the header text means changing this too.
    const std::size_t headerSize = 105; // the header with its four ten-digit numbers
    // Offsets count bytes from the start of the header. For a fragment of 8 bytes, start is 105 +
    // 34 = 139, end is 147 and EndHTML is 147 + 34 = 181.
    const std::size_t start = headerSize + before.size();
    const std::size_t end = start + fragment.size();
    char text[headerSize + 1];
    std::snprintf(text, sizeof text, header, static_cast<unsigned long long>(headerSize),
                  static_cast<unsigned long long>(end + after.size()), static_cast<unsigned long long>(start),
                  static_cast<unsigned long long>(end));
    return std::string(text, headerSize) + before + fragment + after;
}

// Undoes HtmlClipboardText, also for clips whose header has other fields or lengths. The colon in
// the names keeps them from matching the fragment comments.
std::string HtmlFragment(const std::string& clip) {
    const auto offset = [&clip](const char* name) -> std::size_t {
        const std::size_t at = clip.find(name);
        return at == std::string::npos ? std::string::npos
                                       : std::strtoul(clip.c_str() + at + std::strlen(name), nullptr, 10);
    };
    const std::size_t start = offset("StartFragment:");
    const std::size_t end = offset("EndFragment:");
    // With offsets absent or out of range, the whole clip is returned rather than nothing.
    if (start == std::string::npos || end == std::string::npos || start > end || end > clip.size())
        return clip;
    return clip.substr(start, end - start);
}

// The clipboard must be open. Size is in bytes and includes any terminator the format needs.
bool PutGlobal(UINT format, const void* data, std::size_t size) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return false;
    void* target = ::GlobalLock(memory);
    std::memcpy(target, data, size);
    ::GlobalUnlock(memory);
    // Once this succeeds the system owns the block, so it is freed here only on failure.
    if (!::SetClipboardData(format, memory)) {
        ::GlobalFree(memory);
        return false;
    }
    return true;
}

} // namespace

bool SetClipboard(const std::vector<std::pair<std::string, std::string>>& formats) {
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    // The call stands before "&& done" below, so the remaining formats are still tried after one
    // fails.
    bool done = true;
    for (const auto& [type, bytes] : formats) {
        if (type == kPlainText) {
            const std::wstring text = kio::WideFromUtf8(bytes);
            // The terminator belongs to the format: "ab" takes (2 + 1) * 2 = 6 bytes.
            done = PutGlobal(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t)) && done;
        } else if (type == kHtml) {
            const std::string html = HtmlClipboardText(bytes);
            done = PutGlobal(FormatId(type), html.c_str(), html.size() + 1) && done;
        } else {
            // A private format is its length, then its bytes: the system may round a block up.
            std::string block(sizeof(std::uint64_t), '\0');
            const std::uint64_t length = bytes.size();
            std::memcpy(block.data(), &length, sizeof length);
            block += bytes;
            done = PutGlobal(FormatId(type), block.data(), block.size()) && done;
        }
    }
    ::CloseClipboard();
    return done;
}

// Empty when the format is absent, the clipboard cannot be opened or a private block does not hold
// the length it states.
std::optional<std::string> GetClipboard(const std::string& mimeType) {
    const UINT format = FormatId(mimeType);
    if (!::IsClipboardFormatAvailable(format) || !::OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::string> result;
    // The block still belongs to the clipboard: it is unlocked but not freed, and its contents are
    // copied out before the clipboard closes.
    if (HANDLE memory = ::GetClipboardData(format)) {
        const void* data = ::GlobalLock(memory);
        const std::size_t size = ::GlobalSize(memory);
        if (data && format == CF_UNICODETEXT) {
            const auto* text = static_cast<const wchar_t*>(data);
            // The block may be larger than its text or lack a terminator, so the search for the
            // end is bounded by its size.
            result = kio::Utf8FromWide(std::wstring_view(text, wcsnlen(text, size / sizeof(wchar_t))));
        } else if (data && mimeType == kHtml) {
            const auto* text = static_cast<const char*>(data);
            result = HtmlFragment(std::string(text, strnlen(text, size)));
        } else if (data && size >= sizeof(std::uint64_t)) {
            std::uint64_t length = 0;
            std::memcpy(&length, data, sizeof length);
            // Subtracting cannot wrap, since size is at least 8 here, while adding to a huge
            // length could. A 5-byte value in a block rounded up to 16 passes as 5 <= 8 and
            // returns 5 bytes.
            if (length <= size - sizeof length)
                result = std::string(static_cast<const char*>(data) + sizeof length, static_cast<std::size_t>(length));
        }
        ::GlobalUnlock(memory);
    }
    ::CloseClipboard();
    return result;
}

std::optional<std::wstring> ChooseSaveFileName(void* owner, const std::wstring& caption, const std::wstring& suggested,
                                               const std::wstring& filter) {
    // "PDF 文件 (*.pdf)": the pattern is what the parentheses hold.
    std::wstring pattern = L"*.*";
    // Searching from the end skips parentheses in the description itself.
    const auto open = filter.rfind(L'(');
    const auto close = filter.rfind(L')');
    if (open != std::wstring::npos && close != std::wstring::npos && close > open + 1)
        pattern = filter.substr(open + 1, close - open - 1);
    // The dialog wants description and pattern, each ended by a null, and one more null after the
    // last pair.
    std::wstring filters = filter + L'\0' + pattern + L'\0' + L'\0';
    // "*.pdf" gives "pdf", which the dialog adds to a name typed without an extension.
    std::wstring extension = pattern.rfind(L"*.", 0) == 0 ? pattern.substr(2) : L"";
    std::vector<wchar_t> file(32768, L'\0');
    // A long suggestion is cut one short of the buffer, so a terminating null remains.
    std::copy_n(suggested.begin(), std::min(suggested.size(), file.size() - 1), file.begin());
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = W(owner);
    request.lpstrFilter = filters.c_str();
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
    request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    // Cancelling and a failed dialog look the same to the caller.
    if (!::GetSaveFileNameW(&request))
        return std::nullopt;
    return std::wstring(file.data());
}

// Once accepted, drops arrive as WM_DROPFILES, which SubclassProc turns into UTF-8 paths for a
// subclassed window.
void AcceptFiles(void* window, bool accept) {
    if (window)
        ::DragAcceptFiles(W(window), accept);
}

std::uint32_t SystemColour(int index) {
    return ::GetSysColor(index);
}

int SystemMetric(int index) {
    return ::GetSystemMetrics(index);
}

} // namespace native
