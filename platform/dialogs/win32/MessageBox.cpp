// AfxMessageBox on the system's message box: the text, the buttons of the type (OK; OK and
// Cancel; Yes, No and Cancel) named in Chinese or with the caller's texts, MB_DEFBUTTONn as
// the default, its icon, and the application title as caption, over the innermost running
// dialog, which is active again when the box closes. While a test hook is set, the hook
// answers instead. AfxChooseFolder is the system's folder chooser over the same owner.

#include "Dialog.h"
#include "WinApp.h"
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

std::string AppTitle() {
    const CWinApp* app = AfxGetApp();
    return app ? app->GetAppName().str() : EncodeText(nativedlg::ModuleBaseName());
}

} // namespace

int AfxMessageBox(const char* text, UINT type, std::initializer_list<const char*> buttonTexts) {
    MessageBoxRequest request{text ? text : "", AppTitle(), type, {}};
    for (const char* buttonText : buttonTexts)
        request.buttonTexts.emplace_back(buttonText ? buttonText : "");
    if (const MessageBoxHook& hook = GetMessageBoxHook())
        return hook(request);
    std::vector<std::wstring> names;
    const std::vector<const char*> standard = ButtonNamesOf(type);
    for (std::size_t i = 0; i < standard.size(); ++i)
        names.push_back(DecodeText(i < request.buttonTexts.size() ? request.buttonTexts[i] : standard[i]));
    void* owner = OwnerWindow();
    const int answer =
        nativedlg::ShowMessageBox(owner, DecodeText(request.text), DecodeText(request.caption), type, names);
    nativedlg::Activate(owner);
    return answer;
}

int AfxMessageBox(const char* text, UINT type) {
    return AfxMessageBox(text, type, {});
}

int AfxMessageBox(UINT stringId, UINT type) {
    CString text;
    text.LoadString(stringId);
    return AfxMessageBox(text, type);
}

BOOL AfxChooseFolder(const char* title, const char* startFolder, CString& folder) {
    const std::optional<std::wstring> chosen = nativedlg::ChooseFolder(OwnerWindow(), DecodeText(title ? title : ""),
                                                                       DecodeText(startFolder ? startFolder : ""));
    if (!chosen)
        return FALSE;
    folder = CString(EncodeText(*chosen));
    return TRUE;
}
