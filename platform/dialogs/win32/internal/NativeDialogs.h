#pragma once
// The dialogs level's bridge to the system's dialog manager: the one source behind this header
// includes <windows.h>. Windows are void*, texts UTF-16, style bits and command IDs the
// system's, which the layer's constants share.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nativedlg {

// A hidden dialog window without controls from a template made in memory: its client area
// cx by cy dialog units of the font. Null when the system refuses it.
void* CreateDialogWindow(void* owner, const std::wstring& caption, int cx, int cy, const std::wstring& faceName,
                         int points, std::uint32_t style, std::uint32_t exStyle);

// Dialog units in pixels, each number on its own (MapDialogRect): left and right by the
// horizontal base unit, top and bottom by the vertical one.
void MapRect(void* dialog, int& left, int& top, int& right, int& bottom);

// Centres the window over the owner when the owner is shown, else on the work area, kept on
// the owner's monitor's work area; then shows it.
void CentreAndShow(void* dialog, void* owner);
void SetIcon(void* dialog, void* icon, bool big);

struct Accelerator {
    std::uint8_t flags; // FVIRTKEY, FSHIFT, FCONTROL, FALT
    std::uint16_t key;
    std::uint16_t command;
};
void* MakeAccelerators(const std::vector<Accelerator>& keys);

// Runs the dialog's messages (keys of the accelerator table first, then the dialog's own
// keyboard handling) until *ended. onShown runs once, when the window has been shown and
// nothing waits to be painted.
void RunModal(void* dialog, const std::vector<void*>& accelerators, const bool* ended, void (*onShown)(void*),
              void* context);
// One message as the dialog's loop hands it on (message is a MSG): the dialog's accelerators,
// unless an edit with the focus keeps the key, then the dialog's own keys, else translated and
// dispatched.
void DeliverMessage(void* dialog, const std::vector<void*>& accelerators, const void* message);
// Hides the ended dialog and wakes RunModal to look at *ended again.
void Wake(void* dialog);
// Runs what waits in the queue without waiting for more.
void Pump();

void Activate(void* window);
// Gives the control the focus as the dialog manager does (default button, an edit's text selected).
void FocusControl(void* dialog, void* control);

// A message box with the type's buttons (MB_OK, MB_OKCANCEL, MB_YESNOCANCEL) named by texts,
// in the order the box shows them; returns the ID of the button chosen.
int ShowMessageBox(void* owner, const std::wstring& text, const std::wstring& caption, std::uint32_t type,
                   const std::vector<std::wstring>& buttonTexts);

// The system's folder chooser, opened on start; nothing when cancelled.
std::optional<std::wstring> ChooseFolder(void* owner, const std::wstring& title, const std::wstring& start);

std::wstring ModuleBaseName(); // the executable's name without folder and extension

} // namespace nativedlg
