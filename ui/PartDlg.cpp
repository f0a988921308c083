/*
 * Lets the user choose layers, unit and linetypes for an opened part and measures it again after a
 * change. A notification from a control leads to ReadAgain, which gathers the choices, stores the
 * result in m_read and refreshes the dialog from it. m_read holds either a summary or an error,
 * and the three values, the picture, the status text and the OK button all follow from that. The
 * constructor initializes m_choices and m_read from m_reading, so m_reading must stay declared
 * before them.
 */
#include "PartDlg.h"

#include "NumberText.h"
#include "PartMessages.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kLayerLengthWidth = 80;
constexpr int kLeastNameWidth = 60;
constexpr int kScrollBarRoom = 22;

std::string LayerLengthText(double mm) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", mm);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CPartDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PART_LAYERS, &ThisClass::OnLayerChanged)
    ON_CBN_SELCHANGE(IDC_PART_UNIT, &ThisClass::OnChoiceChanged)
    ON_CBN_SELCHANGE(IDC_PART_LINETYPES, &ThisClass::OnChoiceChanged)
END_MESSAGE_MAP()

CPartDlg::CPartDlg(kio::PartReading reading, CWnd* pParent)
    : CDialog(IDD, pParent), m_reading(std::move(reading)), m_choices(m_reading.Defaults()), m_read(m_reading.First()) {
}

void CPartDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PART_LAYERS, m_listLayers);
    DDX_Control(pDX, IDC_PART_UNIT, m_comboUnit);
    DDX_Control(pDX, IDC_PART_LINETYPES, m_comboLinetypes);
    DDX_Control(pDX, IDC_PART_PICTURE, m_picture);
}

BOOL CPartDlg::OnInitDialog() {
    // The base class runs DoDataExchange here, which binds the control members; they cannot be
    // used before this call.
    CDialog::OnInitDialog();
    m_bFilling = true;
    GetDlgItem(IDC_PART_FILE)->SetWindowText(kio::PartFileWords(m_reading.Path(), m_reading.Format()).c_str());

    m_listLayers.SetExtendedStyle(LVS_EX_CHECKBOXES);
    // The two columns fill the list, a vertical scroll bar left room for: no horizontal scrolling
    // for the usual names. The window's own size: its client area is laid out only once shown.
    CRect list;
    m_listLayers.GetWindowRect(list);
    // A list 300 pixels wide gives the names 300 - 80 - 22 = 198. Below a width of 162 the names
    // still get 60, and the columns may then need horizontal scrolling.
    const int nameWidth = std::max(list.Width() - kLayerLengthWidth - kScrollBarRoom, kLeastNameWidth);
    m_listLayers.InsertColumn(0, "图层", LVCFMT_LEFT, nameWidth);
    m_listLayers.InsertColumn(1, "线长 (mm)", LVCFMT_LEFT, kLayerLengthWidth);
    const auto& layers = m_reading.Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Row i must stay layer i: Choices and ShowLayerLengths address the rows by layer index,
        // so the list must not be sorted.
        const int row = m_listLayers.InsertItem(static_cast<int>(i), layers[i].name.c_str());
        m_listLayers.SetCheck(row, m_choices.layers[i] ? TRUE : FALSE);
    }
    ShowLayerLengths();
    if (!layers.empty())
        m_listLayers.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);

    // The index in this list is the unit choice itself: 0 is the drawing's own unit and n is
    // kPartUnits[n - 1], as PartReading::UnitScale counts them.
    m_comboUnit.AddString(kio::DrawingUnitWords(m_reading.DrawingUnitScale()).c_str());
    for (const kio::PartUnitChoice& unit : kio::kPartUnits)
        m_comboUnit.AddString(unit.words);
    m_comboUnit.SetCurSel(0);
    // The order matters: Choices takes index 1 as all linetypes and anything else as solid lines
    // only.
    m_comboLinetypes.AddString("实线（中心线、虚线等不切）");
    m_comboLinetypes.AddString("全部线型");
    m_comboLinetypes.SetCurSel(0);
    // A program has no layers, units or linetypes: its moves are in mm and all of them cut.
    const bool drawing = m_reading.Format() == kio::drawing::PartFormat::Dxf;
    m_listLayers.EnableWindow(drawing && !layers.empty());
    m_comboUnit.EnableWindow(drawing);
    m_comboLinetypes.EnableWindow(drawing);
    m_bFilling = false;

    ShowReading();
    return TRUE;
}

