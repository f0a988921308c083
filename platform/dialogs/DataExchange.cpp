// The dialog data exchange. A run makes the dialog hold its notifications, so control
// notifications addressed to it are dropped (DispatchToWindow), and runs DoDataExchange. A failed step
// throws a private exception that ends the run; any other exception (an exhausted
// resource) is reported with the platform's message. Numbers are read and written with the
// screen's number rules of the core; texts are set only when they differ from the screen's.

#include "Dialog.h"

#include "NumberText.h"
// The backend's internal headers are found on the include path, where its own folder comes first.
#include <internal/ControlHandles.h>
#include <internal/DialogWindow.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// Ends a run after a failed step; never escapes UpdateData.
struct ExchangeFailed {};

class ExchangingMark {
public:
    explicit ExchangingMark(WindowHandle& dialog) : m_dialog(dialog), m_previous(dialog.holdsNotifications) {
        dialog.holdsNotifications = true;
    }
    ~ExchangingMark() { m_dialog.holdsNotifications = m_previous; }
    ExchangingMark(const ExchangingMark&) = delete;
    ExchangingMark& operator=(const ExchangingMark&) = delete;

private:
    WindowHandle& m_dialog;
    bool m_previous;
};

// A write screen sets a text only when it differs, so unchanged fields neither flicker nor
// raise change signals; a long text is set without comparing.
void SetTextIfDifferent(HWND control, const std::string& text) {
    constexpr std::size_t kCompareLimit = 256;
    if (text.size() >= kCompareLimit || control->Text() != text)
        control->SetText(text);
}

} // namespace

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    DialogHandle* dialog = AsDialog(m_hWnd);
    if (!dialog)
        return FALSE;
    CDataExchange dx(this, saveAndValidate);
    const ExchangingMark mark(*dialog);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (const ExchangeFailed&) {
        return FALSE;
    } catch (const std::exception&) {
        AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, MB_ICONEXCLAMATION);
        return FALSE;
    }
}

CDataExchange::CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}

HWND CDataExchange::PrepareCtrl(int id) {
    const CWnd* control = m_pDlgWnd->GetDlgItem(id);
    if (!control)
        throw std::logic_error("dialog data exchange: no control with this ID");
    m_hWndLastControl = control->GetSafeHwnd();
    m_bEditLastControl = false;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail() {
    if (CWnd* control = CWnd::FromHandle(m_hWndLastControl)) {
        control->SetFocus();
        if (m_bEditLastControl)
            EditSetSel(m_hWndLastControl, 0, -1);
    }
    throw ExchangeFailed{};
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.GetSafeHwnd())
        return;
    pDX->PrepareCtrl(id);
    if (!control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd))
        throw std::logic_error("dialog data exchange: the control has an object attached already");
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    HWND control = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        SetTextIfDifferent(control, kio::FormatScreenNumber(value));
        return;
    }
    const CString text = CWnd::FromHandle(control)->GetWindowTextPrefix(static_cast<int>(kio::kScreenNumberMaxChars));
    const std::optional<double> number = kio::ReadScreenNumber(text.str());
    if (!number) {
        AfxMessageBox(AFX_IDP_NOT_A_NUMBER, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = *number;
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = CString(control->Text());
    else
        SetTextIfDifferent(control, value.str());
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND control = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        value = ButtonCheck(control);
        return;
    }
    if (value < 0 || value > 2)
        value = 0;
    SetButtonCheck(control, value);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    HWND first = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    if (!first->parent)
        return;
    const std::vector<WindowHandle*>& siblings = first->parent->children;
    int index = 0;
    for (auto it = std::find(siblings.begin(), siblings.end(), first); it != siblings.end(); ++it) {
        HWND control = *it;
        if (control != first && (control->style & WS_GROUP))
            break;
        if (!IsRadioButton(control))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (ButtonCheck(control))
                value = index;
        } else {
            SetButtonCheck(control, index == value ? 1 : 0);
        }
        ++index;
    }
}
