// The dialog level on Windows. DoModal builds the window from the template, delivers
// WM_INITDIALOG, centres and shows the window and runs the dialog's messages until
// EndDialog. A dialog without an explicit parent is owned by the innermost running dialog;
// the owner is disabled while the dialog runs, as the system's own modal dialogs do. The
// window and its controls are destroyed, with WM_DESTROY, before DoModal returns.
//
// AfxMessageBox shows the system's message box: the buttons of the type (OK; OK and Cancel;
// Yes, No and Cancel) named in Chinese or with the caller's texts, MB_DEFBUTTONn as the
// default, its icon, and the application title as caption, over the innermost running
// dialog, which is active again when the box closes. AfxChooseFolder is the system's folder
// chooser over the same owner.

#include "Dialog.h"

#include "ResourceTable.h"
#include "WinApp.h"
#include "internal/AppRun.h"
#include "internal/DialogWindow.h"
#include "internal/ModalHooks.h"
#include "internal/NativeDialogs.h"
#include "internal/NativeWindow.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <vector>

namespace {

void* OwnerWindow() {
    const CDialog* owner = InnermostDialog();
    return owner && owner->GetSafeHwnd() ? native::TopWindow(owner->GetSafeHwnd()->native) : nullptr;
}

// The buttons' names of the type, in the order the box shows them.
std::vector<const char*> ButtonNamesOf(UINT type) {
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return {"确定", "取消"};
    case MB_YESNOCANCEL:
        return {"是(&Y)", "否(&N)", "取消"};
    default:
        return {"确定"};
    }
}

} // namespace

int CDialog::DoModal() {
    const ResourceTable* table = AfxGetResourceTable();
    const DialogTemplate* dialogTemplate = table ? table->FindDialog(m_templateId) : nullptr;
    if (!dialogTemplate || m_hWnd)
        return -1;
    CDialog* innermost = InnermostDialog();
    HWND owner = m_parent ? m_parent->GetSafeHwnd() : innermost ? innermost->GetSafeHwnd() : nullptr;
    DialogHandle* dialog = CreateDialogWindow(*dialogTemplate, *this, owner);
    if (!dialog)
        return -1;
    void* ownerWindow = owner ? native::TopWindow(owner->native) : nullptr;
    const bool ownerWasEnabled = ownerWindow && native::Enabled(ownerWindow);
    if (ownerWindow)
        native::Enable(ownerWindow, false);
    PushRunningDialog(this);

    if (DispatchToWindow(dialog, WM_INITDIALOG, 0, 0) && m_hWnd)
        FocusFirstTabStop(*dialog);
    if (m_hWnd && !dialog->ended) {
        nativedlg::CentreAndShow(dialog->native, ownerWindow);
        nativedlg::RunModal(
            dialog->native, dialog->accelerators, &dialog->ended,
            [](void* self) { RunDialogShownHook(*static_cast<CDialog*>(self)); }, this);
    }
    const int result = m_hWnd ? dialog->result : -1;

    PopRunningDialog(this);
    // The owner is enabled before the dialog goes, so that the system activates it.
    if (ownerWindow)
        native::Enable(ownerWindow, ownerWasEnabled);
    DestroyWindowTree(m_hWnd);
    if (ownerWindow)
        nativedlg::Activate(ownerWindow);
    return result;
}

void EndToolkitModalRun(DialogHandle& dialog) {
    nativedlg::Wake(dialog.native);
}

int ShowToolkitMessageBox(const MessageBoxRequest& request) {
    std::vector<std::wstring> names;
    const std::vector<const char*> standard = ButtonNamesOf(request.type);
    for (std::size_t i = 0; i < standard.size(); ++i)
        names.push_back(DecodeText(i < request.buttonTexts.size() ? request.buttonTexts[i] : standard[i]));
    void* owner = OwnerWindow();
    const int answer =
        nativedlg::ShowMessageBox(owner, DecodeText(request.text), DecodeText(request.caption), request.type, names);
    nativedlg::Activate(owner);
    return answer;
}

BOOL AfxChooseFolder(const char* title, const char* startFolder, CString& folder) {
    const std::optional<std::wstring> chosen = nativedlg::ChooseFolder(OwnerWindow(), DecodeText(title ? title : ""),
                                                                       DecodeText(startFolder ? startFolder : ""));
    if (!chosen)
        return FALSE;
    folder = CString(EncodeText(*chosen));
    return TRUE;
}

std::string ToolkitAppName() {
    return EncodeText(nativedlg::ModuleBaseName());
}

std::string ExecutableTitle() {
    return EncodeText(nativedlg::ModuleBaseName());
}

std::string ProgramName() {
    return EncodeText(nativedlg::ModuleBaseName());
}

// The layer's dialogs need nothing set up first.
int RunWithToolkit(int, char**, int (*body)()) {
    return body();
}

// A Windows session always has its desktop.
void DrawOffscreenWithoutDisplay() {}

void ProcessPendingEvents() {
    nativedlg::Pump();
}

// The system's own texts are never shown: message boxes name their buttons themselves.
void RemoveToolkitTranslations() {}

bool AfxDisplayAvailable() {
    return true; // a Windows session always has its desktop
}

bool AfxLoadToolkitTranslations(const char*) {
    return true;
}
