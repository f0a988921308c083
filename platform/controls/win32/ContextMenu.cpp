// Context menus on Windows: the system sends WM_CONTEXTMENU to the window under the pointer,
// whose default handling passes it to its parent, so a right click on a control without a
// menu of its own reaches the dialog with the control in wParam. The pop-up menu is the
// system's, opened once the handler has returned, as the menu bar's commands are posted.

#include "ContextMenu.h"

#include "ListNative.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <utility>

POINT ContextMenuPoint(LPARAM lParam) {
    if (lParam == static_cast<LPARAM>(-1))
        return {-1, -1};
    // Screen coordinates left of or above the primary screen are negative: the words are signed.
    return {static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

BOOL CPopupMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
    m_items.push_back({flags, static_cast<UINT>(id), text ? text : ""});
    return TRUE;
}

UINT CPopupMenu::GetMenuState(UINT id) const {
    for (const Item& item : m_items) {
        if (!(item.flags & MF_SEPARATOR) && item.id == id)
            return item.flags;
    }
    return 0xFFFFFFFF;
}

int CPopupMenu::GetMenuItemCount() const {
    return static_cast<int>(m_items.size());
}

BOOL CPopupMenu::TrackPopupMenu(UINT /*flags*/, int x, int y, CWnd* pWnd) const {
    HWND target = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (!target || !target->native)
        return FALSE;
    std::vector<list_native::MenuItem> items;
    for (const Item& item : m_items) {
        if (item.flags & MF_SEPARATOR)
            items.push_back({});
        else
            items.push_back({DecodeText(item.text), item.id, (item.flags & MF_GRAYED) != 0});
    }
    // The menu key gives no point: the menu opens at the window's top-left corner.
    if (x == -1 && y == -1) {
        const RECT client = target->ClientRect();
        POINT corner{client.left, client.top};
        list_native::ClientToScreen(target->native, corner.x, corner.y);
        x = corner.x;
        y = corner.y;
    }
    list_native::OpenMenuLater(target->native, std::move(items), x, y);
    return TRUE;
}
