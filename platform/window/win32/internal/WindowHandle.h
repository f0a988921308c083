#pragma once
// What an HWND points at on Windows: a system window (a dialog, or a control of the system's
// classes) with the classic window's identity as the layer keeps it (control ID, style bits,
// parent, siblings in template order) and the object that handles its messages. The system
// window's messages reach the layer through NativeWindow.h, which alone includes <windows.h>.
// Only the layer's own sources include this.

#include "Wnd.h"
#include "internal/TextCodec.h"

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

// Makes the handle known: its system window's messages reach the handle's object (the window
// is subclassed), HandleFromNative finds it, and it joins its parent's children (template
// order is the order of registration). The registry owns it until DestroyWindowTree.
HWND RegisterHandle(std::unique_ptr<WindowHandle> handle);

// WM_SIZE with the window's client size.
void SendSize(HWND hWnd);

// Sends WM_DESTROY to the window and then to its descendants, detaches their objects
// (m_hWnd becomes null), deletes the handles and destroys the system window.
void DestroyWindowTree(HWND hWnd);

// The handle of a system window made by the layer, or null.
HWND HandleFromNative(void* native);

// The handle that stands for a focused system window: its own or its nearest registered
// ancestor's within the same top-level window; an editable combo box's text field is handle
// 1001 of the combo box.
HWND FocusHandleFor(void* native);

// Delivers a message to the window's handling object (WindowProc), with it as the current
// message for GetCurrentMessage and Default. An exception escaping a handler is reported
// through the failure handler and the message's result is 0. A control notification to a
// window that holds them is dropped (result 0).
LRESULT DispatchToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Tells the user that a message handler failed; the dialogs register the message box.
using DispatchFailureHandler = void (*)();
void SetDispatchFailureHandler(DispatchFailureHandler handler);

// The top-level window whose own focus child GetFocus answers while no window has the focus
// and that window has never been active: the running dialog, which the dialogs tell.
using PendingFocusWindow = HWND (*)();
void SetPendingFocusWindow(PendingFocusWindow source);

// Sends a control notification to the control's dialog: WM_COMMAND with the code, or
// WM_NOTIFY with the header (hwndFrom and idFrom are filled in). Dropped while the dialog
// holds its notifications.
void NotifyParentCommand(HWND control, UINT code);
LRESULT NotifyParent(HWND control, NMHDR* header);
