#pragma once
// The toolkit's file-save chooser, modal over a window.

#include "Wnd.h"

#include <functional>
#include <optional>
#include <string>

struct SaveFileRequest {
    std::string caption;
    std::string suggestedName; // a file name or path to start from
    std::string filter;        // "PDF 文件 (*.pdf)"
};

// The chosen path as the file system spells it, or nothing when the user cancelled.
std::optional<std::string> ChooseSaveFile(CWnd* parent, const SaveFileRequest& request);

// For tests: answers the chooser instead of showing it. An empty hook shows it again.
using SaveFileHook = std::function<std::optional<std::string>(const SaveFileRequest&)>;
void SetSaveFileHook(SaveFileHook hook);
