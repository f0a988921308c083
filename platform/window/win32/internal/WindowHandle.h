#pragma once
// What an HWND points at on Windows: a system window (a dialog, or a control of the system's
// classes) with the classic window's identity as the layer keeps it (control ID, style bits,
// parent, siblings in template order) and the object that handles its messages. The system
// window's messages reach the layer through NativeWindow.h, which alone includes <windows.h>.
// Only the layer's own sources include this.

#include "Wnd.h"
#include "internal/TextCodec.h"
#include "internal/WindowRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ControlTemplate;

struct WindowHandle {
    virtual ~WindowHandle();

    void* native = nullptr; // the system's window handle (an HWND of <windows.h>)
    int id = 0;
    DWORD style = 0;
    WindowHandle* parent = nullptr;
    std::vector<WindowHandle*> children; // in template order
    CWnd* attached = nullptr;            // the control object or dialog that handles messages
    std::unique_ptr<CWnd> wrapper;       // handed out by FromHandle when nothing is attached

    // The window's own behaviour for a message that no handler took: the system window's
    // procedure when the message is the one the system is delivering, else nothing (0).
    virtual LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The object FromHandle hands out when nothing is attached, of the control's own class
    // so that a cast to CEdit, CComboBox, ... is sound. A plain CWnd by default.
    virtual std::unique_ptr<CWnd> CreateWrapper() const;

    // The window text as bytes: the bytes set, as long as the screen still shows them.
    virtual std::string Text() const;
    virtual void SetText(std::string_view bytes);

    // Hooks behind the generic CWnd operations; by default the system window's.
    virtual RECT ClientRect() const;
    virtual void Invalidate(const RECT* rect, bool erase);
    virtual void Update();
    virtual int ScrollPos(int bar) const;
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool enabled);
    // The window sends its own WM_SIZE instead of the layer forwarding the system's.
    virtual bool SendsOwnSize() const { return false; }
    // The window sends its own WM_PAINT when it has something to paint, instead of the layer
    // forwarding every paint the system asks for.
    virtual bool SendsOwnPaint() const { return false; }
    // A window that keeps its client area as an image of its own hands out the image's context:
    // every drawing context of the window paints on it, and ImageDrawn shows what was drawn.
    virtual void* ImageContext() { return nullptr; }
    virtual void ImageDrawn() {}

    // What only a top-level window has; a child window answers with its parent and nulls.
    virtual WindowHandle* ParentOrOwner() const { return parent; }
    virtual HICON SetIcon(HICON /*icon*/, bool /*big*/) { return nullptr; }
    virtual CMenu* SystemMenu(bool /*revert*/) { return nullptr; }
    virtual CMenu* MenuBar() const { return nullptr; }

    // A system message the layer does not translate, for handles that want to see it first
    // (a dialog's own keys, a list's custom drawing). handled false: the system's procedure.
    virtual std::intptr_t NativeMessage(std::uint32_t /*message*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/,
                                        bool& handled) {
        handled = false;
        return 0;
    }

    bool hasBeenActive = false; // the window has been the active window at least once
    // Control notifications to the window (WM_NOTIFY, WM_COMMAND from a control) are dropped
    // while set: a dialog's data exchange runs.
    bool holdsNotifications = false;

protected:
    ShownText m_shown;
};

// The system window behind a handle, for the shared registry (WindowRegistry.cpp): the
// registry finds a handle by its system window, subclasses the window so that its messages
// reach the handle's object (AttachToolkitWindow), and destroys it with the handle.
using ToolkitWindow = void*;
inline ToolkitWindow ToolkitWindowOf(const WindowHandle& handle) {
    return handle.native;
}
inline const void* ToolkitKey(const WindowHandle& handle) {
    return handle.native;
}
void AttachToolkitWindow(HWND hWnd);
void DetachToolkitWindow(HWND hWnd);
void DestroyToolkitWindow(ToolkitWindow window);
// Whether the system window is shown (WS_VISIBLE of GetStyle).
bool IsToolkitWindowShown(HWND hWnd);

// The handle of a system window made by the layer, or null.
inline HWND HandleFromNative(void* native) {
    return HandleFromToolkitWindow(native);
}

// The handle that stands for a focused system window: its own or its nearest registered
// ancestor's within the same top-level window; an editable combo box's text field is handle
// 1001 of the combo box.
HWND FocusHandleFor(void* native);
