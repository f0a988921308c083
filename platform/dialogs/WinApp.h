#pragma once
// The application object and the start of the program.

#include "Wnd.h"

struct ResourceTable;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // Runs the program; returning FALSE ends it without a message loop.
    virtual BOOL InitInstance();

    CWnd* m_pMainWnd = nullptr;
    // The application title: the executable's name without extension unless given.
    const CString& GetAppName() const { return m_appName; }

    BOOL AfxEnableControlContainer() { return TRUE; } // nothing to enable here
    BOOL Enable3dControlsStatic() { return TRUE; }    // controls are drawn by the toolkit's style
    HICON LoadIcon(UINT id) const;

    // Public so that a derived application can name it in its own map.
    void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    CString m_appName;
};

CWinApp* AfxGetApp();

// Starts the toolkit with the program's arguments and the resources, then runs theApp.
// Returns the process's exit code.
int AfxWinMain(int argc, char** argv, const ResourceTable& resources);

// False when the toolkit would need a display and none is named: its platform is X11 or
// Wayland (the default when none is set) and neither DISPLAY nor WAYLAND_DISPLAY is set.
// AfxWinMain would then stop the program inside the toolkit, so ask before calling it.
bool AfxDisplayAvailable();

// Installs the toolkit's own translations (standard buttons, the folder dialog) for the
// language, such as "zh_CN", whatever the locale says. False when they are not installed or
// the toolkit is not started yet.
bool AfxLoadToolkitTranslations(const char* language);
