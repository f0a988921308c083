#include "kio.h"

#include "kioDlg.h"

BEGIN_MESSAGE_MAP(CKioApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CKioApp::CKioApp() = default;

CKioApp theApp;

BOOL CKioApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    CKioDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The form was the whole program: end without a message loop.
    return FALSE;
}
