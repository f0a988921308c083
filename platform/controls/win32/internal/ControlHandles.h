#pragma once
// Handles of the template's control kinds on the system's control classes: edits, combo
// boxes, buttons (push, check box, radio button, group box), labels, icons and pictures. The
// control objects (CEdit, CComboBox, CButton) and the data exchange work through them.

#include "ResourceTable.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"
#include <internal/ControlState.h>

// Makes the control in the dialog's window at the pixel rectangle and registers its handle
// (and, for an editable combo box, the handle of its text field, kComboTextFieldId). Not
// for a list view, whose handle the dialog builder makes and places.
HWND CreateControl(HWND dialog, const ControlTemplate& control, const RECT& pixels);

// Gives a handle made for the template's control (its system window a child of the dialog)
// the control's ID and style and registers it as the dialog's child.
HWND PlaceControl(HWND dialog, std::unique_ptr<WindowHandle> handle, const ControlTemplate& control);

struct EditHandle : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override;
};

struct ComboHandle : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override;
    std::string Text() const override;
    void SetText(std::string_view bytes) override;

    int AddString(std::string_view bytes);
    int Count() const;
    int CurSel() const;
    int SetCurSel(int index);
    std::string ItemText(int index) const; // the bytes added; empty for a bad index
    int FindExact(int startAfter, std::string_view bytes) const;

private:
    std::vector<std::string> m_items; // the bytes of each entry, in list order
};

// The list view of the template, its system window made in the dialog's at the pixel rectangle
// (ListViewHandle.h); null when the system refuses the window.
std::unique_ptr<WindowHandle> MakeListHandle(void* dialogNative, const ControlTemplate& control, const RECT& pixels);
