#pragma once
// Control objects for edits, combo boxes, buttons and labels.

#include "Menu.h"
#include "Wnd.h"

class CEdit : public CWnd {
public:
    // Selects characters start ... end - 1; end -1 selects to the end of the text.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
};

// A drop-down combo box: a text field over an unsorted list.
class CComboBox : public CWnd {
public:
    static constexpr int CB_ERR = -1;
    int AddString(const char* text);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBTextLen(int index) const;
    void GetLBText(int index, CString& text) const;
    // The first entry after startAfter (-1: from the top) whose text is the given text, as the
    // screen shows both; CB_ERR when none is. Unlike the classic list, case counts: entries
    // name files.
    int FindStringExact(int startAfter, const char* text) const;
};

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
};

// A label, an icon, or with SS_BITMAP a picture control: it shows the bitmap's pixels from
// its top-left corner, or centred with SS_CENTERIMAGE.
class CStatic : public CWnd {
public:
    // Shows a copy of the bitmap (null: nothing); returns the bitmap shown before.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};
