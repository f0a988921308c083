#pragma once
// Handles of the template's control kinds: edits, drop-down combo boxes, buttons (push,
// check box, radio button, group box), labels and icons. The control objects (CEdit,
// CComboBox, CButton) and the data exchange work through them.

#include "internal/DialogUnits.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"
#include <internal/ControlState.h>

class QComboBox;
class QLineEdit;
class QString;

// Makes the control's widget in the dialog's client widget and registers its handle (and,
// for a combo box, the handle of its text field, kComboTextFieldId). Not for a list view,
// whose handle the dialog builder makes and places.
HWND CreateControl(HWND dialog, QWidget* client, const ControlTemplate& control, const DialogUnits& units);

// Gives a handle made for the template's control (its widget a child of the client widget)
// the control's ID, style, object name, geometry, focus policy, visibility and caption, and
// registers it as the dialog's child.
HWND PlaceControl(HWND dialog, std::unique_ptr<WindowHandle> handle, const ControlTemplate& control,
                  const DialogUnits& units);

// Gives each label whose "&" marks an access key the control it leads to: the next tab
// stop in template order. Run once all controls of a dialog exist.
void ConnectLabelAccessKeys(HWND dialog);

struct EditHandle : WindowHandle {
    QLineEdit* Edit() const;
    std::unique_ptr<CWnd> CreateWrapper() const override;
    std::string Text() const override;
    void SetText(std::string_view bytes) override;

private:
    ShownText m_shown;
};

struct ComboHandle : WindowHandle {
    QComboBox* Combo() const;
    std::unique_ptr<CWnd> CreateWrapper() const override;
    std::string Text() const override;
    void SetText(std::string_view bytes) override;

    int AddString(std::string_view bytes);
    int Count() const;
    int CurSel() const { return m_curSel; }
    int SetCurSel(int index);
    std::string ItemText(int index) const; // the bytes added; empty for a bad index
    int FindExact(int startAfter, std::string_view bytes) const;

    // Called by the widget's signals.
    void UserChose(int index);
    void UserTyped() { m_curSel = -1; }
    void TextChanged(const QString& text);
    bool m_editFinishing = false; // Qt's own editing-finished handling is running

private:
    ShownText m_shown;
    int m_curSel = -1;
};
