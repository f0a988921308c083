// The save chooser, or a test's hook in its place, the same on every system.

#include "FileChooser.h"

#include <internal/SaveChooser.h>

#include <utility>

namespace {

SaveFileHook& Hook() {
    static SaveFileHook hook;
    return hook;
}

} // namespace

std::optional<std::string> ChooseSaveFile(CWnd* parent, const SaveFileRequest& request) {
    if (const SaveFileHook& hook = Hook())
        return hook(request);
    return ShowSaveFileChooser(parent, request);
}

void SetSaveFileHook(SaveFileHook hook) {
    Hook() = std::move(hook);
}
