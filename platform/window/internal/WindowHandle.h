#pragma once
// What an HWND points at: one toolkit widget with the classic window's identity (control ID,
// style bits, parent, siblings in template order) and the object that handles its messages.
// Only the layer's own sources include this.

#include "Wnd.h"
#include "internal/WindowRegistry.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ControlTemplate;

struct WindowHandle {
    virtual ~WindowHandle();

    QPointer<QWidget> widget;
    int id = 0;
    DWORD style = 0;
    WindowHandle* parent = nullptr;
    std::vector<WindowHandle*> children; // in template order
    CWnd* attached = nullptr;            // the control object or dialog that handles messages
    std::unique_ptr<CWnd> wrapper;       // handed out by FromHandle when nothing is attached

    // The window's own behaviour for a message that no handler took (DefWindowProc).
    virtual LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The object FromHandle hands out when nothing is attached, of the control's own class
    // so that a cast to CEdit, CComboBox, ... is sound. A plain CWnd by default.
    virtual std::unique_ptr<CWnd> CreateWrapper() const;

    // The window text as bytes. By default kept here and never shown (a list's "List1").
    virtual std::string Text() const;
    virtual void SetText(std::string_view bytes);

    // Hooks behind the generic CWnd operations; a window that draws itself overrides them.
    virtual RECT ClientRect() const;                       // default: the widget's rectangle
    virtual void Invalidate(const RECT* rect, bool erase); // default: QWidget::update
    virtual void Update();                                 // default: QWidget::repaint
    virtual int ScrollPos(int bar) const;                  // default: 0
    virtual bool IsEnabled() const;                        // default: QWidget::isEnabled
    virtual void SetEnabled(bool enabled);                 // default: QWidget::setEnabled
    // The window sends its own WM_SIZE once its client area has the new size, instead of
    // the layer sending it when the widget is resized.
    virtual bool SendsOwnSize() const { return false; }

    // What only a top-level window has; a child window answers with its parent and nulls.
    virtual WindowHandle* ParentOrOwner() const { return parent; }
    virtual HICON SetIcon(HICON /*icon*/, bool /*big*/) { return nullptr; }
    virtual CMenu* SystemMenu(bool /*revert*/) { return nullptr; }
    virtual CMenu* MenuBar() const { return nullptr; }

    bool hasBeenActive = false; // the window has been the active window at least once
    // Control notifications to the window (WM_NOTIFY, WM_COMMAND from a control) are dropped
    // while set: a dialog's data exchange runs.
    bool holdsNotifications = false;

private:
    std::string m_text;
};

// The toolkit's window behind a handle, for the shared registry (WindowRegistry.cpp): the
// registry finds a handle by its widget, has the layer deliver WM_SIZE, WM_SETFOCUS and
// WM_KILLFOCUS for it (AttachToolkitWindow), and deletes the widget with the handle.
using ToolkitWindow = QPointer<QWidget>;
inline ToolkitWindow ToolkitWindowOf(const WindowHandle& handle) {
    return handle.widget;
}
inline const void* ToolkitKey(const WindowHandle& handle) {
    return handle.widget.data();
}
void AttachToolkitWindow(HWND hWnd);
inline void DetachToolkitWindow(HWND /*hWnd*/) {}
void DestroyToolkitWindow(const ToolkitWindow& window);
// Whether the window is shown (WS_VISIBLE of GetStyle).
inline bool IsToolkitWindowShown(HWND hWnd) {
    return hWnd->widget && !hWnd->widget->isHidden();
}

// The handle of a widget made by the layer, or null.
inline HWND HandleFromWidget(const QWidget* widget) {
    return HandleFromToolkitWindow(widget);
}

// The handle that stands for a focused widget: the widget's own or its nearest registered
// ancestor's; an editable combo box stands for its text field (control ID 1001).
HWND FocusHandleFor(const QWidget* widget);
