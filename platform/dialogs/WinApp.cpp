// The application object and the program's start. AfxWinMain registers the resources, sets
// up the toolkit and runs InitInstance. The layer has only modal dialogs, whose loops are
// their own, so there is no application loop to run afterwards, whatever InitInstance
// returns; the exit code is 0 unless a screenshot asked for could not be written. The
// application title is the executable's name without extension unless the constructor is
// given one.

#include "WinApp.h"

#include "ResourceTable.h"
#include "internal/AppRun.h"
#include "internal/IconHandle.h"

namespace {

CWinApp* g_app = nullptr;
bool g_screenshotFailed = false;

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_HELP, &ThisClass::OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) : m_appName(appName ? CString(appName) : CString(ExecutableTitle())) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIconResource(id);
}

void CWinApp::OnHelp() {} // there is no help file to open

CWinApp* AfxGetApp() {
    return g_app;
}

int AfxWinMain(int argc, char** argv, const ResourceTable& resources) {
    AfxSetResourceTable(&resources);
    return RunWithToolkit(argc, argv, [] {
        CWinApp* app = AfxGetApp();
        if (!app)
            return 1;
        app->InitInstance();
        return g_screenshotFailed ? 1 : 0;
    });
}

void MarkScreenshotFailed() {
    g_screenshotFailed = true;
}
