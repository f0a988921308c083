// The test driver's messages and pictures. This source alone of the driver includes <windows.h>.

#include "NativeTesting.h"

#include "internal/NativeDialogs.h"
#include "internal/NativeWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <array>

namespace testnative {
namespace {

HWND W(void* window) {
    return static_cast<HWND>(window);
}

// Each coordinate is packed as a signed 16-bit value: -1 becomes 0xFFFF and is read back as -1 by
// a handler that sign-extends it. Values beyond that range wrap.
LPARAM Point(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// Mouse messages have flags for Shift and Control but none for Alt, so kAlt adds nothing here.
WPARAM Buttons(unsigned modifiers, WPARAM buttons) {
    return buttons | ((modifiers & kShift) ? MK_SHIFT : 0) | ((modifiers & kControl) ? MK_CONTROL : 0);
}

// The modifier keys held down while a message is handled, as GetKeyState reports them.
class HeldModifiers {
public:
    explicit HeldModifiers(unsigned modifiers) {
        // The complete table is saved, so the destructor can put back every key and not just those
        // changed below.
        GetKeyboardState(m_before.data());
        std::array<BYTE, 256> state = m_before;
        // The high bit marks a key as down. Keys not asked for are set to up, so a Shift really
        // held by someone at the keyboard does not leak into the test. Generic and left-hand codes
        // are set together, for handlers that ask for either.
        const auto hold = [&state](int key, bool down) { state[static_cast<std::size_t>(key)] = down ? 0x80 : 0; };
        hold(VK_SHIFT, modifiers & kShift);
        hold(VK_LSHIFT, modifiers & kShift);
        hold(VK_CONTROL, modifiers & kControl);
        hold(VK_LCONTROL, modifiers & kControl);
        hold(VK_MENU, modifiers & kAlt);
        hold(VK_LMENU, modifiers & kAlt);
        SetKeyboardState(state.data());
    }
    // A copy would restore the saved table a second time, possibly in the middle of another hold.
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;
    ~HeldModifiers() { SetKeyboardState(m_before.data()); }

private:
    std::array<BYTE, 256> m_before{};
};

// One message as the running dialog's loop hands it on.
void Deliver(HWND dialog, const std::vector<void*>& accelerators, const MSG& msg) {
    nativedlg::DeliverMessage(dialog, accelerators, &msg);
}

// Characters that TranslateMessage made of a key wait in the queue; they go the same way.
void DeliverQueuedCharacters(HWND dialog, const std::vector<void*>& accelerators) {
    MSG msg{};
    // No window is named, so characters for any window of this thread are taken. The range also
    // spans the dead-character and system-key messages that lie between its two ends.
    while (PeekMessageW(&msg, nullptr, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE))
        Deliver(dialog, accelerators, msg);
}

} // namespace

// Goes down one level at a time until the system names no child or the window itself. Invisible
// and transparent children are passed over, disabled ones are not.
void* ChildAt(void* window, int x, int y, int& childX, int& childY) {
    HWND current = W(window);
    POINT point{x, y};
    for (;;) {
        HWND child = ChildWindowFromPointEx(current, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == current)
            break;
        // The point must follow into the child's coordinates before the next step: with a child at
        // (10, 20), the point (15, 25) becomes (5, 5).
        MapWindowPoints(current, child, &point, 1);
        current = child;
    }
    childX = point.x;
    childY = point.y;
    return current;
}

void Click(void* window, int x, int y, unsigned modifiers) {
    // Must live across all three messages: a handler may read the modifiers from wParam or from
    // GetKeyState, and both have to agree.
    HeldModifiers held(modifiers);
    SendMessageW(W(window), WM_MOUSEMOVE, Buttons(modifiers, 0), Point(x, y));
    SendMessageW(W(window), WM_LBUTTONDOWN, Buttons(modifiers, MK_LBUTTON), Point(x, y));
    // wParam tells what is still down after the event, so the release no longer carries
    // MK_LBUTTON. The messages are sent, so the handlers have run when this returns; what they
    // post still waits.
    SendMessageW(W(window), WM_LBUTTONUP, Buttons(modifiers, 0), Point(x, y));
}

void DoubleClick(void* window, int x, int y) {
    SendMessageW(W(window), WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    SendMessageW(W(window), WM_LBUTTONUP, 0, Point(x, y));
    // A window without CS_DBLCLKS gets a second press instead.
    const bool takesDouble = (GetClassLongPtrW(W(window), GCL_STYLE) & CS_DBLCLKS) != 0;
    SendMessageW(W(window), takesDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    SendMessageW(W(window), WM_LBUTTONUP, 0, Point(x, y));
}

void RightClick(void* window, int x, int y) {
    SendMessageW(W(window), WM_RBUTTONDOWN, MK_RBUTTON, Point(x, y));
    // The system's default handling of the release sends WM_CONTEXTMENU.
    SendMessageW(W(window), WM_RBUTTONUP, 0, Point(x, y));
}

void PressKey(void* dialog, const std::vector<void*>& accelerators, unsigned virtualKey, unsigned modifiers) {
    // Keyboard input belongs to the focused window; the dialog stands in when there is none.
    HWND target = GetFocus();
    if (target == nullptr)
        target = W(dialog);
    HeldModifiers held(modifiers);
    const bool alt = (modifiers & kAlt) != 0;
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // Packs what a real key message carries: repeat count 1, the scan code from bit 16 and the Alt
    // flag in bit 29. Scan code 0x1C without Alt gives 0x001C0001.
    const LPARAM down = 1 | static_cast<LPARAM>(scan << 16) | (alt ? (1 << 29) : 0);
    // Bit 30 says the key was down before and bit 31 that it is being released, so the same
    // example becomes 0xC01C0001.
    const LPARAM up = down | (1U << 30) | (1U << 31);
    MSG msg{};
    msg.hwnd = target;
    // With Alt held the system uses the SYSKEY messages, which menus and their mnemonics depend
    // on.
    msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    msg.wParam = virtualKey;
    msg.lParam = down;
    msg.time = GetTickCount();
    Deliver(W(dialog), accelerators, msg);
    // Before the release, so that the window sees press, character, release in the order of real
    // typing.
    DeliverQueuedCharacters(W(dialog), accelerators);
    // The release goes to whichever window has the focus now.
    msg.hwnd = GetFocus() != nullptr ? GetFocus() : target;
    msg.message = alt ? WM_SYSKEYUP : WM_KEYUP;
    msg.lParam = up;
    // The press may have destroyed the target, as Escape can when it closes a dialog. The release
    // gets no accelerators, so that it cannot run a command a second time.
    if (IsWindow(msg.hwnd))
        Deliver(W(dialog), {}, msg);
}

// Sends WM_CHAR directly with no key press before it, so the keyboard layout plays no part. A
// character beyond the first 65536 arrives as its two UTF-16 halves, in two messages.
void TypeCharacters(void* dialog, const std::wstring& text) {
    for (const wchar_t c : text) {
        // Asked again for each character because handling one may move the focus. Once no window
        // has it, the rest of the text is dropped without an error.
        HWND target = GetFocus();
        if (target == nullptr)
            return;
        MSG msg{};
        msg.hwnd = target;
        msg.message = WM_CHAR;
        msg.wParam = static_cast<WPARAM>(c);
        msg.lParam = 1;
        // The empty accelerator list keeps typed text from setting off a command.
        Deliver(W(dialog), {}, msg);
    }
}

void Pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The quit message is meant for an outer loop: it is posted again so that loop still ends,
        // and pumping stops, since it would otherwise be fetched here over and over.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Wait(int milliseconds) {
    // A negative time counts as 0, and the queue is still pumped. The loop compares the signed
    // difference, which survives the tick counter's wrap: with an end of 5 and a present of
    // 0xFFFFFFFB the difference is 10, so it goes on.
    const DWORD end = GetTickCount() + static_cast<DWORD>(std::max(milliseconds, 0));
    do {
        Pump();
        // Sleeps until input arrives or 10 milliseconds pass, which keeps the wait from spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (static_cast<int>(end - GetTickCount()) > 0);
    Pump();
}

void* FocusWindow() {
    return GetFocus();
}

void SetFocusTo(void* window) {
    SetFocus(W(window));
}

void* ActiveWindow() {
    return GetActiveWindow();
}

// The system may refuse or delay the change, so it is requested and then polled, up to 50 times
// with 10 milliseconds of pumping each, about half a second. Success is judged by this thread's
// active window, not by the foreground window.
bool Activate(void* window) {
    SetForegroundWindow(W(window));
    SetActiveWindow(W(window));
    for (int tries = 0; tries < 50 && GetActiveWindow() != W(window); ++tries)
        Wait(10);
    return GetActiveWindow() == W(window);
}

void* OtherWindow() {
    // The initializer runs at the first call; later calls reuse the window and do not register the
    // class again.
    static HWND other = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof(type);
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        type.lpszClassName = L"KioTestOtherWindow";
        RegisterClassExW(&type);
        return CreateWindowExW(0, type.lpszClassName, L"other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }();
    // Outside the initializer because Hide may have hidden the window since; a caller that wants
    // it just to hide it therefore shows it first.
    ShowWindow(other, SW_SHOW);
    return other;
}

void Hide(void* window) {
    ShowWindow(W(window), SW_HIDE);
}

void Resize(void* window, int width, int height) {
    SetWindowPos(W(window), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Close(void* window) {
    SendMessageW(W(window), WM_SYSCOMMAND, SC_CLOSE, 0);
}

Canvas MakeCanvas(int width, int height, std::uint32_t fillRgb, void* fontOfWindow) {
    Canvas canvas;
    // A bitmap needs at least one pixel each way, so zero and negative sizes become 1; callers
    // must read the size back from the canvas.
    canvas.width = std::max(width, 1);
    canvas.height = std::max(height, 1);
    canvas.dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = canvas.width;
    // A negative height asks for rows from the top, which the pixel indexing y * width + x relies
    // on.
    info.bmiHeader.biHeight = -canvas.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(static_cast<HDC>(canvas.dc), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    canvas.bitmap = bitmap;
    // This memory belongs to the bitmap and goes with it, so the pointer must not be used after
    // FreeCanvas.
    canvas.bits = static_cast<std::uint32_t*>(bits);
    // The bitmap selected before is kept because FreeCanvas has to put it back.
    canvas.before = SelectObject(static_cast<HDC>(canvas.dc), bitmap);
    if (canvas.bits != nullptr)
        std::fill_n(canvas.bits, static_cast<std::size_t>(canvas.width) * canvas.height, fillRgb);
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    if (fontOfWindow != nullptr) {
        // A window that was never given a font answers null, and the stock font stays in use.
        if (auto* own = reinterpret_cast<HGDIOBJ>(SendMessageW(W(fontOfWindow), WM_GETFONT, 0, 0)))
            font = own;
    }
    // As the layer's own drawing contexts hold it.
    SelectObject(static_cast<HDC>(canvas.dc), static_cast<HGDIOBJ>(native::UnsmoothedFont(font)));
    return canvas;
}

void FlushDrawing() {
    GdiFlush();
}

void FreeCanvas(Canvas& canvas) {
    if (canvas.dc == nullptr)
        return;
    // The old bitmap goes back in first: one that is still selected into a context cannot be
    // deleted.
    SelectObject(static_cast<HDC>(canvas.dc), canvas.before);
    DeleteObject(canvas.bitmap);
    DeleteDC(static_cast<HDC>(canvas.dc));
    // Clearing the handles makes a second call on the same object do nothing. Copies of the struct
    // keep the old values and must not be freed as well.
    canvas = {};
}

bool CaptureClient(void* window, int& width, int& height, std::vector<std::uint32_t>& pixels) {
    RECT client{};
    // An empty client area fails before the outputs are touched; a failed PrintWindow, in
    // contrast, returns false with the outputs already filled.
    if (!GetClientRect(W(window), &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    Canvas canvas = MakeCanvas(client.right, client.bottom, 0, nullptr);
    const BOOL printed = PrintWindow(W(window), static_cast<HDC>(canvas.dc), PW_CLIENTONLY);
    // GDI may still hold drawing back in a batch, and the bits are read directly next.
    GdiFlush();
    width = canvas.width;
    height = canvas.height;
    pixels.assign(canvas.bits, canvas.bits + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    FreeCanvas(canvas);
    return printed != FALSE;
}

WorkBox WorkArea() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.left, area.top, area.right, area.bottom};
}

WorkBox ChildBox(void* child) {
    RECT box{};
    GetWindowRect(W(child), &box);
    // Treats the rectangle as two points and maps both from the screen to the parent. With the
    // parent's client origin at (100, 100), a box from (110, 120) to (160, 140) becomes (10, 20)
    // to (60, 40).
    MapWindowPoints(nullptr, GetParent(W(child)), reinterpret_cast<POINT*>(&box), 2);
    return {box.left, box.top, box.right, box.bottom};
}

} // namespace testnative

namespace testnative {
namespace {

// Global because a timer procedure gets no data of its own. It is set from ReadNextMessageBox
// until a box has been read, and the caller's vector must live that long. A second request
// meanwhile replaces the first.
std::vector<std::wstring>* g_boxButtons = nullptr;

// Carries the owner into the enumeration and the tip out of it; tip stays null when nothing
// matches.
struct FoundTip {
    HWND owner;
    HWND tip;
};

BOOL CALLBACK FindTip(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<FoundTip*>(data);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && GetWindow(window, GW_OWNER) == found->owner) {
        found->tip = window;
        // FALSE ends the enumeration, so the first matching tip is the one used.
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectButton(HWND window, LPARAM data) {
    auto* buttons = reinterpret_cast<std::vector<std::pair<int, HWND>>*>(data);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpiW(name, L"Button") == 0 && IsWindowVisible(window)) {
        RECT box;
        GetWindowRect(window, &box);
        // The left edge comes first in the pair so that sorting the pairs puts the buttons in
        // reading order.
        buttons->emplace_back(box.left, window);
    }
    return TRUE;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // The reported length may exceed the real one, so the string is cut to what was copied. For a
    // text of two characters the buffer has three, the last for the terminator.
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The test is blocked inside the call that shows the box; this still runs because the box's own
// message loop dispatches timers.
void CALLBACK ReadBoxTimer(HWND /*hwnd*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    HWND box = GetActiveWindow();
    wchar_t name[16] = {};
    GetClassNameW(box, name, 16);
    if (box == nullptr || lstrcmpW(name, L"#32770") != 0 || g_boxButtons == nullptr)
        return; // not open yet: the timer comes again
    // Stopped before the box is read, so that the timer does not come again for it.
    KillTimer(nullptr, id);
    std::vector<std::pair<int, HWND>> buttons;
    EnumChildWindows(box, CollectButton, reinterpret_cast<LPARAM>(&buttons));
    std::sort(buttons.begin(), buttons.end());
    for (const auto& button : buttons)
        g_boxButtons->push_back(WindowText(button.second));
    // Cleared before the click, so nothing is written to the caller's vector after this box.
    g_boxButtons = nullptr;
    // Posted, not sent, so this procedure has returned before the box starts to close. A box
    // without visible buttons stays open.
    if (!buttons.empty())
        PostMessageW(buttons.front().second, BM_CLICK, 0, 0);
}

// Runs from the open menu's own message loop. The timer is killed first, which makes it a single
// shot.
void CALLBACK EndMenuTimer(HWND /*hwnd*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(nullptr, id);
    EndMenu();
}

// Asked by position, since the pop-up titles of a bar have no command to find them by. Text beyond
// 255 characters is cut, and a separator gives an empty string.
std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

// Edits report changes to their parent, so the parent is what gets subclassed. The edit's handle
// serves as the subclass id, which lets several edits of one parent be counted apart. The message
// is always passed on, so the dialog behaves as usual.
LRESULT CALLBACK CountChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && static_cast<UINT_PTR>(lParam) == id)
        ++*reinterpret_cast<int*>(data);
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

std::wstring ToolTipText(void* window) {
    FoundTip found{GetAncestor(W(window), GA_ROOT), nullptr};
    // A tip is a top-level window owned by the root window, not its child, so the thread's windows
    // are searched.
    EnumThreadWindows(GetCurrentThreadId(), FindTip, reinterpret_cast<LPARAM>(&found));
    if (found.tip == nullptr)
        return {};
    wchar_t text[1024] = {};
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = found.owner;
    // Finds tools that were registered with their window handle as id; for others the query fails
    // and the text is empty.
    info.uId = reinterpret_cast<UINT_PTR>(window);
    info.lpszText = text;
    if (!SendMessageW(found.tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)))
        return {};
    // The first query may have replaced the pointer, so it is aimed at the buffer again before the
    // text is fetched.
    info.lpszText = text;
    SendMessageW(found.tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
    return text;
}

std::wstring ShownText(void* window) {
    std::wstring text = WindowText(W(window));
    if (GetWindowLongPtrW(W(window), GWL_STYLE) & ES_PASSWORD) {
        // The mask character is asked of the control itself, and the length is kept: abc masked
        // with * shows as ***.
        const auto mask = static_cast<wchar_t>(SendMessageW(W(window), EM_GETPASSWORDCHAR, 0, 0));
        std::fill(text.begin(), text.end(), mask);
    }
    return text;
}

void SelectAllText(void* edit) {
    SendMessageW(W(edit), EM_SETSEL, 0, -1);
}

void ChooseComboEntry(void* combo, int index) {
    SetFocus(W(combo));
    SendMessageW(W(combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    const auto id = static_cast<WORD>(GetDlgCtrlID(W(combo)));
    // Setting the selection by message does not make the combo box notify its parent, so the
    // notification is sent by hand with the id and handle a real one carries.
    SendMessageW(GetParent(W(combo)), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void ReadNextMessageBox(std::vector<std::wstring>* buttonTexts) {
    g_boxButtons = buttonTexts;
    // Without a window the system picks the timer's id, which the procedure receives and uses to
    // stop it. The timer repeats every 10 milliseconds until a box is found.
    SetTimer(nullptr, 0, 10, ReadBoxTimer);
}

void CloseMenusAtOnce() {
    SetTimer(nullptr, 0, 10, EndMenuTimer);
}

std::vector<std::wstring> MenuBarTitles(void* window, bool rightJustifiedOnly) {
    std::vector<std::wstring> titles;
    HMENU bar = GetMenu(W(window));
    bool right = false;
    for (int position = 0; bar != nullptr && position < GetMenuItemCount(bar); ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(bar, static_cast<UINT>(position), TRUE, &info);
        // Stays true from the first right-justified item on, whatever the flags of later ones.
        // With File, Edit and a right-justified Help, false returns File and Edit, true returns
        // Help.
        right = right || (info.fType & MFT_RIGHTJUSTIFY) != 0;
        if (right == rightJustifiedOnly)
            titles.push_back(MenuText(bar, static_cast<UINT>(position)));
    }
    return titles;
}

std::vector<std::wstring> SystemMenuTexts(void* window) {
    std::vector<std::wstring> texts;
    // FALSE asks for the window's present menu; TRUE would reset it to the default. Separators
    // appear as empty texts, so an index in the result equals the position in the menu.
    HMENU menu = GetSystemMenu(W(window), FALSE);
    for (int position = 0; menu != nullptr && position < GetMenuItemCount(menu); ++position)
        texts.push_back(MenuText(menu, static_cast<UINT>(position)));
    return texts;
}

unsigned MenuItemState(void* menu, unsigned command) {
    // The value for a null menu is the one GetMenuState gives for a command it does not find, so
    // callers test for one value.
    return menu != nullptr ? GetMenuState(static_cast<HMENU>(menu), command, MF_BYCOMMAND) : 0xFFFFFFFF;
}

void* MenuBar(void* window) {
    return GetMenu(W(window));
}

void* SystemMenu(void* window) {
    return GetSystemMenu(W(window), FALSE);
}

void PostCommand(void* window, unsigned message, unsigned command) {
    // Posted, so a command that opens a modal dialog does not block the test here; it runs once
    // the queue is pumped.
    PostMessageW(W(window), message, command, 0);
}

// The counter is written through this pointer for as long as the watch lasts, so it must outlive
// it. StopWatching must be given the same edit, whose handle identifies the subclass.
void WatchTextChanges(void* edit, int* count) {
    SetWindowSubclass(GetParent(W(edit)), CountChanges, reinterpret_cast<UINT_PTR>(edit),
                      reinterpret_cast<DWORD_PTR>(count));
}

void StopWatching(void* edit) {
    // The parent is found through the edit, which is possible just while the edit exists.
    if (IsWindow(W(edit)))
        RemoveWindowSubclass(GetParent(W(edit)), CountChanges, reinterpret_cast<UINT_PTR>(edit));
}

FontFacts DialogFacts(void* dialog) {
    FontFacts facts;
    auto* font = reinterpret_cast<HFONT>(SendMessageW(W(dialog), WM_GETFONT, 0, 0));
    LOGFONTW log{};
    if (font != nullptr && GetObjectW(font, sizeof(log), &log) != 0) {
        facts.family = log.lfFaceName;
        // A negative height means character height and a positive one cell height; the size is
        // reported without the sign, so -11 gives 11.
        facts.pixelSize = log.lfHeight < 0 ? -log.lfHeight : log.lfHeight;
    }
    // A box of 4 by 8 dialog units maps to exactly one base unit each way: with base units of 6 by
    // 13 pixels it becomes 6 by 13.
    RECT units{0, 0, 4, 8};
    MapDialogRect(W(dialog), &units);
    facts.baseX = units.right;
    facts.baseY = units.bottom;
    MENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    if (GetMenu(W(dialog)) != nullptr && GetMenuBarInfo(W(dialog), OBJID_MENU, 0, &bar))
        facts.menuBarHeight = bar.rcBar.bottom - bar.rcBar.top;
    return facts;
}

bool CaptureMenuAndClient(void* window, int& width, int& height, std::vector<std::uint32_t>& pixels) {
    RECT frame{};
    RECT client{};
    if (!GetWindowRect(W(window), &frame) || !GetClientRect(W(window), &client))
        return false;
    POINT origin{0, 0};
    ClientToScreen(W(window), &origin);
    // Without a menu bar the picture starts at the client area; with one it starts higher by the
    // bar's height.
    int top = origin.y;
    MENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    // The bar's height as MetricsOf tells it, right above the client area.
    if (GetMenu(W(window)) != nullptr && GetMenuBarInfo(W(window), OBJID_MENU, 0, &bar))
        top = origin.y - (bar.rcBar.bottom - bar.rcBar.top);
    // Covers the frame too, because both ways of copying below start at the window's outer corner.
    // The wanted part is cut out afterwards.
    Canvas canvas = MakeCanvas(frame.right - frame.left, frame.bottom - frame.top, 0, nullptr);
    // What the screen shows, once everything waiting has been painted; PrintWindow where the
    // window is not on the screen.
    RedrawWindow(W(window), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC screen = GetDC(nullptr);
    // In the background the window may be covered by others, and the screen would then show their
    // pixels.
    const bool onScreen = IsWindowVisible(W(window)) && GetForegroundWindow() == W(window);
    BOOL printed = onScreen && BitBlt(static_cast<HDC>(canvas.dc), 0, 0, canvas.width, canvas.height, screen,
                                      frame.left, frame.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    if (!printed)
        printed = PrintWindow(W(window), static_cast<HDC>(canvas.dc), 0);
    GdiFlush();
    // Offsets of the wanted part inside the copy. With the frame at (100, 100), the client origin
    // at (108, 150) and a bar 20 high, top is 130, left 8 and first 30; a client 200 high gives a
    // picture 220 high.
    const int left = origin.x - frame.left;
    const int first = top - frame.top;
    width = client.right;
    height = origin.y + client.bottom - top;
    // Filled with zeros first, so points that fall outside the copy come out black.
    pixels.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = left + x;
            const int sy = first + y;
            if (sx >= 0 && sy >= 0 && sx < canvas.width && sy < canvas.height)
                pixels[static_cast<std::size_t>(y) * width + x] =
                    canvas.bits[static_cast<std::size_t>(sy) * canvas.width + sx] & 0xFFFFFF;
        }
    }
    FreeCanvas(canvas);
    return printed != FALSE;
}

bool DropFilesAt(void* window, int x, int y, const std::vector<std::wstring>& paths) {
    int childX = 0;
    int childY = 0;
    HWND target = W(ChildAt(window, x, y, childX, childY));
    // Climbs from the deepest child towards the top, so a control that takes no files lets its
    // parent have them.
    while (target != nullptr && !(GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
        // Stops at a top-level window, since GetParent would go on to its owner, which does not
        // lie under the point.
        if (!(GetWindowLongPtrW(target, GWL_STYLE) & WS_CHILD))
            return false;
        target = GetParent(target);
    }
    // The root is checked as well: a dialog disabled by a modal one above it has children that
    // still count as enabled themselves.
    if (target == nullptr || !IsWindowEnabled(GetAncestor(target, GA_ROOT)) || !IsWindowEnabled(target))
        return false;
    // Each name takes its length plus a terminator, and one more ends the list: names of 4 and 5
    // characters need 1 + 5 + 6 = 12.
    std::size_t chars = 1;
    for (const std::wstring& path : paths)
        chars += path.size() + 1;
    // The zeroed memory supplies all the terminators, so the copying below just steps over them.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    if (memory == nullptr)
        return false;
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    POINT at{x, y};
    // The receiver expects the point in its own client coordinates, not those of the window the
    // caller named.
    MapWindowPoints(W(window), target, &at, 1);
    drop->pt = at;
    drop->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES));
    for (const std::wstring& path : paths) {
        std::copy(path.begin(), path.end(), names);
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    // From here the memory belongs to the receiver, which releases it with DragFinish, so it must
    // not be touched or freed here. The function returns before the drop is handled; that waits
    // until the queue is pumped.
    PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    return true;
}

} // namespace testnative
