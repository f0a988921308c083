// The controls level's bridge to Win32: the system's EDIT, COMBOBOX, BUTTON and STATIC
// classes, and menus. The only source of the level that includes <windows.h>.

#include "internal/NativeControls.h"

#include <windows.h>

#include <commctrl.h>

#include <vector>

namespace nativectl {

namespace {

HWND W(void* window) {
    return static_cast<HWND>(window);
}

const wchar_t* ClassOf(Kind kind) {
    switch (kind) {
    case Kind::Edit:
        return L"EDIT";
    case Kind::ComboBox:
        return L"COMBOBOX";
    case Kind::Button:
        return L"BUTTON";
    case Kind::Static:
        return L"STATIC";
    case Kind::ListView:
        return WC_LISTVIEWW;
    }
    return L"STATIC";
}

// Ctrl+A selects an edit's whole text, as on Linux and in later edits of Windows; the
// system's edit of older versions takes it as a character it refuses.
LRESULT CALLBACK SelectAllOnCtrlA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // 0x01 is the character Ctrl+A produces. Returning 0 here keeps it from the edit's own
    // procedure.
    if (message == WM_CHAR && wParam == 0x01) {
        ::SendMessageW(window, EM_SETSEL, 0, -1);
        return 0;
    }
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(window, SelectAllOnCtrlA, 1);
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// A checked radio button keeps the tab stop its template gave it: the system's button takes
// WS_TABSTOP whenever it is checked, so Tab would also stop at the group's choice, and the
// dialog's tab order is the template's.
LRESULT CALLBACK KeepTabStop(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR tabStop) {
    // The subclass must come off before the window is gone. The ID 2 has to match the one given to
    // SetWindowSubclass in Create, as 1 does for SelectAllOnCtrlA.
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(window, KeepTabStop, 2);
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    // The button handles the message first, so a style change it makes is already there to
    // compare. tabStop is either 0 or exactly WS_TABSTOP, as Create passes it, and can be compared
    // with the masked style directly.
    const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    if ((style & WS_TABSTOP) != tabStop)
        ::SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~WS_TABSTOP) | tabStop));
    return result;
}

} // namespace

