// The dialog level on Qt. DoModal builds the window from the template, delivers
// WM_INITDIALOG, centres and shows the window and runs QDialog::exec until EndDialog. A dialog
// without an explicit parent is owned by the innermost running dialog; the owner is disabled
// while the dialog runs (Qt's application modality blocks its input). The window and its
// controls are destroyed, with WM_DESTROY, before DoModal returns. Accelerator keys are the
// dialog window's shortcuts (DialogWindow).
//
// AfxMessageBox shows a modal QMessageBox: the text, the buttons of the type (OK; OK and
// Cancel; Yes, No and Cancel) with the caller's texts where given and MB_DEFBUTTONn as the
// default, its icon, and the application title as caption, over the innermost running dialog.
// When the box closes, that dialog is made active again at once, so the focus is back in it
// before the caller goes on (the classic box re-activates its owner as it ends).
// AfxChooseFolder is the toolkit's folder dialog over the same owner.
//
// AfxWinMain creates the QApplication (each dialog sets its template's font on its own
// window, so the application font stays Qt's).

#include "Dialog.h"

#include "ResourceTable.h"
#include "WinApp.h"
#include "internal/AppRun.h"
#include "internal/DialogWindow.h"
#include "internal/ModalHooks.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

QTranslator* g_toolkitTranslator = nullptr;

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

} // namespace

int CDialog::DoModal() {
    const ResourceTable* table = AfxGetResourceTable();
    const DialogTemplate* dialogTemplate = table ? table->FindDialog(m_templateId) : nullptr;
    if (!dialogTemplate || m_hWnd || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return -1;
    CDialog* innermost = InnermostDialog();
    HWND owner = m_parent ? m_parent->GetSafeHwnd() : innermost ? innermost->GetSafeHwnd() : nullptr;
    DialogHandle* dialog = CreateDialogWindow(*dialogTemplate, *this, owner);
    const bool ownerWasEnabled = owner && owner->IsEnabled();
    if (owner)
        owner->SetEnabled(false);
    PushRunningDialog(this);

    if (DispatchToWindow(dialog, WM_INITDIALOG, 0, 0) && m_hWnd)
        FocusFirstTabStop(*dialog);
    if (m_hWnd && !dialog->ended) {
        CentreDialogWindow(*dialog, owner);
        QTimer::singleShot(0, dialog->Window(), [this] { RunDialogShownHook(*this); });
        dialog->Window()->exec();
    }
    const int result = m_hWnd ? dialog->result : -1;

    PopRunningDialog(this);
    if (owner)
        owner->SetEnabled(ownerWasEnabled);
    DestroyWindowTree(m_hWnd);
    // The owner is active again, as a Win32 owner is when its modal dialog ends: its shortcuts
    // work at once, with or without a window manager to hand the focus back.
    if (owner && owner->widget)
        QApplication::setActiveWindow(owner->widget->window());
    return result;
}

void EndToolkitModalRun(DialogHandle& dialog) {
    dialog.Window()->done(dialog.result);
}

int ShowToolkitMessageBox(const MessageBoxRequest& request) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return IDCANCEL;

    const UINT type = request.type;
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

std::string ToolkitAppName() {
    return EncodeText(QCoreApplication::applicationName());
}

std::string ExecutableTitle() {
    std::string name = program_invocation_short_name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::string ProgramName() {
    return program_invocation_short_name;
}

int RunWithToolkit(int argc, char** argv, int (*body)()) {
    QApplication application(argc, argv);
    return body();
}

void DrawOffscreenWithoutDisplay() {
    if (!AfxDisplayAvailable())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

void RemoveToolkitTranslations() {
    if (g_toolkitTranslator)
        QCoreApplication::removeTranslator(g_toolkitTranslator);
}

bool AfxDisplayAvailable() {
    // The first platform named, without its options ("xcb:option=value;wayland").
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(';').constFirst().split(':').constFirst().trimmed();
    const bool needsDisplay = platform.isEmpty() || platform == "xcb" || platform.startsWith("wayland");
    return !needsDisplay || !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool AfxLoadToolkitTranslations(const char* language) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !language)
        return false;
    auto* translator = new QTranslator(application);
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromLatin1(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    if (!QCoreApplication::installTranslator(translator))
        return false;
    g_toolkitTranslator = translator;
    return true;
}
