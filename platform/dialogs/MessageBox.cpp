// AfxMessageBox on a modal QMessageBox: the text, the buttons of the type (OK; OK and Cancel;
// Yes, No and Cancel) with the caller's texts where given and MB_DEFBUTTONn as the default,
// its icon, and the application title as caption, over the innermost running dialog. When the
// box closes, that dialog is made active again at once, so the focus is back in it before the
// caller goes on (the classic box re-activates its owner as it ends). While a test hook is set, the hook answers
// instead. AfxChooseFolder is the toolkit's folder dialog over the same owner.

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
#include <QPushButton>

#include <algorithm>
#include <vector>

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

struct ButtonKind {
    QMessageBox::StandardButton button;
    int id;
};

// The buttons of the box's type, in the order the classic box shows them.
std::vector<ButtonKind> ButtonsOf(UINT type) {
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

std::string AppTitle() {
    const CWinApp* app = AfxGetApp();
    return app ? app->GetAppName().str() : EncodeText(QCoreApplication::applicationName());
}

} // namespace

int AfxMessageBox(const char* text, UINT type, std::initializer_list<const char*> buttonTexts) {
    MessageBoxRequest request{text ? text : "", AppTitle(), type, {}};
    for (const char* buttonText : buttonTexts)
        request.buttonTexts.emplace_back(buttonText ? buttonText : "");
    if (const MessageBoxHook& hook = GetMessageBoxHook())
        return hook(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;

    QPointer<QWidget> ownerWindow = OwnerWindow();
    const std::vector<ButtonKind> kinds = ButtonsOf(type);
    QMessageBox box(IconFor(type), DecodeText(request.caption), DecodeText(request.text), QMessageBox::NoButton,
                    ownerWindow);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        QPushButton* button = box.addButton(kinds[i].button);
        if (i < request.buttonTexts.size())
            button->setText(DecodeText(request.buttonTexts[i]));
    }
    const std::size_t defaultIndex = std::min<std::size_t>((type & 0xF00) >> 8, kinds.size() - 1);
    box.setDefaultButton(kinds[defaultIndex].button);
    const bool withCancel = kinds.back().id == IDCANCEL;
    box.setEscapeButton(withCancel ? kinds.back().button : kinds.front().button);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    if (ownerWindow)
        QApplication::setActiveWindow(ownerWindow);
    for (const ButtonKind& kind : kinds) {
        if (kind.button == answer)
            return kind.id;
    }
    return withCancel ? IDCANCEL : IDOK;
}

int AfxMessageBox(const char* text, UINT type) {
    return AfxMessageBox(text, type, {});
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
