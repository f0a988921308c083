/*
 * Measures a live dialog through Win32 calls and imitates a file drop, so that a test can compare
 * real pixels with the template. Windows come in as void pointers holding an HWND, and results go
 * out as plain numbers, which keeps the Windows types inside.
 */
#include "FormProbe.h"

#include <windows.h>

#include <shlobj.h>

#include <cstring>

namespace probe {

Box BaseUnits(void* dialog) {
    HWND window = static_cast<HWND>(dialog);
    HDC dc = ::GetDC(window);
    // A device context starts with the system font, so the dialog's own font has to be selected
    // before anything is measured.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    SIZE letters{};
    const wchar_t* text = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ::GetTextExtentPoint32W(dc, text, 52, &letters);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    // A text 364 pixels wide gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight, 0, 0};
}

// The rectangle arrives in screen coordinates; its two corners are mapped as two points.
Box PlaceInDialog(void* control, void* dialog) {
    RECT r{};
    ::GetWindowRect(static_cast<HWND>(control), &r);
    ::MapWindowPoints(nullptr, static_cast<HWND>(dialog), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

int MenuBarHeight(void* dialog) {
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (!::GetMenuBarInfo(static_cast<HWND>(dialog), OBJID_MENU, 0, &bar))
        return 0;
    POINT client{0, 0};
    ::ClientToScreen(static_cast<HWND>(dialog), &client);
    return client.y - bar.rcBar.top; // the bar and the line below it
}

void PostDroppedFiles(void* window, const std::vector<std::wstring>& paths) {
    // DROPFILES, then each path with its null, then one more null.
    std::wstring names;
    for (const std::wstring& path : paths)
        names += path + L'\0';
    names += L'\0';
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    // The names start right after the header, and fWide marks them as UTF-16. GHND has zeroed the
    // remaining fields.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    ::PostMessageW(static_cast<HWND>(window), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

} // namespace probe
