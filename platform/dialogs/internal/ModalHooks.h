#pragma once
// What runs modally, and the hooks through which tests and screenshots drive it.

#include "WinTypes.h"

#include <functional>
#include <string>
#include <vector>

class CDialog;

// The modal dialogs running now; the innermost is the default owner of a new dialog and
// of a message box.
void PushRunningDialog(CDialog* dialog);
void PopRunningDialog(CDialog* dialog);
CDialog* InnermostDialog();

// Runs once a modal dialog is shown and its loop runs. A hook for a given dialog takes
// precedence; hooks for "the next dialog" (null) are taken first come, first served.
using DialogShownHook = std::function<void(CDialog&)>;
void AddDialogShownHook(CDialog* dialog, DialogShownHook hook);
void RunDialogShownHook(CDialog& dialog);

// Answers message boxes instead of showing them while set; an empty hook shows them again.
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    UINT type = MB_OK;
    std::vector<std::string> buttonTexts; // as given by the caller; empty: the toolkit's own
};
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);
const MessageBoxHook& GetMessageBoxHook();
