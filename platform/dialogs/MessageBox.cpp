// AfxMessageBox: the request (text, buttons, the application title as caption) is answered by
// the test hook while one is set, else by the toolkit's box (DialogToolkit.cpp).

#include "Dialog.h"

#include "WinApp.h"
#include "internal/AppRun.h"
#include "internal/ModalHooks.h"

namespace {

std::string AppTitle() {
    const CWinApp* app = AfxGetApp();
    return app ? app->GetAppName().str() : ToolkitAppName();
}

} // namespace

int AfxMessageBox(const char* text, UINT type, std::initializer_list<const char*> buttonTexts) {
    MessageBoxRequest request{text ? text : "", AppTitle(), type, {}};
    for (const char* buttonText : buttonTexts)
        request.buttonTexts.emplace_back(buttonText ? buttonText : "");
    if (const MessageBoxHook& hook = GetMessageBoxHook())
        return hook(request);
    return ShowToolkitMessageBox(request);
}

int AfxMessageBox(const char* text, UINT type) {
    return AfxMessageBox(text, type, {});
}

int AfxMessageBox(UINT stringId, UINT type) {
    CString text;
    text.LoadString(stringId);
    return AfxMessageBox(text, type);
}
