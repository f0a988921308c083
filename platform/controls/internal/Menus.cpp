// Menus on QMenuBar, QMenu and QAction. Every command item is a QAction whose object name
// is its command ID in decimal; MF_GRAYED disables it. MF_HELP on a bar item moves it and
// the items after it into a QMenuBar set as the bar's top-right corner widget; on an item
// of a pop-up it changes nothing. The platform runs no command-state updates: item states
// stay as the template or AppendMenu set them.

#include "Menus.h"

#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <span>

namespace {

QAction* AddCommand(QWidget* container, const QString& text, UINT id, bool enabled, QWidget* window, UINT message) {
    auto* action = new QAction(text, container);
    action->setObjectName(QString::number(id));
    action->setEnabled(enabled);
    const QPointer<QWidget> target = window;
    QObject::connect(
        action, &QAction::triggered, action,
        [target, id, message] {
            if (HWND hWnd = HandleFromWidget(target))
                DispatchToWindow(hWnd, message, id, 0);
        },
        Qt::QueuedConnection);
    container->addAction(action);
    return action;
}

void AddSeparator(QWidget* container) {
    auto* separator = new QAction(container);
    separator->setSeparator(true);
    container->addAction(separator);
}

// Adds the items of one level, up to and including the one marked MF_END.
void AddLevel(QWidget* container, std::span<const MenuItemTemplate> items, std::size_t& next, QWidget* window,
              std::vector<QWidget*>* barContainers) {
    QWidget* target = container;
    while (next < items.size()) {
        const MenuItemTemplate& item = items[next++];
        if (barContainers && (item.flags & MF_HELP) && target == container) {
            auto* right = new QMenuBar(container);
            static_cast<QMenuBar*>(container)->setCornerWidget(right, Qt::TopRightCorner);
            barContainers->push_back(right);
            target = right;
        }
        const QString text = DecodeText(item.text ? item.text : "");
        if (item.flags & MF_POPUP) {
            auto* popup = new QMenu(text, target);
            AddLevel(popup, items, next, window, nullptr);
            popup->menuAction()->setEnabled(!(item.flags & MF_GRAYED));
            target->addAction(popup->menuAction());
        } else if (item.flags & MF_SEPARATOR) {
            AddSeparator(target);
        } else {
            AddCommand(target, text, item.id, !(item.flags & MF_GRAYED), window, WM_COMMAND);
        }
        if (item.flags & MF_END)
            return;
    }
}

} // namespace

QtMenu::QtMenu(std::vector<QWidget*> containers, QWidget* window, UINT message)
    : m_containers(containers.begin(), containers.end()), m_window(window), m_message(message) {}

BOOL QtMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
    if (m_containers.empty() || !m_containers.front() || (flags & MF_POPUP))
        return FALSE;
    if (flags & MF_SEPARATOR)
        AddSeparator(m_containers.front());
    else
        AddCommand(m_containers.front(), DecodeText(text ? text : ""), static_cast<UINT>(id), !(flags & MF_GRAYED),
                   m_window, m_message);
    return TRUE;
}

UINT QtMenu::GetMenuState(UINT id) const {
    const QString name = QString::number(id);
    for (const QPointer<QWidget>& container : m_containers) {
        if (!container)
            continue;
        if (const auto* action = container->findChild<QAction*>(name))
            return action->isEnabled() ? MF_STRING : MF_GRAYED;
    }
    return 0xFFFFFFFF;
}

int QtMenu::GetMenuItemCount() const {
    int count = 0;
    for (const QPointer<QWidget>& container : m_containers) {
        if (container)
            count += static_cast<int>(container->actions().size());
    }
    return count;
}

std::vector<QWidget*> BuildMenuBar(QMenuBar* bar, const MenuTemplate& menu, QWidget* window) {
    std::vector<QWidget*> containers{bar};
    std::size_t next = 0;
    while (next < menu.items.size())
        AddLevel(bar, menu.items, next, window, &containers);
    return containers;
}

void AddDefaultSystemMenuItems(QMenu* menu, QWidget* window) {
    AddCommand(menu, QStringLiteral("关闭(&C)"), SC_CLOSE, true, window, WM_SYSCOMMAND);
}
