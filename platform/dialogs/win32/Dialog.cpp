// Modal dialogs on Windows. DoModal builds the window from the template, delivers
// WM_INITDIALOG, centres and shows the window and runs the dialog's messages until
// EndDialog. A dialog without an explicit parent is owned by the innermost running dialog;
// the owner is disabled while the dialog runs, as the system's own modal dialogs do. The
// window and its controls are destroyed, with WM_DESTROY, before DoModal returns. Unhandled
// commands (menu and keyboard commands, not control notifications) go on to the application
// object, which takes ID_HELP.

#include "Dialog.h"

#include "ResourceTable.h"
#include "WinApp.h"
#include "internal/DialogWindow.h"
#include "internal/ModalHooks.h"
#include "internal/NativeDialogs.h"
#include "internal/NativeWindow.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &ThisClass::OnOK)
    ON_COMMAND(IDCANCEL, &ThisClass::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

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

void CDialog::EndDialog(int result) {
    DialogHandle* dialog = AsDialog(m_hWnd);
    if (!dialog)
        return;
    dialog->result = result;
    dialog->ended = true;
    nativedlg::Wake(dialog->native);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::LoadAccelTable(UINT id) {
    const ResourceTable* table = AfxGetResourceTable();
    const AcceleratorTable* accelerators = table ? table->FindAccelerators(id) : nullptr;
    DialogHandle* dialog = AsDialog(m_hWnd);
    if (!accelerators || !dialog)
        return FALSE;
    InstallAccelerators(*dialog, *accelerators);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    if (message == WM_COMMAND && lParam == 0) {
        // A menu's command (code 0) and an accelerator's (code 1) reach the same entries.
        const UINT id = LOWORD(wParam);
        const UINT code = 0;
        LRESULT result = 0;
        if (DispatchToMap(message, code, id, wParam, lParam, result))
            return result;
        if (CWinApp* app = AfxGetApp(); app && app->DispatchToMap(message, code, id, wParam, lParam, result))
            return result;
        return DefWindowProc(message, wParam, lParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
