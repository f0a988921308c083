// Window handles on system windows: the registry from system windows to handles, message
// delivery with the current message, and control notifications. The system's messages come
// through the bridge's sink: those the layer knows go to the handle's object (WindowProc),
// the rest to the handle's NativeMessage and then to the window's own procedure.

#include "internal/WindowHandle.h"

#include "DropFiles.h"
#include "internal/DropFilesInfo.h"
#include "internal/NativeWindow.h"

#include <exception>
#include <unordered_map>
#include <utility>

namespace {

struct Registry {
    std::unordered_map<HWND, std::unique_ptr<WindowHandle>> handles;
    std::unordered_map<void*, HWND> byNative;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool IsLive(HWND hWnd) {
    return hWnd && TheRegistry().handles.contains(hWnd);
}

const MSG* g_currentMessage = nullptr;

DispatchFailureHandler g_failureHandler = nullptr;

void ReportFailure() {
    if (g_failureHandler)
        g_failureHandler();
}

std::intptr_t Sink(void* owner, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, bool translated,
                   bool& handled) {
    HWND hWnd = static_cast<HWND>(owner);
    handled = false;
    if (!IsLive(hWnd))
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
        IsLive(hWnd)) {
        bool called = false;
        const LRESULT original = native::CallOriginal(hWnd->native, message, called);
        if (called && message == WM_PAINT)
            result = original;
    }
    return result;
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
    native::Unsubclass(hWnd->native);
    Registry& registry = TheRegistry();
    registry.byNative.erase(hWnd->native);
    registry.handles.erase(hWnd);
}

} // namespace

void SetDispatchFailureHandler(DispatchFailureHandler handler) {
    g_failureHandler = handler;
}

WindowHandle::~WindowHandle() = default;

LRESULT WindowHandle::ClassProc(UINT message, WPARAM, LPARAM) {
    bool called = false;
    return native::CallOriginal(native, message, called);
}

std::unique_ptr<CWnd> WindowHandle::CreateWrapper() const {
    return std::make_unique<CWnd>();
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

void SendSize(HWND hWnd) {
    const RECT client = hWnd->ClientRect();
    DispatchToWindow(
        hWnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
}

HWND RegisterHandle(std::unique_ptr<WindowHandle> handle) {
    native::SetMessageSink(Sink);
    HWND hWnd = handle.get();
    Registry& registry = TheRegistry();
    if (hWnd->native)
        registry.byNative[hWnd->native] = hWnd;
    registry.handles.emplace(hWnd, std::move(handle));
    if (hWnd->parent)
        hWnd->parent->children.push_back(hWnd);
    native::Subclass(hWnd->native, hWnd);
    return hWnd;
}

void DestroyWindowTree(HWND hWnd) {
    if (!IsLive(hWnd))
        return;
    SendDestroy(hWnd);
    void* window = hWnd->native;
    Release(hWnd);
    native::Destroy(window);
}

HWND HandleFromNative(void* window) {
    const Registry& registry = TheRegistry();
    const auto it = registry.byNative.find(window);
    return it == registry.byNative.end() ? nullptr : it->second;
}

HWND FocusHandleFor(void* window) {
    for (void* w = window; w; w = native::ParentWindow(w)) {
        if (HWND hWnd = HandleFromNative(w))
            return hWnd;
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
