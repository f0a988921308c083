// Dialog windows on the system's dialog manager.
// - Geometry: the template's caption, client size, font and styles make an empty dialog in
//   memory, so the system computes the dialog units from the template's font; each control is
//   made at its rectangle in those units (MapDialogRect). A menu bar is added above the
//   client area, which keeps the template's size.
// - Keyboard: the dialog manager's (IsDialogMessage in the modal loop): Tab and Shift+Tab in
//   template order among WS_TABSTOP controls, arrows in radio groups, Enter for the default
//   push button (IDOK without one), Esc for IDCANCEL, Alt+Space for the system menu.
// - The close box and the system menu's Close send WM_SYSCOMMAND SC_CLOSE, whose default
//   handling is IDCANCEL. The dialog never closes by itself: only EndDialog ends it.

#include "internal/DialogWindow.h"

#include "Dialog.h"
#include "ResourceTable.h"
#include "internal/ControlHandles.h"
#include "internal/IconHandle.h"
#include "internal/ModalHooks.h"
#include "internal/NativeControls.h"
#include "internal/NativeDialogs.h"
#include "internal/NativeWindow.h"

#include <utility>

LRESULT DialogHandle::ClassProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        return DispatchToWindow(this, WM_COMMAND, IDCANCEL, 0);
    return WindowHandle::ClassProc(message, wParam, lParam);
}

HICON DialogHandle::SetIcon(HICON icon, bool big) {
    HICON previous = std::exchange(icons[big ? 1 : 0], icon);
    if (icon)
        nativedlg::SetIcon(native, big ? icon->icon : icon->small, big);
    return previous;
}

CMenu* DialogHandle::SystemMenu(bool revert) {
    if (!(style & WS_SYSMENU))
        return nullptr;
    void* menu = nativectl::SystemMenu(native, revert);
    if (revert || !menu) {
        systemMenu.reset();
        return nullptr;
    }
    if (!systemMenu || systemMenu->Native() != menu)
        systemMenu = std::make_unique<NativeMenu>(menu);
    return systemMenu.get();
}

DialogHandle* AsDialog(HWND hWnd) {
    return dynamic_cast<DialogHandle*>(hWnd);
}

DialogHandle* CreateDialogWindow(const DialogTemplate& t, CDialog& dialog, HWND owner) {
    SetDispatchFailureHandler([] { AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, MB_ICONEXCLAMATION); });
    void* ownerWindow = owner ? native::TopWindow(owner->native) : nullptr;
    void* window =
        nativedlg::CreateDialogWindow(ownerWindow, DecodeText(t.caption ? t.caption : ""), t.cx, t.cy,
                                      DecodeText(t.faceName ? t.faceName : ""), t.pointSize, t.style, t.exStyle);
    if (!window)
        return nullptr;
    auto handle = std::make_unique<DialogHandle>();
    DialogHandle* self = handle.get();
    self->native = window;
    self->id = static_cast<int>(t.id);
    self->style = t.style;
    self->owner = owner;
    self->attached = &dialog;
    dialog.m_hWnd = self;
    RegisterHandle(std::move(handle));
    self->SetText(t.caption ? t.caption : "");

    const ResourceTable* table = AfxGetResourceTable();
    if (const MenuTemplate* menu = t.menuId && table ? table->FindMenu(t.menuId) : nullptr)
        self->menuBar = BuildMenuBar(window, *menu);
    for (const ControlTemplate& control : t.controls) {
        // Place and size each in dialog units, as the system's dialog manager maps a template's
        // controls (the corners mapped instead would round the size differently).
        int left = control.x;
        int top = control.y;
        int width = control.cx;
        int height = control.cy;
        nativedlg::MapRect(window, left, top, width, height);
        CreateControl(self, control, RECT{left, top, left + width, top + height});
    }
    return self;
}

void FocusFirstTabStop(DialogHandle& dialog) {
    for (const WindowHandle* control : dialog.children) {
        if ((control->style & WS_TABSTOP) && native::Enabled(control->native) && native::Visible(control->native)) {
            nativedlg::FocusControl(dialog.native, control->native);
            return;
        }
    }
}

void InstallAccelerators(DialogHandle& dialog, const AcceleratorTable& table) {
    std::vector<nativedlg::Accelerator> keys;
    for (const AcceleratorEntry& entry : table.entries)
        keys.push_back({entry.flags, entry.key, static_cast<std::uint16_t>(entry.command)});
    if (void* accelerators = nativedlg::MakeAccelerators(keys))
        dialog.accelerators.push_back(accelerators);
}
