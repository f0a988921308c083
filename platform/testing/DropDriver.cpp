/*
 * Plays a file manager's drag on the active dialog: enter, move and drop events go to the widget
 * that would receive them, all carrying the same URLs. File paths are turned into URLs first and
 * then take the same route.
 */
#include "DropDriver.h"
#include "WindowDriver.h"

#include "internal/DialogWindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include <stdexcept>

namespace kio::testing {

namespace {

// What a file manager offers: the drop action is the receiver's to choose.
constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// The widget the window system gives the drag to: the one under the point, or the nearest
// of its ancestors that takes drops.
QWidget* DropTarget(QWidget* area, const QPoint& at) {
    QWidget* widget = area->childAt(at);
    // The search climbs from the widget under the point, or from the client area when no child is
    // there. The window itself is still asked before the climb stops, and null means nobody takes
    // drops.
    for (widget = widget ? widget : area; widget; widget = widget->parentWidget()) {
        if (widget->acceptDrops())
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

bool Accepted(QWidget* target, QEvent& event) {
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

} // namespace

bool DropUrls(POINT client, const std::vector<std::string>& urls) {
    CDialog* dialog = ActiveDialog();
    const DialogHandle* handle = dialog ? AsDialog(dialog->GetSafeHwnd()) : nullptr;
    if (!handle || !handle->client)
        throw std::logic_error("no dialog is active");
    const QPoint at(client.x, client.y);
    QWidget* target = DropTarget(handle->client, at);
    if (!target)
        return false;
    QList<QUrl> list;
    QStringList texts;
    for (const std::string& url : urls) {
        list.append(QUrl(QString::fromStdString(url)));
        texts.append(list.back().toString());
    }
    QMimeData data;
    data.setUrls(list);
    data.setText(texts.join(QLatin1Char('\n')));
    // mapFrom would need the target to lie inside the client area, so the point goes through
    // global coordinates.
    const QPoint local = target->mapFromGlobal(handle->client->mapToGlobal(at)); // the window may be the target
    QDragEnterEvent enter(local, kOffered, &data, Qt::LeftButton, Qt::NoModifier);
    QDragMoveEvent move(local, kOffered, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(local, kOffered, &data, Qt::LeftButton, Qt::NoModifier);
    // Each event is sent only if the one before was accepted, so a refused enter never leads to a
    // drop.
    const bool accepted = Accepted(target, enter) && Accepted(target, move) && Accepted(target, drop);
    // A refusal at any of the three steps ends the drag with a leave event, so the target can drop
    // any state it kept.
    if (!accepted) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
    }
    ProcessEvents();
    return accepted;
}

bool DropFiles(POINT client, const std::vector<std::string>& paths) {
    std::vector<std::string> urls;
    urls.reserve(paths.size());
    for (const std::string& path : paths)
        urls.push_back(QUrl::fromLocalFile(QFile::decodeName(path.c_str())).toString().toStdString());
    return DropUrls(client, urls);
}

} // namespace kio::testing
