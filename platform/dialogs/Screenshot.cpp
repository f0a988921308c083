// The screenshot run: message boxes answered on stderr, and the first dialog drawn to a file
// and closed as soon as it is shown and painted.

#include "Screenshot.h"

#include "Dialog.h"
#include "StandardStreams.h"
#include "WinApp.h"
#include "internal/AppRun.h"
#include "internal/ModalHooks.h"

#include <string>

namespace {

bool g_unattended = false;

} // namespace

BOOL AfxUnattendedRun() {
    return g_unattended ? TRUE : FALSE;
}

void AfxScreenshotFirstDialog(const char* pngPath) {
    const std::string path = pngPath ? pngPath : "";
    g_unattended = true;
    DrawOffscreenWithoutDisplay();
    // Nobody is there to answer: a message box goes to stderr and takes its Cancel (or OK).
    SetMessageBoxHook([](const MessageBoxRequest& request) {
        kio::StandardError() << ProgramName() << ": " << request.text << '\n';
        const UINT buttons = request.type & 0x0F;
        return buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    });
    AddDialogShownHook(nullptr, [path](CDialog& dialog) {
        ProcessPendingEvents();
        // The reason goes to stderr, which speaks English like the rest of the command line.
        RemoveToolkitTranslations();
        CString reason;
        if (!dialog.SaveWindowImage(path.c_str(), &reason)) {
            kio::StandardError() << ProgramName() << ": cannot write the screenshot '" << path << "': " << reason.str()
                                 << '\n';
            MarkScreenshotFailed();
        }
        dialog.EndDialog(IDCANCEL);
    });
}
