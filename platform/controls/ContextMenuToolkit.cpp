// A right click on a control that has no menu of its own reaches the client area as Qt
// passes unhandled context menu events to the parent; wParam names the control under the
// pointer, so a dialog can tell its background from its controls.

#include "ContextMenu.h"

#include "internal/ContextMenuEvents.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

class ContextMenuFilter final : public QObject {
public:
    ContextMenuFilter(QWidget* client, QWidget* window) : QObject(client), m_client(client), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_client || event->type() != QEvent::ContextMenu)
            return false;
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        HWND dialog = HandleFromWidget(m_window);
        if (!dialog)
            return false;
        HWND under = dialog;
        for (QWidget* child = m_client->childAt(menuEvent->pos()); child && child != m_client;
             child = child->parentWidget()) {
            if (HWND handle = HandleFromWidget(child)) {
                under = handle;
                break;
            }
        }
        const bool byKey = menuEvent->reason() == QContextMenuEvent::Keyboard;
        const QPoint at = menuEvent->globalPos();
        const LPARAM point =
            byKey ? static_cast<LPARAM>(-1) : MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y()));
        DispatchToWindow(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(under), point);
        return true;
    }

private:
    QWidget* m_client;
    QPointer<QWidget> m_window;
};

} // namespace

void DeliverContextMenus(QWidget* client, QWidget* window) {
    if (client)
        client->installEventFilter(new ContextMenuFilter(client, window));
}

BOOL CPopupMenu::TrackPopupMenu(UINT /*flags*/, int x, int y, CWnd* pWnd) const {
    HWND target = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (!target || !target->widget)
        return FALSE;
    auto* menu = new QMenu(target->widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Item& item : m_items) {
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(DecodeText(item.text.c_str()));
        action->setObjectName(QString::number(item.id));
        action->setEnabled(!(item.flags & MF_GRAYED));
        const QPointer<QWidget> window = target->widget;
        const UINT id = item.id;
        QObject::connect(
            // Queued on the window: the menu is deleted once it closes, before the command runs.
            action, &QAction::triggered, target->widget.data(),
            [window, id] {
                if (HWND hWnd = HandleFromWidget(window))
                    DispatchToWindow(hWnd, WM_COMMAND, id, 0);
            },
            Qt::QueuedConnection);
    }
    // The menu key gives no point: the menu opens at the window's top-left corner.
    const QPoint at = x == -1 && y == -1 ? target->widget->mapToGlobal(QPoint(0, 0)) : QPoint(x, y);
    menu->popup(at);
    return TRUE;
}
