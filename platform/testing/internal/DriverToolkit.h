#pragma once
// Between the dialog driver's shared part (DialogDriver.cpp: modal runs with scripts, finding
// controls, the focus, recorded message boxes) and each system's WindowDriver.cpp, which
// makes the input, reads the screen and answers the two questions below.

#include <internal/DialogWindow.h>

namespace kio::testing {

// The innermost running dialog's handle; std::logic_error when none runs.
DialogHandle& ActiveHandle();
// The active dialog's control with that ID and a window of its own; 1001 is the text field of
// the focused combo box. std::invalid_argument when there is none.
HWND Find(int id);

// The handle that stands for the window with the keyboard focus, or null. Each system's.
HWND FocusedHandle();
// Makes the dialog's window the active one, as the window system would once it is shown,
// before a script works in it. Each system's.
void ActivateForScript(HWND dialog);

} // namespace kio::testing
