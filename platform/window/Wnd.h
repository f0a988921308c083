#pragma once
// CWnd: a window of the toolkit seen through the classic window interface. A CWnd is either
// a control object attached to a window (DDX_Control, SubclassDlgItem), a dialog, or the
// layer's own wrapper that GetDlgItem and FromHandle hand out for windows nobody attached.
// Messages reach WindowProc, which runs the message map and falls back to DefWindowProc,
// the window's own behaviour.

#include "MessageMap.h"
#include "Rect.h"
#include "String.h"

class CMenu;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object that handles the window: the attached control object, or the layer's wrapper.
    static CWnd* FromHandle(HWND hWnd);

    // Attaches this object to the dialog's control with that ID; false when there is none or
    // an object is attached already.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    // The next or previous window in template order among its siblings, or null.
    CWnd* GetNextWindow(UINT flag = GW_HWNDNEXT) const;
    static constexpr UINT GW_HWNDNEXT = 2;
    static constexpr UINT GW_HWNDPREV = 3;

    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    // At most maxChars characters (not bytes) of the text, as UTF-8.
    CString GetWindowTextPrefix(int maxChars) const;
    int GetWindowTextLength() const;

    // The hint shown while the pointer rests on the window; an empty text shows none.
    void SetToolTipText(const char* text);

    DWORD GetStyle() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsIconic() const;

    CWnd* SetFocus();
    static CWnd* GetFocus();

    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    int GetScrollPos(int bar) const;

    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    BOOL RedrawWindow(LPCRECT rectUpdate = nullptr, void* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void UpdateWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    HICON SetIcon(HICON icon, BOOL bigIcon);
    CMenu* GetSystemMenu(BOOL revert) const;
    CMenu* GetMenu() const; // the menu bar, or null

    // The message being handled, and the default handling of it.
    static const MSG* GetCurrentMessage();
    LRESULT Default();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Renders the whole window, frame contents included, into a PNG file, replacing it only
    // once the picture is complete. On failure, reason (if given) says why.
    BOOL SaveWindowImage(const char* pngPath, CString* reason = nullptr) const;

protected:
    // Default handlers; each passes the current message to DefWindowProc.
    void OnPaint();
    void OnDestroy();
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnSize(UINT type, int cx, int cy);
    void OnSysCommand(UINT id, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// Window messages with unpacked parameters (kept unformatted, like the macros of MessageMap.h).
// clang-format off
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, KIO_THUNK(self->OnPaint(); return 0;)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, KIO_THUNK(self->OnDestroy(); return 0;)},
#define ON_WM_SETFOCUS()                                                                                               \
    {WM_SETFOCUS, 0, 0, 0, KIO_THUNK(self->OnSetFocus(CWnd::FromHandle(MessageParamAs<HWND>(wParam))); return 0;)},
#define ON_WM_KILLFOCUS()                                                                                              \
    {WM_KILLFOCUS, 0, 0, 0, KIO_THUNK(self->OnKillFocus(CWnd::FromHandle(MessageParamAs<HWND>(wParam))); return 0;)},
#define ON_WM_SIZE()                                                                                                   \
    {WM_SIZE, 0, 0, 0,                                                                                                 \
     KIO_THUNK(self->OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),                    \
                            HIWORD(static_cast<std::uintptr_t>(lParam)));                                              \
               return 0;)},
#define ON_WM_SYSCOMMAND()                                                                                             \
    {WM_SYSCOMMAND, 0, 0, 0, KIO_THUNK(self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)},
#define ON_WM_QUERYDRAGICON()                                                                                          \
    {WM_QUERYDRAGICON, 0, 0, 0, KIO_THUNK(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)},
// clang-format on
