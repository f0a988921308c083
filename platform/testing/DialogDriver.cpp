// The dialog driver's part that is the same on every system: modal runs with scripts, finding
// the active dialog's controls, the focus, and recorded message boxes.

#include "WindowDriver.h"
#include "internal/DriverToolkit.h"

#include <internal/ControlHandles.h>
#include <internal/ModalHooks.h>

#include <exception>
#include <stdexcept>

namespace kio::testing {

namespace {

// An exception may not cross the toolkit's event loop: a script's is kept, its dialog ended,
// and RunModal throws it once the outermost run is over.
std::exception_ptr g_scriptFailure;

// Wraps a script for the shown hook: the window is activated first if the toolkit has it, and the
// dialog is ended afterwards whether the script returned or threw.
std::function<void(CDialog&)> Scripted(std::function<void(CDialog&)> script) {
    return [script = std::move(script)](CDialog& dialog) {
        if (HWND hWnd = dialog.GetSafeHwnd(); hWnd && ToolkitKey(*hWnd))
            ActivateForScript(hWnd);
        try {
            script(dialog);
        } catch (...) {
            // The first failure is kept; later ones may only follow from it.
            if (!g_scriptFailure)
                g_scriptFailure = std::current_exception();
        }
        // The handle is looked up afresh, since the script may have ended the dialog or destroyed
        // its window. One still running is cancelled, or DoModal would not return.
        if (const DialogHandle* handle = AsDialog(dialog.GetSafeHwnd()); handle && !handle->ended)
            dialog.EndDialog(IDCANCEL);
    };
}

} // namespace

DialogHandle& ActiveHandle() {
    CDialog* dialog = InnermostDialog();
    DialogHandle* handle = dialog ? AsDialog(dialog->GetSafeHwnd()) : nullptr;
    if (!handle)
        throw std::logic_error("no dialog is running");
    return *handle;
}

HWND Find(int id) {
    DialogHandle& dialog = ActiveHandle();
    // A focused combo text field is taken before the children are searched; without one, the
    // ordinary search decides.
    if (id == kComboTextFieldId) {
        HWND focused = FocusedHandle();
        if (focused && focused->id == kComboTextFieldId)
            return focused;
    }
    for (HWND control : dialog.children) {
        if (control->id == id && ToolkitKey(*control))
            return control;
    }
    throw std::invalid_argument("the dialog has no control " + std::to_string(id));
}

int RunModal(CDialog& dialog, std::function<void()> script) {
    StartApplication();
    // The hook must be in place before DoModal, which blocks until the dialog has ended.
    AddDialogShownHook(&dialog, Scripted([script = std::move(script)](CDialog&) { script(); }));
    const int result = dialog.DoModal();
    // In a run nested inside another dialog's script, InnermostDialog is still set, so the failure
    // waits for the outer run. The exchange clears it, so the next run doesn't throw it again.
    if (g_scriptFailure && !InnermostDialog())
        std::rethrow_exception(std::exchange(g_scriptFailure, nullptr));
    return result;
}

void OnNextDialog(std::function<void(CDialog&)> script) {
    AddDialogShownHook(nullptr, Scripted(std::move(script)));
}

CDialog* ActiveDialog() {
    return InnermostDialog();
}

CWnd* Control(int id) {
    return CWnd::FromHandle(Find(id));
}

// Zero when nothing has the focus or the dialog window itself has it.
int FocusedControlId() {
    HWND focused = FocusedHandle();
    return focused && !AsDialog(focused) ? focused->id : 0;
}

std::pair<int, int> EditSelection(int id) {
    int start = 0;
    int end = 0;
    EditGetSel(Find(id), start, end);
    return {start, end};
}

MessageBoxRecorder::MessageBoxRecorder(int answer) {
    // The hook captures this, so it must not outlast the recorder; the destructor takes it out.
    SetMessageBoxHook([this, answer](const MessageBoxRequest& request) {
        m_messages.push_back({request.text, request.caption, request.type, request.buttonTexts});
        if (m_observer)
            m_observer(m_messages.back());
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxHook({});
}

} // namespace kio::testing
