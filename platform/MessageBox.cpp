// AfxMessageBox on a modal QMessageBox: the text, the buttons of the type (OK, or OK and
// Cancel, with OK or Cancel as the default), its icon, and the application title as caption,
// over the innermost running dialog. When the box closes, that dialog is made active again at
// once, so the focus is back in it before the caller goes on (the classic box re-activates its
// owner as it ends). While a test hook is set, the hook answers instead. AfxChooseFolder is
// the toolkit's folder dialog over the same owner.

#include "Dialog.h"

#include "WinApp.h"
#include "internal/ModalHooks.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace {

QWidget* OwnerWindow() {
    const CDialog* owner = InnermostDialog();
    return owner && owner->GetSafeHwnd() ? owner->GetSafeHwnd()->widget.data() : nullptr;
}

QMessageBox::Icon IconFor(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

std::string AppTitle() {
    const CWinApp* app = AfxGetApp();
    return app ? app->GetAppName().str() : EncodeText(QCoreApplication::applicationName());
}

} // namespace

int AfxMessageBox(const char* text, UINT type) {
    const MessageBoxRequest request{text ? text : "", AppTitle(), type};
    if (const MessageBoxHook& hook = GetMessageBoxHook())
        return hook(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;

    QPointer<QWidget> ownerWindow = OwnerWindow();
    const bool withCancel = (type & 0x0F) == MB_OKCANCEL;
    QMessageBox box(IconFor(type), DecodeText(request.caption), DecodeText(request.text),
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, ownerWindow);
    box.setDefaultButton(withCancel && (type & 0xF00) == MB_DEFBUTTON2 ? QMessageBox::Cancel : QMessageBox::Ok);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    const int answer = box.exec();
    if (ownerWindow)
        QApplication::setActiveWindow(ownerWindow);
    return answer == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

int AfxMessageBox(UINT stringId, UINT type) {
    CString text;
    text.LoadString(stringId);
    return AfxMessageBox(text, type);
}

BOOL AfxChooseFolder(const char* title, const char* startFolder, CString& folder) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return FALSE;
    const QString chosen = QFileDialog::getExistingDirectory(OwnerWindow(), DecodeText(title ? title : ""),
                                                             QFile::decodeName(startFolder ? startFolder : ""));
    if (chosen.isEmpty())
        return FALSE;
    folder = CString(QFile::encodeName(chosen).toStdString());
    return TRUE;
}
