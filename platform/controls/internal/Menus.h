#pragma once
// Menus of a dialog: the menu bar made from a menu template, and the system menu.

#include "Menu.h"
#include "ResourceTable.h"

#include <QPointer>

#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

// A CMenu over Qt containers of actions. A chosen item sends its command to the window,
// queued as the classic menu posts it once the menu has closed: WM_COMMAND for the menu
// bar, WM_SYSCOMMAND for the system menu.
class QtMenu final : public CMenu {
public:
    QtMenu(std::vector<QWidget*> containers, QWidget* window, UINT message);

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr) override;
    UINT GetMenuState(UINT id) const override;
    int GetMenuItemCount() const override;

private:
    std::vector<QPointer<QWidget>> m_containers; // the first one takes appended items
    QPointer<QWidget> m_window;
    UINT m_message;
};

// Fills the bar from the template. Items from a bar item with MF_HELP on go into a second
// bar in the top-right corner, so they sit right-justified. Returns the bar's containers.
std::vector<QWidget*> BuildMenuBar(QMenuBar* bar, const MenuTemplate& menu, QWidget* window);

// The system menu's own items: Close, sending SC_CLOSE.
void AddDefaultSystemMenuItems(QMenu* menu, QWidget* window);
