// Window handles on system windows: what ties a handle to its system window. The system's messages come
// through the bridge's sink: those the layer knows go to the handle's object (WindowProc),
// the rest to the handle's NativeMessage and then to the window's own procedure.

#include "internal/WindowHandle.h"

#include "DropFiles.h"
#include "internal/DropFilesInfo.h"
#include "internal/NativeWindow.h"

#include <utility>

namespace {

std::intptr_t Sink(void* owner, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, bool translated,
                   bool& handled) {
    HWND hWnd = static_cast<HWND>(owner);
    handled = false;
    if (!IsLiveHandle(hWnd))
        return 0;
    if (!translated)
        return hWnd->NativeMessage(message, wParam, lParam, handled);
    if (message == WM_PAINT && hWnd->SendsOwnPaint())
        return 0;
    if (message == WM_SIZE && hWnd->SendsOwnSize())
        return 0;
    if (message == WM_SETFOCUS)
        hWnd->hasBeenActive = true;
    handled = true;
    if (message == WM_DROPFILES) {
        // The bridge hands over the paths; the window gets them as the layer's HDROP.
        DropFilesInfo drop{std::move(*reinterpret_cast<std::vector<std::string>*>(wParam))};
        return DispatchToWindow(hWnd, message, reinterpret_cast<WPARAM>(&drop), 0);
    }
    LRESULT result = DispatchToWindow(hWnd, message, wParam, lParam);
    // A handler that did not call Default leaves the system's own handling undone; the
    // window's procedure still paints and keeps its focus state.
    if ((message == WM_PAINT || message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_SIZE) &&
        IsLiveHandle(hWnd)) {
        bool called = false;
        const LRESULT original = native::CallOriginal(hWnd->native, message, called);
        if (called && message == WM_PAINT)
            result = original;
    }
    return result;
}

} // namespace

LRESULT WindowHandle::ClassProc(UINT message, WPARAM, LPARAM) {
    bool called = false;
    return native::CallOriginal(native, message, called);
}

std::string WindowHandle::Text() const {
    return m_shown.Read(native::Text(native));
}

void WindowHandle::SetText(std::string_view bytes) {
    native::SetText(native, m_shown.Set(bytes));
}

RECT WindowHandle::ClientRect() const {
    const native::Box box = native::ClientBox(native);
    return {box.left, box.top, box.right, box.bottom};
}

void WindowHandle::Invalidate(const RECT* rect, bool erase) {
    if (rect) {
        const native::Box box{rect->left, rect->top, rect->right, rect->bottom};
        native::InvalidateBox(native, &box, erase);
    } else {
        native::InvalidateBox(native, nullptr, erase);
    }
}

void WindowHandle::Update() {
    native::UpdateNow(native);
}

int WindowHandle::ScrollPos(int bar) const {
    return native::ScrollPosition(native, bar);
}

bool WindowHandle::IsEnabled() const {
    return native::Enabled(native);
}

void WindowHandle::SetEnabled(bool enabled) {
    native::Enable(native, enabled);
}

void AttachToolkitWindow(HWND hWnd) {
    native::SetMessageSink(Sink);
    native::Subclass(hWnd->native, hWnd);
}

void DetachToolkitWindow(HWND hWnd) {
    native::Unsubclass(hWnd->native);
}

void DestroyToolkitWindow(ToolkitWindow window) {
    native::Destroy(window);
}

HWND FocusHandleFor(void* window) {
    for (void* w = window; w; w = native::ParentWindow(w)) {
        if (HWND hWnd = HandleFromNative(w))
            return hWnd;
    }
    return nullptr;
}