// Starts from a copy of m_choices so that the layer list keeps its size, then overwrites its
// entries, the unit and the linetypes from the controls.
kio::PartChoices CPartDlg::Choices() const {
    kio::PartChoices choices = m_choices;
    for (std::size_t i = 0; i < choices.layers.size(); ++i)
        choices.layers[i] = m_listLayers.GetCheck(static_cast<int>(i)) != FALSE;
    // Without a selection GetCurSel gives -1, which becomes 0, the drawing's own unit.
    choices.unit = std::max(m_comboUnit.GetCurSel(), 0);
    choices.linetypes =
        m_comboLinetypes.GetCurSel() == 1 ? kio::drawing::PartLinetypes::All : kio::drawing::PartLinetypes::Solid;
    return choices;
}

void CPartDlg::OnLayerChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The list sends this notification for focus and selection too. The check mark is kept in the
    // state image bits, so only a difference there is a new choice: unchecked 0x1000 to checked
    // 0x2000 differs within the mask 0xF000.
    if (!m_bFilling && ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0)
        ReadAgain();
}

void CPartDlg::OnChoiceChanged() {
    if (!m_bFilling)
        ReadAgain();
}

void CPartDlg::ReadAgain() {
    const kio::PartChoices choices = Choices();
    // Compared before m_choices is overwritten. The layer lengths depend on the unit and the
    // linetypes but not on the check marks, so ticking a layer leaves that column alone.
    const bool sameUnitAndLines = choices.unit == m_choices.unit && choices.linetypes == m_choices.linetypes;
    m_choices = choices;
    m_read = m_reading.Read(m_choices);
    if (!sameUnitAndLines)
        ShowLayerLengths();
    ShowReading();
}

void CPartDlg::ShowLayerLengths() {
    for (std::size_t i = 0; i < m_reading.Layers().size(); ++i)
        m_listLayers.SetItemText(static_cast<int>(i), 1, LayerLengthText(m_reading.LayerLength(i, m_choices)).c_str());
}

// After a failed reading the three values go blank, the picture is drawn from an empty one and OK
// is disabled, so no value of an earlier reading stays on screen.
void CPartDlg::ShowReading() {
    const kio::drawing::PartSummary* part = GetPart();
    GetDlgItem(IDC_PART_LENGTH)
        ->SetWindowText(part ? kio::FormatScreenNumber(kio::PartFieldLength(*part)).c_str() : "");
    GetDlgItem(IDC_PART_CORNERS)->SetWindowText(part ? std::to_string(part->corners).c_str() : "");
    GetDlgItem(IDC_PART_HOLES)->SetWindowText(part ? std::to_string(part->holes).c_str() : "");
    const std::string status = part ? kio::PartDialogNote(*part)
                                    : kio::PartDialogProblem(std::get<kio::drawing::PartError>(m_read), m_choices);
    GetDlgItem(IDC_PART_STATUS)->SetWindowText(status.c_str());
    GetDlgItem(IDOK)->EnableWindow(part != nullptr);
    ShowPicture(part ? part->picture : kio::drawing::PartPicture{});
}

// Drawn at the control's own size, so the picture is as sharp as the screen shows it.
void CPartDlg::ShowPicture(const kio::drawing::PartPicture& picture) {
    CRect client;
    m_picture.GetClientRect(client);
    // A control without any area leaves the bitmap as it was.
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    const kio::drawing::Raster raster = kio::drawing::RenderPicture(picture, client.Width(), client.Height());
    // m_bitmap must let go of the previous bitmap before CreateBitmap can attach the next one.
    m_bitmap.DeleteObject();
    m_bitmap.CreateBitmap(raster.width, raster.height, 1, 32, raster.pixels.data());
    m_picture.SetBitmap(m_bitmap);
}

// Nothing to read from the screen: the choices were taken as they changed.
void CPartDlg::OnOK() {
    // The dialog ends with IDOK only while m_read holds a summary, so the form finds a part to
    // take.
    if (GetPart() != nullptr)
        EndDialog(IDOK);
}
