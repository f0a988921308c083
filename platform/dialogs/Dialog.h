#pragma once
// Modal dialogs built from dialog templates, and the dialog data exchange between a
// dialog's controls and its fields.

#include "Wnd.h"

#include <initializer_list>

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Builds the window from the template, runs WM_INITDIALOG, and runs until EndDialog.
    // The window is centred (on the screen, or over the parent, which is disabled meanwhile).
    virtual int DoModal();
    void EndDialog(int result);

    // TRUE: controls to fields, with validation; FALSE: fields to controls. While a run lasts,
    // the dialog's control notifications are dropped. FALSE when a step failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog(); // runs UpdateData(FALSE); TRUE lets the layer focus the first tab stop
    virtual void OnOK();         // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded
    virtual void OnCancel();     // EndDialog(IDCANCEL), without reading the screen

    UINT GetTemplateId() const { return m_templateId; }

    // Makes the keys of the accelerator table send their commands (WM_COMMAND, as a menu
    // does) while this dialog is the active window; call it once the window exists.
    BOOL LoadAccelTable(UINT id);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    UINT m_templateId;
    CWnd* m_parent;
};

// One run of the exchange: its direction, the dialog, and the control the last step prepared.
class CDataExchange {
public:
    CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // Looks the control up and records it as the last control; isEdit marks it as an edit.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the run: the focus goes back to the last prepared control (an edit gets its
    // whole text selected) and the run stops.
    [[noreturn]] void Fail();

private:
    HWND m_hWndLastControl = nullptr;
    bool m_bEditLastControl = false;
};

void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Radio(CDataExchange* pDX, int id, int& value);

// A modal message box with the buttons of the type (MB_OK, MB_OKCANCEL, MB_YESNOCANCEL); the
// caption is the application title. Returns the ID of the button chosen; Esc chooses Cancel,
// or OK when the box has no Cancel.
int AfxMessageBox(const char* text, UINT type = MB_OK);
int AfxMessageBox(UINT stringId, UINT type = MB_OK);
// The same with the buttons' texts given, in the order of the type's buttons (Yes, No, Cancel).
int AfxMessageBox(const char* text, UINT type, std::initializer_list<const char*> buttonTexts);

// A modal folder chooser over the innermost running dialog, opened on startFolder. Folder
// names are the file system's bytes. FALSE when the user cancels.
BOOL AfxChooseFolder(const char* title, const char* startFolder, CString& folder);