void* Create(void* parent, Kind kind, int id, std::uint32_t style, const std::wstring& text, int x, int y, int width,
             int height) {
    DWORD exStyle = 0;
    // A bordered edit or list has the sunken edge of dialog templates since Windows 95.
    if ((kind == Kind::Edit || kind == Kind::ListView) && (style & WS_BORDER)) {
        // The flat border gives way to the sunken edge, otherwise the control would show both.
        style &= ~static_cast<std::uint32_t>(WS_BORDER);
        exStyle |= WS_EX_CLIENTEDGE;
    }
    // Without this style a drop-down list longer than its box has no scroll bar.
    if (kind == Kind::ComboBox)
        style |= WS_VSCROLL;
    // For a child window the menu parameter carries the control ID, which comes back in
    // WM_COMMAND.
    HWND window =
        ::CreateWindowExW(exStyle, ClassOf(kind), text.c_str(), style | WS_CHILD, x, y, width, height, W(parent),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return nullptr;
    ::SendMessageW(window, WM_SETFONT, ::SendMessageW(W(parent), WM_GETFONT, 0, 0), FALSE);
    // The button type is a number in the low bits, not a set of flags, so it is masked and
    // compared whole: BS_AUTORADIOBUTTON is 9, and testing single bits would also match other
    // types.
    if (kind == Kind::Edit)
        ::SetWindowSubclass(window, SelectAllOnCtrlA, 1, 0);
    else if (kind == Kind::Button && (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        ::SetWindowSubclass(window, KeepTabStop, 2, style & WS_TABSTOP);
    else if (kind == Kind::ComboBox) {
        // Typing in an editable combo goes to its inner edit, a window of its own, so the subclass
        // belongs there and not on the combo.
        if (void* field = ComboTextField(window))
            ::SetWindowSubclass(W(field), SelectAllOnCtrlA, 1, 0);
    }
    return window;
}

void* ComboTextField(void* combo) {
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the size is filled in first.
    info.cbSize = sizeof info;
    if (!::GetComboBoxInfo(W(combo), &info))
        return nullptr;
    // The system can name the combo itself as the item when there is no separate text field; that
    // counts as none.
    return info.hwndItem != W(combo) ? info.hwndItem : nullptr;
}

// Returns the new entry's index, which in a sorted combo need not be the last, or a negative value
// on failure.
int ComboAdd(void* combo, const std::wstring& text) {
    return static_cast<int>(::SendMessageW(W(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int ComboCount(void* combo) {
    return static_cast<int>(::SendMessageW(W(combo), CB_GETCOUNT, 0, 0));
}

// Gives -1 when nothing is selected.
int ComboSelection(void* combo) {
    return static_cast<int>(::SendMessageW(W(combo), CB_GETCURSEL, 0, 0));
}

// An index of -1 clears the selection; the system answers -1 for that too, so the result alone
// does not tell it from a bad index.
int ComboSelect(void* combo, int index) {
    return static_cast<int>(::SendMessageW(W(combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

std::wstring ComboItem(void* combo, int index) {
    const LRESULT length = ::SendMessageW(W(combo), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // A bad index gives CB_ERR, which is negative, and so yields the same empty string as an empty
    // entry.
    if (length < 0)
        return {};
    // The length leaves out the terminating null that CB_GETLBTEXT also writes. For "Red" it is 3:
    // the buffer takes 4 characters and is then cut back to 3.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(W(combo), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int Checked(void* button) {
    return static_cast<int>(::SendMessageW(W(button), BM_GETCHECK, 0, 0));
}

void Check(void* button, int state) {
    ::SendMessageW(W(button), BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

// The control shows a copy, so the caller keeps its own bitmap. The copy shown before comes back
// from STM_SETIMAGE and is deleted here, which relies on pictures being set through this function.
// A null bitmap clears the picture.
void ShowBitmap(void* control, void* bitmap) {
    HANDLE copy = bitmap ? ::CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION) : nullptr;
    auto* previous = reinterpret_cast<HANDLE>(
        ::SendMessageW(W(control), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(copy)));
    if (previous)
        ::DeleteObject(previous);
}

// Unlike ShowBitmap this makes no copy: the icon stays the caller's and must outlive its display.
void ShowIcon(void* control, void* icon) {
    ::SendMessageW(W(control), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

// A range of 0 to -1 selects the whole text, and a start of -1 removes the selection.
void EditSelect(void* edit, int start, int end) {
    ::SendMessageW(W(edit), EM_SETSEL, static_cast<WPARAM>(start), end);
}

void EditSelection(void* edit, int& start, int& end) {
    // The positions are read through pointers because the message's return value packs them into
    // 16 bits each, too few for long texts. Equal values mean a bare caret.
    DWORD from = 0;
    DWORD to = 0;
    ::SendMessageW(W(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = static_cast<int>(from);
    end = static_cast<int>(to);
}

void* NewMenuBar() {
    return ::CreateMenu();
}

void* NewPopup() {
    return ::CreatePopupMenu();
}

// With MF_POPUP in the flags, idOrPopup is the submenu's handle, which the menu then owns and
// destroys with itself.
bool Append(void* menu, std::uint32_t flags, std::uintptr_t idOrPopup, const std::wstring& text) {
    return ::AppendMenuW(static_cast<HMENU>(menu), flags, idOrPopup, (flags & MF_SEPARATOR) ? nullptr : text.c_str()) !=
           FALSE;
}

// Searches submenus as well, and gives 0xFFFFFFFF when no item has the ID.
std::uint32_t ItemState(void* menu, std::uint32_t id) {
    return ::GetMenuState(static_cast<HMENU>(menu), id, MF_BYCOMMAND);
}

int ItemCount(void* menu) {
    return ::GetMenuItemCount(static_cast<HMENU>(menu));
}

void SetMenuBar(void* window, void* menu) {
    // The client area is measured before the bar goes on, since the bar takes its height from it;
    // the window is then enlarged to give that room back.
    RECT client{};
    ::GetClientRect(W(window), &client);
    ::SetMenu(W(window), static_cast<HMENU>(menu));
    RECT frame = client;
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(W(window), GWL_STYLE)), TRUE,
                         static_cast<DWORD>(::GetWindowLongPtrW(W(window), GWL_EXSTYLE)));
    ::SetWindowPos(W(window), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A bar that wraps to more lines takes more room than one line: make up the difference.
    RECT now{};
    ::GetClientRect(W(window), &now);
    // With a client height of 200 and a bar wrapping to a second line of 20, the client is now 180
    // high, so the window grows by 200 - 180 = 20.
    if (now.bottom != client.bottom) {
        RECT window_rect{};
        ::GetWindowRect(W(window), &window_rect);
        ::SetWindowPos(W(window), nullptr, 0, 0, window_rect.right - window_rect.left,
                       window_rect.bottom - window_rect.top + client.bottom - now.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// With revert true the system restores the default menu and returns null, so a handle fetched
// earlier must not be used again.
void* SystemMenu(void* window, bool revert) {
    return ::GetSystemMenu(W(window), revert);
}

} // namespace nativectl
