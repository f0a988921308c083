/*
 * Attaches unit tooltips to the form's controls; the total starts in minutes, and SetTotalHint
 * replaces its text when the unit changes.
 */
#include "FieldHints.h"

#include "Resource.h"

namespace kio {
namespace {

void SetHint(CWnd& form, int id, const char* text) {
    // An id with no control on the form is skipped.
    if (CWnd* control = form.GetDlgItem(id)) {
        control->SetToolTipText(text);
    }
}

} // namespace

void SetFieldHints(CWnd& form) {
    SetHint(form, IDC_LENGTH, "单位：mm（毫米）");
    // Both loops rely on the ids in each range being consecutive.
    for (int id = IDC_SPEED1; id <= IDC_SPEED9; ++id) {
        SetHint(form, id, "单位：mm/min（毫米每分钟）");
    }
    for (int id = IDC_TIME1; id <= IDC_TIME9; ++id) {
        SetHint(form, id, "单位：min（分钟）");
    }
    SetHint(form, IDC_HOURS, "勾选后按计算，工时以 h（小时）为单位");
    SetTotalHint(form, false);
}

void SetTotalHint(CWnd& form, bool hours) {
    SetHint(form, IDC_TOTAL,
            hours ? "单位：h（小时）。取消勾选 Hour 后重新计算，改为 min（分钟）"
                  : "单位：min（分钟）。勾选 Hour 后重新计算，改为 h（小时）");
}

} // namespace kio
