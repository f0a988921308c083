// Window handles on Qt widgets: the registry from widgets to handles, message delivery with
// the current message, control notifications, and the toolkit events that become messages
// for every window (WM_SIZE from resize events; WM_KILLFOCUS, WM_SETFOCUS and an edit's
// EN_SETFOCUS from QApplication::focusChanged, which Qt emits after the widget has taken the
// focus, as the classic edit notifies its parent after its own focus handling).

#include "WindowHandle.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include <exception>
#include <unordered_map>
#include <utility>

namespace {

struct Registry {
    std::unordered_map<HWND, std::unique_ptr<WindowHandle>> handles;
    std::unordered_map<const QWidget*, HWND> byWidget;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool IsLive(HWND hWnd) {
    return hWnd && TheRegistry().handles.contains(hWnd);
}

const MSG* g_currentMessage = nullptr;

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
        if (!IsLive(combo) || !qobject_cast<QComboBox*>(combo->widget))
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
        if (IsLive(lost) && old && now && old->window() == now->window())
            NotifyComboKillFocus(lost);
        if (!IsLive(gained))
            return;
        DispatchToWindow(gained, WM_SETFOCUS, reinterpret_cast<WPARAM>(IsLive(lost) ? lost : nullptr), 0);
        if (IsLive(gained) && qobject_cast<QLineEdit*>(gained->widget))
            NotifyParentCommand(gained, EN_SETFOCUS);
    }
};

EventBridge* Bridge() {
    static QPointer<EventBridge> bridge;
    if (!bridge)
        bridge = new EventBridge(qApp);
    return bridge;
}

void SendDestroy(HWND hWnd) {
    DispatchToWindow(hWnd, WM_DESTROY, 0, 0);
    const std::vector<WindowHandle*> children = hWnd->children;
    for (WindowHandle* child : children)
        SendDestroy(child);
}

void Release(HWND hWnd) {
    const std::vector<WindowHandle*> children = hWnd->children;
    for (WindowHandle* child : children)
        Release(child);
    if (hWnd->attached)
        hWnd->attached->m_hWnd = nullptr;
    if (hWnd->wrapper)
        hWnd->wrapper->m_hWnd = nullptr;
    if (hWnd->parent)
        std::erase(hWnd->parent->children, hWnd);
    Registry& registry = TheRegistry();
    registry.byWidget.erase(hWnd->widget.data());
    registry.handles.erase(hWnd);
}

DispatchFailureHandler g_failureHandler = nullptr;

void ReportFailure() {
    if (g_failureHandler)
        g_failureHandler();
}

} // namespace

void SetDispatchFailureHandler(DispatchFailureHandler handler) {
    g_failureHandler = handler;
}

WindowHandle::~WindowHandle() = default;

LRESULT WindowHandle::ClassProc(UINT, WPARAM, LPARAM) {
    return 0;
}

std::unique_ptr<CWnd> WindowHandle::CreateWrapper() const {
    return std::make_unique<CWnd>();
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

void SendSize(HWND hWnd) {
    const RECT client = hWnd->ClientRect();
    DispatchToWindow(
        hWnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
}

HWND RegisterHandle(std::unique_ptr<WindowHandle> handle) {
    HWND hWnd = handle.get();
    Registry& registry = TheRegistry();
    registry.byWidget[hWnd->widget.data()] = hWnd;
    registry.handles.emplace(hWnd, std::move(handle));
    if (hWnd->parent)
        hWnd->parent->children.push_back(hWnd);
    if (hWnd->widget)
        hWnd->widget->installEventFilter(Bridge());
    return hWnd;
}

void DestroyWindowTree(HWND hWnd) {
    if (!IsLive(hWnd))
        return;
    SendDestroy(hWnd);
    const QPointer<QWidget> widget = hWnd->widget;
    Release(hWnd);
    delete widget.data();
}

HWND HandleFromWidget(const QWidget* widget) {
    const Registry& registry = TheRegistry();
    const auto it = registry.byWidget.find(widget);
    return it == registry.byWidget.end() ? nullptr : it->second;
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

LRESULT DispatchToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLive(hWnd))
        return 0;
    const bool notification = message == WM_NOTIFY || (message == WM_COMMAND && lParam != 0);
    if (notification && hWnd->holdsNotifications)
        return 0;
    CWnd* target = CWnd::FromHandle(hWnd);
    const MSG current{hWnd, message, wParam, lParam};
    const MSG* previous = std::exchange(g_currentMessage, &current);
    LRESULT result = 0;
    try {
        result = target->WindowProc(message, wParam, lParam);
    } catch (const std::exception&) {
        g_currentMessage = previous;
        ReportFailure();
        return 0;
    }
    g_currentMessage = previous;
    return result;
}

const MSG* CWnd::GetCurrentMessage() {
    static const MSG none{};
    return g_currentMessage ? g_currentMessage : &none;
}

void NotifyParentCommand(HWND control, UINT code) {
    if (!IsLive(control) || !control->parent)
        return;
    DispatchToWindow(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), static_cast<WORD>(code)),
                     reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR* header) {
    if (!IsLive(control) || !control->parent || !header)
        return 0;
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(static_cast<UINT>(control->id));
    return DispatchToWindow(control->parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}
