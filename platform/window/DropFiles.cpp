// One filter on the application sees the drag events of every widget inside an accepting window
// before the widget does: an edit under the pointer would otherwise take the drag as text and
// insert the paths. The drop is handed to the window as a queued WM_DROPFILES, so the file
// manager's drag has finished before any message box opens.

#include "DropFiles.h"

#include "internal/DropFilesInfo.h"
#include "internal/WindowHandle.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// The local paths of a drag, or nothing when it carries anything but local files.
std::vector<std::string> LocalPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

constexpr const char* kFilterName = "kio-drop-files";

class DropFilter final : public QObject {
public:
    explicit DropFilter(QWidget* target) : QObject(target), m_target(target), m_acceptedDrops(target->acceptDrops()) {
        setObjectName(QString::fromLatin1(kFilterName));
        target->setAcceptDrops(true);
        QCoreApplication::instance()->installEventFilter(this);
    }
    // The window's own setting, put back once files are refused again.
    bool AcceptedDrops() const { return m_acceptedDrops; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != m_target && !m_target->isAncestorOf(widget)))
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> paths = LocalPaths(drop->mimeData());
        if (paths.empty())
            return false;
        const HWND hWnd = HandleFromWidget(m_target);
        if (!hWnd || !hWnd->IsEnabled()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (type == QEvent::Drop)
            Deliver(std::move(paths));
        return true;
    }

private:
    // The drop, posted to the filter: it goes with the window, and so do drops not yet delivered.
    class DroppedEvent final : public QEvent {
    public:
        explicit DroppedEvent(std::vector<std::string> paths) : QEvent(kType), info{std::move(paths)} {}
        static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x233);
        DropFilesInfo info;
    };

    void Deliver(std::vector<std::string> paths) {
        QCoreApplication::postEvent(this, new DroppedEvent(std::move(paths)));
    }

    bool event(QEvent* event) override {
        if (event->type() != DroppedEvent::kType)
            return QObject::event(event);
        if (const HWND hWnd = HandleFromWidget(m_target))
            DispatchToWindow(hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(&static_cast<DroppedEvent*>(event)->info), 0);
        return true;
    }

    QWidget* m_target; // the filter's parent: it goes with the window
    bool m_acceptedDrops;
};

} // namespace

void DragAcceptFiles(HWND hWnd, BOOL accept) {
    QWidget* target = hWnd ? hWnd->widget.data() : nullptr;
    if (!target || !QCoreApplication::instance())
        return;
    // Found by name: the filter has no meta-object of its own to cast with.
    auto* filter = static_cast<DropFilter*>(
        target->findChild<QObject*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly));
    if (accept && !filter) {
        new DropFilter(target);
    } else if (!accept && filter) {
        target->setAcceptDrops(filter->AcceptedDrops());
        delete filter;
    }
}
