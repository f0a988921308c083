#pragma once
// Hints on the main form's number fields that give their units: the form has room for none
// on screen, and the working time is in minutes or hours depending on how it was computed.

#include "Afx.h"

namespace kio {

// Length, speeds and times, and the total in minutes.
void SetFieldHints(CWnd& form);
// The total's unit as the last 计算 gave it.
void SetTotalHint(CWnd& form, bool hours);

} // namespace kio
