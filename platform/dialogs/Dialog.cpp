// Modal dialogs, what every system shares: OK and Cancel, data exchange at the start and on
// OK, the accelerator table, and the commands that go on to the application object (menu and
// keyboard commands, not control notifications), which takes ID_HELP. The modal run itself is
// each toolkit's (DialogToolkit.cpp).

#include "Dialog.h"

#include "ResourceTable.h"
#include "WinApp.h"
#include "internal/AppRun.h"
#include <internal/DialogWindow.h>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &ThisClass::OnOK)
    ON_COMMAND(IDCANCEL, &ThisClass::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

void CDialog::EndDialog(int result) {
    DialogHandle* dialog = AsDialog(m_hWnd);
    if (!dialog)
        return;
    dialog->result = result;
    dialog->ended = true;
    EndToolkitModalRun(*dialog);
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
