// Context menus without a toolkit: WM_CONTEXTMENU's point and the pop-up menu's items. Each
// system's ContextMenuToolkit.cpp delivers WM_CONTEXTMENU and opens the menu.

#include "ContextMenu.h"

#include <cstdint>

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
