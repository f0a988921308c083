// CWnd on window handles, whatever the toolkit behind them (what needs the toolkit is in
// WndToolkit.cpp beside the backend's other sources). Texts are the handle's bytes (see TextCodec for what the screen
// shows); rectangles are in pixels, the window rectangle in screen coordinates and, for a
// dialog, including the frame the window manager reports; the client rectangle of a dialog
// is the area below its menu bar. Invalidate, RedrawWindow, UpdateWindow and GetScrollPos go
// through the handle's hooks, so a window that draws itself decides what they do.

#include "Wnd.h"

// The backend's internal headers are found on the include path, where its own folder comes first.
#include <internal/TextCodec.h>
#include <internal/WindowHandle.h>

#include <algorithm>
#include <utility>

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
    if (m_hWnd && m_hWnd->attached == this)
        m_hWnd->attached = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    if (hWnd->attached)
        return hWnd->attached;
    if (!hWnd->wrapper) {
        hWnd->wrapper = hWnd->CreateWrapper();
        hWnd->wrapper->m_hWnd = hWnd;
    }
    return hWnd->wrapper.get();
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (!item || m_hWnd || item->m_hWnd->attached)
        return FALSE;
    m_hWnd = item->m_hWnd;
    m_hWnd->attached = this;
    return TRUE;
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (!m_hWnd)
        return nullptr;
    const auto& children = m_hWnd->children;
    const auto it = std::find_if(children.begin(), children.end(), [id](HWND c) { return c->id == id; });
    return it == children.end() ? nullptr : FromHandle(*it);
}

int CWnd::GetDlgCtrlID() const {
    return m_hWnd ? m_hWnd->id : 0;
}

CWnd* CWnd::GetParent() const {
    return m_hWnd ? FromHandle(m_hWnd->ParentOrOwner()) : nullptr;
}

CWnd* CWnd::GetNextWindow(UINT flag) const {
    if (!m_hWnd || !m_hWnd->parent)
        return nullptr;
    const auto& siblings = m_hWnd->parent->children;
    const auto it = std::find(siblings.begin(), siblings.end(), m_hWnd);
    if (it == siblings.end())
        return nullptr;
    if (flag == GW_HWNDPREV)
        return it == siblings.begin() ? nullptr : FromHandle(*(it - 1));
    return it + 1 == siblings.end() ? nullptr : FromHandle(*(it + 1));
}

void CWnd::SetWindowText(const char* text) {
    if (m_hWnd)
        m_hWnd->SetText(text ? text : "");
}

void CWnd::GetWindowText(CString& text) const {
    text = m_hWnd ? CString(m_hWnd->Text()) : CString();
}

CString CWnd::GetWindowTextPrefix(int maxChars) const {
    if (!m_hWnd || maxChars <= 0)
        return {};
    std::string text = m_hWnd->Text();
    // ASCII, which most texts read this way are (numbers), is a character a byte in every encoding.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        text.resize(std::min(text.size(), static_cast<std::size_t>(maxChars)));
        return {std::move(text)};
    }
    return {EncodeText(LeadingChars(DecodeText(text), maxChars))};
}

int CWnd::GetWindowTextLength() const {
    return m_hWnd ? static_cast<int>(m_hWnd->Text().size()) : 0;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd && m_hWnd->IsEnabled() ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_hWnd)
        return FALSE;
    const BOOL wasDisabled = m_hWnd->IsEnabled() ? FALSE : TRUE;
    m_hWnd->SetEnabled(enable != FALSE);
    return wasDisabled;
}

DWORD CWnd::GetStyle() const {
    if (!m_hWnd)
        return 0;
    DWORD style = m_hWnd->style & ~(WS_VISIBLE | WS_DISABLED);
    if (IsToolkitWindowShown(m_hWnd))
        style |= WS_VISIBLE;
    if (!m_hWnd->IsEnabled())
        style |= WS_DISABLED;
    return style;
}

void CWnd::GetClientRect(LPRECT rect) const {
    if (rect)
        *rect = m_hWnd ? m_hWnd->ClientRect() : RECT{};
}

int CWnd::GetScrollPos(int bar) const {
    return m_hWnd ? m_hWnd->ScrollPos(bar) : 0;
}

void CWnd::Invalidate(BOOL erase) {
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    if (m_hWnd)
        m_hWnd->Invalidate(rect, erase != FALSE);
}

BOOL CWnd::RedrawWindow(LPCRECT rectUpdate, void*, UINT flags) {
    if (!m_hWnd)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        m_hWnd->Invalidate(rectUpdate, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW)
        m_hWnd->Update();
    return TRUE;
}

void CWnd::UpdateWindow() {
    if (m_hWnd)
        m_hWnd->Update();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchToWindow(m_hWnd, message, wParam, lParam);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    return m_hWnd ? m_hWnd->SetIcon(icon, bigIcon != FALSE) : nullptr;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    return m_hWnd ? m_hWnd->SystemMenu(revert != FALSE) : nullptr;
}

CMenu* CWnd::GetMenu() const {
    return m_hWnd ? m_hWnd->MenuBar() : nullptr;
}

LRESULT CWnd::Default() {
    const MSG* current = GetCurrentMessage();
    return DefWindowProc(current->message, current->wParam, current->lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    UINT code = 0;
    UINT id = 0;
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
    } else if (message == WM_NOTIFY && lParam) {
        const auto* header = MessageParamAs<const NMHDR*>(lParam);
        code = header->code;
        id = static_cast<UINT>(header->idFrom);
    }
    LRESULT result = 0;
    if (DispatchToMap(message, code, id, wParam, lParam, result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd ? m_hWnd->ClassProc(message, wParam, lParam) : 0;
}

void CWnd::OnPaint() {
    Default();
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
