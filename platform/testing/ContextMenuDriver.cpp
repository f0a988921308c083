/*
 * A right click is sent straight to the widget under a point of the active dialog, and the menu it
 * opens is read from Qt's active pop-up. That menu is left open, so choosing an item comes after
 * the right click.
 */
#include "ContextMenuDriver.h"
#include "WindowDriver.h"

#include "internal/DialogWindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <stdexcept>

namespace kio::testing {

namespace {

// Null also when the active pop-up is something other than a menu.
QMenu* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

std::vector<std::string> RightClickAt(POINT client) {
    CDialog* dialog = ActiveDialog();
    const DialogHandle* handle = dialog ? AsDialog(dialog->GetSafeHwnd()) : nullptr;
    if (!handle || !handle->client)
        throw std::logic_error("no dialog is active");
    QWidget* area = handle->client;
    const QPoint at(client.x, client.y);
    QWidget* target = area->childAt(at);
    if (!target)
        target = area;
    // QTest's clicks skip the window's synthesis of context menu events; send it as it would.
    const QPoint local = target->mapFrom(area, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
    ProcessEvents();
    std::vector<std::string> texts;
    if (QMenu* menu = OpenMenu()) {
        // Separators stay in the list as empty strings, so positions match the menu's.
        for (const QAction* action : menu->actions())
            texts.push_back(action->isSeparator() ? std::string() : action->text().toStdString());
    }
    return texts;
}

void ChooseContextMenuItem(UINT command) {
    QMenu* menu = OpenMenu();
    // Items are found by object name, the command in decimal, so their texts don't matter.
    auto* action = menu ? menu->findChild<QAction*>(QString::number(command)) : nullptr;
    if (!action)
        throw std::invalid_argument("no open menu has the item " + std::to_string(command));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    ProcessEvents();
}

} // namespace kio::testing
