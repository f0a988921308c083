// CWnd's operations that ask the toolkit: tooltips, visibility, focus, the window's place on
// screen and its picture.

#include "Wnd.h"

#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>

void CWnd::SetToolTipText(const char* text) {
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->setToolTip(DecodeText(text ? text : ""));
}

BOOL CWnd::IsIconic() const {
    return m_hWnd && m_hWnd->widget && m_hWnd->widget->isMinimized() ? TRUE : FALSE;
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() {
    if (QWidget* focused = QApplication::focusWidget())
        return FromHandle(FocusHandleFor(focused));
    // Before its window is first activated, the running dialog's own focus child is the focus;
    // once it has been active, no focus widget means that another program has the focus.
    HWND hWnd = PendingFocusWindowNow();
    QWidget* window = hWnd && !hWnd->hasBeenActive ? hWnd->widget.data() : nullptr;
    QWidget* child = window ? window->focusWidget() : nullptr;
    return child ? FromHandle(FocusHandleFor(child)) : nullptr;
}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (!rect)
        return;
    *rect = RECT{};
    QWidget* widget = m_hWnd ? m_hWnd->widget.data() : nullptr;
    if (!widget)
        return;
    const QRect r =
        widget->isWindow() ? widget->frameGeometry() : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

BOOL CWnd::SaveWindowImage(const char* pngPath, CString* reason) const {
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = CString(why.toLocal8Bit().toStdString());
        return FALSE;
    };
    QWidget* widget = m_hWnd ? m_hWnd->widget.data() : nullptr;
    if (!widget || !pngPath)
        return fail(QStringLiteral("there is no window"));
    QSaveFile file(QString::fromLocal8Bit(pngPath));
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file, "PNG");
    if (!writer.write(widget->window()->grab().toImage())) {
        file.cancelWriting();
        return fail(writer.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return TRUE;
}
