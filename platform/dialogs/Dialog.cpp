// Modal dialogs. DoModal builds the window from the template, delivers WM_INITDIALOG,
// centres and shows the window and runs QDialog::exec until EndDialog. A dialog without an
// explicit parent is owned by the innermost running dialog; the owner is disabled while the
// dialog runs (Qt's application modality blocks its input). The window and its controls
// are destroyed, with WM_DESTROY, before DoModal returns. Unhandled commands (menu and
// keyboard commands, not control notifications) go on to the application object, which
// takes ID_HELP. Accelerator keys are the dialog window's shortcuts (DialogWindow).

#include "Dialog.h"

#include "ResourceTable.h"
#include "WinApp.h"
#include "internal/DialogWindow.h"
#include "internal/ModalHooks.h"

#include <QApplication>
#include <QTimer>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &ThisClass::OnOK)
    ON_COMMAND(IDCANCEL, &ThisClass::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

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

void CDialog::EndDialog(int result) {
    DialogHandle* dialog = AsDialog(m_hWnd);
    if (!dialog)
        return;
    dialog->result = result;
    dialog->ended = true;
    dialog->Window()->done(result);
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
