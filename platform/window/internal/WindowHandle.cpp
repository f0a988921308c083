// Window handles on Qt widgets: what ties a handle to its widget, and the toolkit events that
// become messages for every window (WM_SIZE from resize events; WM_KILLFOCUS, WM_SETFOCUS and an edit's
// EN_SETFOCUS from QApplication::focusChanged, which Qt emits after the widget has taken the
// focus, as the classic edit notifies its parent after its own focus handling).

#include "WindowHandle.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include <utility>

namespace {

class EventBridge final : public QObject {
public:
    explicit EventBridge(QObject* parent) : QObject(parent) {
        connect(qApp, &QApplication::focusChanged, this, &EventBridge::OnFocusChanged);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            if (HWND hWnd = HandleFromWidget(qobject_cast<QWidget*>(watched)); hWnd && !hWnd->SendsOwnSize())
                SendSize(hWnd);
        } else if (event->type() == QEvent::WindowActivate) {
            if (HWND hWnd = HandleFromWidget(qobject_cast<QWidget*>(watched)))
                hWnd->hasBeenActive = true;
        }
        return false;
    }

private:
    // The focus left a combo box's text field for another control of the same dialog (not a
    // pop-up, not another window): CBN_KILLFOCUS, once the focus change is complete, so that
    // the handler may show a message box.
    static void NotifyComboKillFocus(HWND field) {
        HWND combo = field->parent;
        if (!IsLiveHandle(combo) || !qobject_cast<QComboBox*>(combo->widget))
            return;
        QWidget* widget = combo->widget;
        QMetaObject::invokeMethod(
            widget, [widget] { NotifyParentCommand(HandleFromWidget(widget), CBN_KILLFOCUS); }, Qt::QueuedConnection);
    }

    static void OnFocusChanged(QWidget* old, QWidget* now) {
        HWND lost = FocusHandleFor(old);
        HWND gained = FocusHandleFor(now);
        if (lost == gained)
            return;
        if (lost)
            DispatchToWindow(lost, WM_KILLFOCUS, reinterpret_cast<WPARAM>(gained), 0);
        if (IsLiveHandle(lost) && old && now && old->window() == now->window())
            NotifyComboKillFocus(lost);
        if (!IsLiveHandle(gained))
            return;
        DispatchToWindow(gained, WM_SETFOCUS, reinterpret_cast<WPARAM>(IsLiveHandle(lost) ? lost : nullptr), 0);
        if (IsLiveHandle(gained) && qobject_cast<QLineEdit*>(gained->widget))
            NotifyParentCommand(gained, EN_SETFOCUS);
    }
};

EventBridge* Bridge() {
    static QPointer<EventBridge> bridge;
    if (!bridge)
        bridge = new EventBridge(qApp);
    return bridge;
}

} // namespace

LRESULT WindowHandle::ClassProc(UINT, WPARAM, LPARAM) {
    return 0;
}

std::string WindowHandle::Text() const {
    return m_text;
}

void WindowHandle::SetText(std::string_view bytes) {
    m_text = bytes;
}

RECT WindowHandle::ClientRect() const {
    return widget ? RECT{0, 0, widget->width(), widget->height()} : RECT{};
}

void WindowHandle::Invalidate(const RECT* rect, bool) {
    if (!widget)
        return;
    if (rect)
        widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        widget->update();
}

void WindowHandle::Update() {
    if (widget && widget->isVisible())
        widget->repaint();
}

int WindowHandle::ScrollPos(int) const {
    return 0;
}

bool WindowHandle::IsEnabled() const {
    return widget && widget->isEnabled();
}

void WindowHandle::SetEnabled(bool enabled) {
    if (widget)
        widget->setEnabled(enabled);
}

void AttachToolkitWindow(HWND hWnd) {
    if (hWnd->widget)
        hWnd->widget->installEventFilter(Bridge());
}

void DestroyToolkitWindow(const ToolkitWindow& window) {
    delete window.data();
}

HWND FocusHandleFor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (HWND hWnd = HandleFromWidget(w)) {
            const auto* combo = qobject_cast<const QComboBox*>(w);
            if (combo && combo->isEditable() && !hWnd->children.empty())
                return hWnd->children.front();
            return hWnd;
        }
        // A combo box's drop-down list is a pop-up window of its own; other windows end the walk.
        if (w->isWindow() && w->windowType() != Qt::Popup)
            return nullptr;
    }
    return nullptr;
}
