#pragma once
// The window of a dialog on Windows: a dialog of the system's dialog manager, made from the
// template's caption, size, font and styles, with the template's controls made by the layer.

#include "internal/Menus.h"
#include "internal/WindowHandle.h"

#include <memory>
#include <vector>

class CDialog;
struct AcceleratorTable;
struct DialogTemplate;

struct DialogHandle : WindowHandle {
    WindowHandle* owner = nullptr; // GetParent of a dialog; owned windows are not children
    std::unique_ptr<NativeMenu> menuBar;
    std::unique_ptr<NativeMenu> systemMenu;
    std::vector<void*> accelerators; // the system's accelerator tables, tried in order
    bool ended = false;              // EndDialog was called
    int result = -1;
    HICON icons[2] = {nullptr, nullptr}; // small, big

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    WindowHandle* ParentOrOwner() const override { return owner; }
    HICON SetIcon(HICON icon, bool big) override;
    CMenu* SystemMenu(bool revert) override;
    CMenu* MenuBar() const override { return menuBar.get(); }
};

DialogHandle* AsDialog(HWND hWnd);

// Builds the window and its controls (not shown), attached to the dialog object and owned by
// the owner's window when given. Null when the system refuses the window.
DialogHandle* CreateDialogWindow(const DialogTemplate& dialogTemplate, CDialog& dialog, HWND owner);

// Gives the keyboard focus to the first enabled, visible tab stop in template order.
void FocusFirstTabStop(DialogHandle& dialog);

// Each key of the table sends WM_COMMAND with its command and code 1 to the dialog while the
// dialog runs and is the active window.
void InstallAccelerators(DialogHandle& dialog, const AcceleratorTable& table);
