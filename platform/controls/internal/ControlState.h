#pragma once
// What the control objects (CEdit, CComboBox, CButton, CStatic) and the data exchange ask of a
// control's handle, the same on every system. Each system's internal/ControlHandles.h
// includes this and defines the functions in its ControlHandles.cpp.

#include "WinTypes.h"

// The control ID of a combo box's own text field.
inline constexpr int kComboTextFieldId = 1001;

// Check state of a check box or radio button: 0, 1, or 2 (indeterminate); 0 for others.
int ButtonCheck(HWND button);
void SetButtonCheck(HWND button, int check);
bool IsRadioButton(HWND control);

// The bitmap a picture control (SS_BITMAP) shows; setting one returns the one before.
HBITMAP SetStaticBitmap(HWND control, HBITMAP bitmap);
HBITMAP StaticBitmap(HWND control);

// Selection of an edit (the combo box's text field too); end -1 means the end of the text.
void EditSetSel(HWND edit, int start, int end);
void EditGetSel(HWND edit, int& start, int& end);
