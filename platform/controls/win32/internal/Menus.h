#pragma once
// Menus of a dialog on the system's menus: the menu bar made from a menu template, and the
// system menu. A chosen item reaches the window as the system sends it: WM_COMMAND for the
// menu bar, WM_SYSCOMMAND for the system menu.

#include "Menu.h"
#include "ResourceTable.h"

#include <memory>

class NativeMenu final : public CMenu {
public:
    explicit NativeMenu(void* menu) : m_menu(menu) {}

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr) override;
    UINT GetMenuState(UINT id) const override;
    int GetMenuItemCount() const override;

    void* Native() const { return m_menu; }

private:
    void* m_menu; // an HMENU of <windows.h>, owned by its window
};

// The bar from the template, put on the window (whose client area keeps its size). Items
// from a bar item with MF_HELP on sit right-justified.
std::unique_ptr<NativeMenu> BuildMenuBar(void* window, const MenuTemplate& menu);
