#pragma once
// The registry of window handles and message delivery, the same on every system
// (WindowRegistry.cpp). Each system's internal/WindowHandle.h includes this after defining
// WindowHandle and the hooks that tie a handle to the toolkit's window.

#include "WinTypes.h"

#include <memory>

struct WindowHandle;

// Makes the handle known: the toolkit's window reaches the handle's object, the handle is
// found by that window, and it joins its parent's children (template order is the order of
// registration). The registry owns it until DestroyWindowTree.
HWND RegisterHandle(std::unique_ptr<WindowHandle> handle);

// Whether the handle is registered and not yet destroyed.
bool IsLiveHandle(HWND hWnd);

// WM_SIZE with the window's client size.
void SendSize(HWND hWnd);

// Sends WM_DESTROY to the window and then to its descendants, detaches their objects
// (m_hWnd becomes null), deletes the handles and destroys the toolkit's window.
void DestroyWindowTree(HWND hWnd);

// The handle of a toolkit window made by the layer, or null.
HWND HandleFromToolkitWindow(const void* window);

// Delivers a message to the window's handling object (WindowProc), with it as the current
// message for GetCurrentMessage and Default. An exception escaping a handler is reported
// through the failure handler and the message's result is 0. A control notification to a
// window that holds them is dropped (result 0).
LRESULT DispatchToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Tells the user that a message handler failed. The window level cannot show a message box,
// so the dialogs register one; until then a failure is only swallowed.
using DispatchFailureHandler = void (*)();
void SetDispatchFailureHandler(DispatchFailureHandler handler);

// The top-level window whose own focus child GetFocus answers while no window has the focus
// and that window has never been active: the running dialog, which the dialogs tell.
using PendingFocusWindow = HWND (*)();
void SetPendingFocusWindow(PendingFocusWindow source);
// The source's window; null while no source is set.
HWND PendingFocusWindowNow();

// Sends a control notification to the control's dialog: WM_COMMAND with the code, or
// WM_NOTIFY with the header (hwndFrom and idFrom are filled in). Dropped while the dialog
// holds its notifications.
void NotifyParentCommand(HWND control, UINT code);
LRESULT NotifyParent(HWND control, NMHDR* header);
