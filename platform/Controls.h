#pragma once
// Control objects for edits, combo boxes, buttons and labels, and menus.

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

class CStatic : public CWnd {};

// A menu of a window: the menu bar or the system menu.
class CMenu {
public:
    virtual ~CMenu() = default;
    virtual BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr) = 0;
    virtual UINT GetMenuState(UINT id) const = 0; // MF_ flags; 0xFFFFFFFF when no such item
    virtual int GetMenuItemCount() const = 0;
};
