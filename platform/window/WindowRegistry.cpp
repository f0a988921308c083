// The registry from toolkit windows to handles, message delivery with the current message,
// and control notifications. What ties a handle to its toolkit window (watching it, letting
// it go, destroying it) is each system's WindowHandle.cpp.

#include <internal/WindowHandle.h>

#include <exception>
#include <unordered_map>
#include <utility>

namespace {

// Owns every handle and indexes it by toolkit window. RegisterHandle fills both maps and Release
// empties both, so membership in handles is what makes an HWND live, and a stale pointer can be
// tested without reading through it.
struct Registry {
    std::unordered_map<HWND, std::unique_ptr<WindowHandle>> handles;
    std::unordered_map<const void*, HWND> byWindow;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const MSG* g_currentMessage = nullptr;

DispatchFailureHandler g_failureHandler = nullptr;

void ReportFailure() {
    if (g_failureHandler)
        g_failureHandler();
}

// Parents hear WM_DESTROY before their children, while the whole tree is still registered; Release
// frees it afterwards.
void SendDestroy(HWND hWnd) {
    DispatchToWindow(hWnd, WM_DESTROY, 0, 0);
    const std::vector<WindowHandle*> children = hWnd->children;
    for (WindowHandle* child : children)
        SendDestroy(child);
}

void Release(HWND hWnd) {
    // A copy, because each child's Release erases it from hWnd->children.
    const std::vector<WindowHandle*> children = hWnd->children;
    for (WindowHandle* child : children)
        Release(child);
    if (hWnd->attached)
        hWnd->attached->m_hWnd = nullptr;
    // The handle owns its wrapper. With m_hWnd cleared, ~CWnd does not reach back into a handle
    // that is being destroyed.
    if (hWnd->wrapper)
        hWnd->wrapper->m_hWnd = nullptr;
    if (hWnd->parent)
        std::erase(hWnd->parent->children, hWnd);
    DetachToolkitWindow(hWnd);
    Registry& registry = TheRegistry();
    // ToolkitKey reads the handle, so this must come before the erase below frees it.
    registry.byWindow.erase(ToolkitKey(*hWnd));
    registry.handles.erase(hWnd);
}

} // namespace

bool IsLiveHandle(HWND hWnd) {
    return hWnd && TheRegistry().handles.contains(hWnd);
}

void SetDispatchFailureHandler(DispatchFailureHandler handler) {
    g_failureHandler = handler;
}

WindowHandle::~WindowHandle() = default;

std::unique_ptr<CWnd> WindowHandle::CreateWrapper() const {
    return std::make_unique<CWnd>();
}

void SendSize(HWND hWnd) {
    const RECT client = hWnd->ClientRect();
    // A client area of 640 by 480 travels as low word 640 and high word 480, which ON_WM_SIZE
    // unpacks into cx and cy.
    DispatchToWindow(
        hWnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
}

HWND RegisterHandle(std::unique_ptr<WindowHandle> handle) {
    HWND hWnd = handle.get();
    Registry& registry = TheRegistry();
    // A handle with a null key is still registered, but HandleFromToolkitWindow cannot find it.
    if (const void* window = ToolkitKey(*hWnd))
        registry.byWindow[window] = hWnd;
    registry.handles.emplace(hWnd, std::move(handle));
    if (hWnd->parent)
        hWnd->parent->children.push_back(hWnd);
    AttachToolkitWindow(hWnd);
    return hWnd;
}

void DestroyWindowTree(HWND hWnd) {
    if (!IsLiveHandle(hWnd))
        return;
    SendDestroy(hWnd);
    // Taken before Release, which frees hWnd.
    const ToolkitWindow window = ToolkitWindowOf(*hWnd);
    Release(hWnd);
    DestroyToolkitWindow(window);
}

HWND HandleFromToolkitWindow(const void* window) {
    const Registry& registry = TheRegistry();
    const auto it = registry.byWindow.find(window);
    return it == registry.byWindow.end() ? nullptr : it->second;
}

LRESULT DispatchToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLiveHandle(hWnd))
        return 0;
    // A WM_COMMAND with a zero lParam names no control, so holdsNotifications does not stop it.
    const bool notification = message == WM_NOTIFY || (message == WM_COMMAND && lParam != 0);
    if (notification && hWnd->holdsNotifications)
        return 0;
    CWnd* target = CWnd::FromHandle(hWnd);
    const MSG current{hWnd, message, wParam, lParam};
    // Dispatches nest: a handler may send another message, and the outer one becomes current again
    // when that returns. Default relies on this.
    const MSG* previous = std::exchange(g_currentMessage, &current);
    LRESULT result = 0;
    try {
        result = target->WindowProc(message, wParam, lParam);
    } catch (const std::exception&) {
        // Restored first, so the failure handler does not see a pointer to the message that
        // failed.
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
    if (!IsLiveHandle(control) || !control->parent)
        return;
    // Both halves are cut to 16 bits: id 5 with code 2 gives 0x00020005, which WindowProc splits
    // again.
    DispatchToWindow(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), static_cast<WORD>(code)),
                     reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR* header) {
    if (!IsLiveHandle(control) || !control->parent || !header)
        return 0;
    header->hwndFrom = control;
    // Going through UINT keeps a negative id from being sign-extended to the wider type.
    header->idFrom = static_cast<UINT_PTR>(static_cast<UINT>(control->id));
    return DispatchToWindow(control->parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

namespace {

PendingFocusWindow g_pendingFocusWindow = nullptr;

} // namespace

void SetPendingFocusWindow(PendingFocusWindow source) {
    g_pendingFocusWindow = source;
}

HWND PendingFocusWindowNow() {
    return g_pendingFocusWindow ? g_pendingFocusWindow() : nullptr;
}
