// The running-dialog stack and the test and screenshot hooks of modal runs.

#include "ModalHooks.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace {

// Innermost last. The pointers are not owned, so a dialog must be popped before it is destroyed.
std::vector<CDialog*> g_running;

struct PendingHook {
    CDialog* dialog;
    DialogShownHook hook;
};
std::deque<PendingHook> g_shownHooks;

MessageBoxHook g_messageBoxHook;

} // namespace

void PushRunningDialog(CDialog* dialog) {
    g_running.push_back(dialog);
}
void PopRunningDialog(CDialog* dialog) {
    // Removes the dialog wherever it stands in the stack, and does nothing if it is absent.
    std::erase(g_running, dialog);
}
CDialog* InnermostDialog() {
    return g_running.empty() ? nullptr : g_running.back();
}

void AddDialogShownHook(CDialog* dialog, DialogShownHook hook) {
    g_shownHooks.push_back({dialog, std::move(hook)});
}

void RunDialogShownHook(CDialog& dialog) {
    // With hooks queued as null, A, showing A runs the second and leaves the null one for the next
    // dialog.
    auto it = std::find_if(g_shownHooks.begin(), g_shownHooks.end(),
                           [&dialog](const PendingHook& h) { return h.dialog == &dialog; });
    if (it == g_shownHooks.end())
        it = std::find_if(g_shownHooks.begin(), g_shownHooks.end(),
                          [](const PendingHook& h) { return h.dialog == nullptr; });
    if (it == g_shownHooks.end())
        return;
    // Taken out of the queue before the call, since the hook may add hooks or open another dialog,
    // which would invalidate the iterator.
    const DialogShownHook hook = std::move(it->hook);
    g_shownHooks.erase(it);
    hook(dialog);
}

void SetMessageBoxHook(MessageBoxHook hook) {
    g_messageBoxHook = std::move(hook);
}
// Refers to the stored hook itself, so a later SetMessageBoxHook shows through it.
const MessageBoxHook& GetMessageBoxHook() {
    return g_messageBoxHook;
}
