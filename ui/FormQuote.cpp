// The form's way to a quote: Ctrl+P and 报价… on the context menu of the form's background
// open the quote dialog for what the form shows.

#include "EntryText.h"
#include "MachiningTime.h"
#include "OpeningName.h"
#include "QuoteDlg.h"
#include "kioDlg.h"

namespace {

// A combo box's text as the window shows it: the entries are decoded already, typed text is
// UTF-8.
std::string ShownText(const CComboBox& combo) {
    CString text;
    combo.GetWindowText(text);
    return kio::EntryDisplayText(text.str());
}

} // namespace

void CKioDlg::OnQuote() {
    if (!ReadScreen()) {
        return; // a field that cannot be read has been pointed out
    }
    kio::QuoteJob job;
    job.machine = ShownText(m_comboMachine);
    job.wire = ShownText(m_comboWire);
    job.material = ShownText(m_comboMaterial);
    job.trim = ShownText(m_comboTrim);
    job.opening = kio::OpeningName(m_nOpening);
    job.thickness = ShownText(m_comboThickness);
    job.tableFile = m_dataFileText;
    job.length = m_dLength;
    job.corners = m_dCorners;
    job.holes = m_dHoles;
    job.speeds = m_dSpeed;
    // A quote prices minutes: the job is computed afresh, whatever 小时 says and whether or
    // not 计算 ran since the last change.
    const kio::MachiningInput input{m_dLength, m_dCorners, m_dHoles, m_dSpeed, 0};
    const kio::MachiningTimes times = kio::ComputeMachiningTimes(input, CORNER_TIME, HOLE_TIME);
    job.times = times.times;
    job.totalMinutes = times.total;
    job.dataFolder = m_strDataFolder.str();
    if (!m_partName.empty() && m_dLength == m_partLength) {
        job.part = m_partName;
    }
    CQuoteDlg dialog(std::move(job), this);
    dialog.DoModal();
}

void CKioDlg::OnContextMenu(CWnd* pWnd, POINT point) {
    if (pWnd != this) {
        return; // the controls' own area
    }
    CPopupMenu menu;
    menu.AppendMenu(MF_STRING, ID_QUOTE, "报价…\tCtrl+P");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}
