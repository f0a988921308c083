// The control objects' operations, on the handles of edits, combo boxes and buttons.

#include "Controls.h"

// The backend's internal headers are found on the include path, where its own folder comes first.
#include <internal/ControlHandles.h>

namespace {

// The cast gives null for a null handle and for a handle of any other kind, so the CComboBox
// methods need one test to cover both.
ComboHandle* Combo(HWND hWnd) {
    return dynamic_cast<ComboHandle*>(hWnd);
}

} // namespace

// The third argument has no effect here: only the range reaches the edit.
void CEdit::SetSel(int start, int end, BOOL) {
    EditSetSel(m_hWnd, start, end);
}

int CComboBox::AddString(const char* text) {
    ComboHandle* combo = Combo(m_hWnd);
    return combo ? combo->AddString(text ? text : "") : CB_ERR;
}

int CComboBox::GetCount() const {
    const ComboHandle* combo = Combo(m_hWnd);
    return combo ? combo->Count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    const ComboHandle* combo = Combo(m_hWnd);
    return combo ? combo->CurSel() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    ComboHandle* combo = Combo(m_hWnd);
    return combo ? combo->SetCurSel(index) : CB_ERR;
}

int CComboBox::GetLBTextLen(int index) const {
    const ComboHandle* combo = Combo(m_hWnd);
    // The range is checked before the text is fetched: with 3 entries, indexes 0 to 2 pass and 3
    // gives CB_ERR.
    if (!combo || index < 0 || index >= combo->Count())
        return CB_ERR;
    return static_cast<int>(combo->ItemText(index).size());
}

// The old content of text is replaced in either case. An empty result can also mean that there is
// no combo box, which GetLBTextLen tells apart by answering CB_ERR.
void CComboBox::GetLBText(int index, CString& text) const {
    const ComboHandle* combo = Combo(m_hWnd);
    text = combo ? CString(combo->ItemText(index)) : CString();
}

int CComboBox::FindStringExact(int startAfter, const char* text) const {
    const ComboHandle* combo = Combo(m_hWnd);
    // A null text is searched for as an empty one.
    return combo ? combo->FindExact(startAfter, text ? text : "") : CB_ERR;
}

int CButton::GetCheck() const {
    return ButtonCheck(m_hWnd);
}

void CButton::SetCheck(int check) {
    SetButtonCheck(m_hWnd, check);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    return SetStaticBitmap(m_hWnd, bitmap);
}

HBITMAP CStatic::GetBitmap() const {
    return StaticBitmap(m_hWnd);
}
