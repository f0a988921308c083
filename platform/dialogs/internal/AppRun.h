#pragma once
// What the application's start, the screenshot run, the message boxes and EndDialog ask of the
// toolkit, and what the screenshot run tells the start. Each system's DialogToolkit.cpp answers.

#include "internal/ModalHooks.h"

#include <string>

// The picture could not be written: AfxWinMain returns 1.
void MarkScreenshotFailed();

// The toolkit's own texts back to English, for messages on stderr.
void RemoveToolkitTranslations();

// The executable's name without extension: the application's title unless it is given one.
std::string ExecutableTitle();
// The program's name in messages on stderr.
std::string ProgramName();
// The title of a message box while there is no application object.
std::string ToolkitAppName();

// Runs body with what the toolkit needs for windows in place; body's result.
int RunWithToolkit(int argc, char** argv, int (*body)());
// Without a display the toolkit draws offscreen, so pictures can still be made.
void DrawOffscreenWithoutDisplay();
// Lets pending layout and paint requests settle.
void ProcessPendingEvents();

// Shows the message box and answers with the ID of the button chosen.
int ShowToolkitMessageBox(const MessageBoxRequest& request);

struct DialogHandle;
// Makes the dialog's modal run return with the result EndDialog has set.
void EndToolkitModalRun(DialogHandle& dialog);
