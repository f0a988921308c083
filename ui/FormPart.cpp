// The form's way from a part file to 线长, 转角 and 孔数: a DXF drawing, a 3B or an ISO program
// dropped on the window, or named on kio's command line, shown in the drawing dialog. Only those
// three fields are written, on OK: everything else on the screen, typed or computed, stays as it
// is until the user acts.

#include "EntryText.h"
#include "NumberText.h"
#include "Part.h"
#include "PartDlg.h"
#include "PartMessages.h"
#include "Utf8Path.h"
#include "kioDlg.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace {

constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;

} // namespace

void CKioDlg::OnDropFiles(HDROP hDropInfo) {
    const UINT count = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    if (count == 0) {
        return;
    }
    // The order of several files is the file manager's: taking one of them could estimate the
    // wrong part without anybody noticing.
    if (count > 1) {
        AfxMessageBox(kio::PartSeveralFilesMessage(count).c_str(), kWarning);
        return;
    }
    std::vector<char> path(DragQueryFile(hDropInfo, 0, nullptr, 0) + 1);
    DragQueryFile(hDropInfo, 0, path.data(), static_cast<UINT>(path.size()));
    ReadPartFile(path.data());
}

void CKioDlg::ReadPartFile(const std::string& path) {
    auto opened = kio::PartReading::Open(path);
    if (const auto* error = std::get_if<kio::drawing::PartError>(&opened)) {
        AfxMessageBox(kio::PartRefusedMessage(path, *error).c_str(), kWarning);
        return;
    }
    auto& reading = std::get<kio::PartReading>(opened);
    // A drawing with nothing to cut, or cut short, is refused: its zeros would wipe what the
    // user typed.
    if (AfxUnattendedRun()) {
        // Nobody is there to choose: the dialog's OK as it opens, said on the way.
        if (const auto* error = std::get_if<kio::drawing::PartError>(&reading.First())) {
            AfxMessageBox(kio::PartRefusedMessage(path, *error).c_str(), kWarning);
            return;
        }
        const auto& part = std::get<kio::drawing::PartSummary>(reading.First());
        TakePart(part);
        AfxMessageBox(kio::PartReadMessage(part).c_str(), part.warnings.empty() ? MB_OK : kWarning);
        return;
    }
    CPartDlg dialog(std::move(reading), this);
    if (dialog.DoModal() == IDOK && dialog.GetPart() != nullptr) {
        TakePart(*dialog.GetPart());
    }
}

void CKioDlg::TakePart(const kio::drawing::PartSummary& part) {
    m_dLength = kio::PartFieldLength(part);
    m_dCorners = part.corners;
    m_dHoles = part.holes;
    m_partName = kio::NameText(kio::Utf8FromPath(kio::PathFromUtf8(part.file).filename()));
    m_partLength = m_dLength;
    const std::pair<int, double> fields[] = {{IDC_LENGTH, m_dLength}, {IDC_CORNERS, m_dCorners}, {IDC_HOLES, m_dHoles}};
    for (const auto& [id, value] : fields) {
        if (CWnd* pEdit = GetDlgItem(id)) {
            pEdit->SetWindowText(kio::FormatScreenNumber(value).c_str());
        }
    }
}
