// CWnd's operations that ask the system: tooltips, visibility, focus, the window's place on
// screen and its picture.

#include "Wnd.h"

#include "internal/NativeWindow.h"
#include "internal/PngWriter.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include "Utf8Path.h"

void CWnd::SetToolTipText(const char* text) {
    if (m_hWnd)
        native::SetToolTip(m_hWnd->native, DecodeText(text ? text : ""));
}

bool IsToolkitWindowShown(HWND hWnd) {
    return native::Visible(hWnd->native);
}

BOOL CWnd::IsIconic() const {
    return m_hWnd && native::Iconic(m_hWnd->native) ? TRUE : FALSE;
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (m_hWnd)
        native::Focus(m_hWnd->native);
    return previous;
}

CWnd* CWnd::GetFocus() {
    // The system keeps a dialog's focus child while the dialog is inactive, so there is no
    // pending focus to ask for, unlike on toolkits that only know an application's focus.
    return FromHandle(FocusHandleFor(native::FocusWindow()));
}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (!rect)
        return;
    const native::Box box = m_hWnd ? native::ScreenBox(m_hWnd->native) : native::Box{};
    *rect = RECT{box.left, box.top, box.right, box.bottom};
}

BOOL CWnd::SaveWindowImage(const char* pngPath, CString* reason) const {
    std::string why;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    void* window = m_hWnd ? native::TopWindow(m_hWnd->native) : nullptr;
    if (!window || !pngPath)
        why = "there is no window";
    else if (native::Capture(window, width, height, pixels, why) &&
             WritePngFile(pngPath, width, height, pixels.data(), &why))
        return TRUE;
    if (reason)
        *reason = CString(why);
    return FALSE;
}
