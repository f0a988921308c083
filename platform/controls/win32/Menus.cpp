/*
 * Turns a menu template into a native menu bar, and passes later additions and queries on to
 * nativectl. BuildMenuBar reads the template's flat item list by recursion: an MF_POPUP item is
 * followed directly by its submenu's items, and MF_END closes a level. The bar is filled before it
 * goes on the window, because its height is measured at that point.
 */
#include "internal/Menus.h"

#include "internal/NativeControls.h"
#include "internal/TextCodec.h"

#include <cstddef>

BOOL NativeMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
    return nativectl::Append(m_menu, flags, id, DecodeText(text ? text : "")) ? TRUE : FALSE;
}

UINT NativeMenu::GetMenuState(UINT id) const {
    return nativectl::ItemState(m_menu, id);
}

int NativeMenu::GetMenuItemCount() const {
    return nativectl::ItemCount(m_menu);
}

namespace {

// Appends the items of one level from position `at` on; returns the position after its MF_END.
std::size_t AppendLevel(void* menu, std::span<const MenuItemTemplate> items, std::size_t at) {
    while (at < items.size()) {
        const MenuItemTemplate& item = items[at++];
        const std::wstring text = DecodeText(item.text ? item.text : "");
        // MF_END has the same value as MF_HILITE, so the system would take it as a highlight if it
        // stayed in.
        const UINT flags = item.flags & ~(MF_POPUP | MF_END);
        if (item.flags & MF_POPUP) {
            void* popup = nativectl::NewPopup();
            at = AppendLevel(popup, items, at);
            nativectl::Append(menu, flags | MF_POPUP, reinterpret_cast<std::uintptr_t>(popup), text);
        } else {
            nativectl::Append(menu, flags, item.id, text);
        }
        if (item.flags & MF_END)
            break;
    }
    return at;
}

} // namespace

std::unique_ptr<NativeMenu> BuildMenuBar(void* window, const MenuTemplate& menu) {
    void* bar = nativectl::NewMenuBar();
    AppendLevel(bar, menu.items, 0);
    nativectl::SetMenuBar(window, bar);
    return std::make_unique<NativeMenu>(bar);
}
