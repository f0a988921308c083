// Context menus on Windows: the system sends WM_CONTEXTMENU to the window under the pointer,
// whose default handling passes it to its parent, so a right click on a control without a
// menu of its own reaches the dialog with the control in wParam. The pop-up menu is the
// system's, opened once the handler has returned, as the menu bar's commands are posted.

#include "ContextMenu.h"

#include "ListNative.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <utility>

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
