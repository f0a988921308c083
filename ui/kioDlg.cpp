#include "kioDlg.h"

#include "Clipboard.h"
#include "FieldHints.h"
#include "FileIo.h"
#include "FormMessages.h"
#include "LoadMessages.h"
#include "MachiningTime.h"
#include "NumberText.h"
#include "OpeningName.h"
#include "Rules.h"
#include "SaveMessages.h"
#include "SliceMessages.h"
#include "StartupMessages.h"
#include "TableFile.h"
#include "UnusualSpeed.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using kio::kDefaultMachine;
using kio::kDefaultMaterial;
using kio::kDefaultOpening;
using kio::kDefaultThickness;
using kio::kDefaultTrim;
using kio::kDefaultWire;

constexpr int kListColumns = 1 + kio::kPassCount;
constexpr int kListRows = kio::kThicknessCount;
constexpr BYTE kListColumnWidth = 15; // percent; the ten columns scroll sideways
constexpr std::array<const char*, kListColumns> kListColumnNames = {"厚度", "1rd", "2rd", "3rd", "4rd",
                                                                    "5rd",  "6rd", "7rd", "8rd", "9rd"};

// The controls whose captions the start-up file may replace, by caption key 5 ... 15.
constexpr std::array<int, kio::kCaptionKeyCount> kCaptionControls = {
    IDC_MACHINE_LABEL, IDC_WIRE_LABEL,      IDC_MATERIAL_LABEL, IDC_CORNERS_LABEL, IDC_HOLES_LABEL, IDC_TRIM_LABEL,
    IDC_LENGTH_LABEL,  IDC_THICKNESS_LABEL, IDC_TOTAL_LABEL,    IDC_COMPUTE,       IDC_STORE};

// The Enter key walks from speed 1 through speed 9 and on through the nine read-only times.
constexpr int kFirstEnterTarget = IDC_SPEED1;
constexpr int kLastEnterTarget = IDC_TIME9;

// The characters OnSpeedFocus selects: the whole text of any speed the form writes.
constexpr int kSpeedSelectionEnd = 30;

constexpr UINT kQuestion = MB_YESNOCANCEL | MB_ICONQUESTION;
constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// CAboutDlg

CAboutDlg::CAboutDlg(const std::string& dataFolder, bool focusPassword)
    : CDialog(IDD_ABOUTBOX), m_bPasswordOK(FALSE), m_bFocusPassword(focusPassword),
      m_adminPassword(kio::ReadAdminPasswordSetting(kio::InFolder(dataFolder, kio::kAdminPasswordFileName))) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PASSWORD, m_editPassword);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_bFocusPassword) {
        m_editPassword.SetFocus();
        return FALSE;
    }
    return TRUE;
}

void CAboutDlg::OnOK() {
    UpdateData(TRUE);
    m_bPasswordOK = kio::VerifyAdminPassword(m_adminPassword, m_strPassword.str()) ? TRUE : FALSE;
    // The typed password is kept nowhere once it has been checked.
    m_strPassword.SecureErase();
    m_editPassword.SetWindowText("");
    EndDialog(IDOK);
}

// CKioDlg

CKioDlg::CKioDlg(CWnd* pParent, const std::string& dataFolder, const std::string& partFile)
    : CDialog(IDD_KIO_DIALOG, pParent), m_strDataFolder(dataFolder), m_strPartFile(partFile), HOLE_TIME(kio::kHoleTime),
      CORNER_TIME(kio::kCornerTime), m_listSpeeds(kListColumns), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {
    m_comboChosen.fill(-1);
}

const std::array<CKioDlg::ComboRole, kio::kListKeyCount> CKioDlg::kComboRoles = {{
    {IDC_MACHINE, IDC_MACHINE_LABEL, &CKioDlg::m_comboMachine, &CKioDlg::OnSourceChanged},
    {IDC_WIRE, IDC_WIRE_LABEL, &CKioDlg::m_comboWire, &CKioDlg::OnSourceChanged},
    {IDC_MATERIAL, IDC_MATERIAL_LABEL, &CKioDlg::m_comboMaterial, &CKioDlg::OnSourceChanged},
    {IDC_TRIM, IDC_TRIM_LABEL, &CKioDlg::m_comboTrim, &CKioDlg::OnSelectSlice},
    {IDC_THICKNESS, IDC_THICKNESS_LABEL, &CKioDlg::m_comboThickness, &CKioDlg::OnThicknessChanged},
}};

void CKioDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPEED_LIST, m_listSpeeds);
    DDX_Control(pDX, IDC_SPEED9, m_editSpeed[8]);
    DDX_Control(pDX, IDC_SPEED8, m_editSpeed[7]);
    DDX_Control(pDX, IDC_SPEED7, m_editSpeed[6]);
    DDX_Control(pDX, IDC_SPEED6, m_editSpeed[5]);
    DDX_Control(pDX, IDC_SPEED5, m_editSpeed[4]);
    DDX_Control(pDX, IDC_SPEED4, m_editSpeed[3]);
    DDX_Control(pDX, IDC_SPEED3, m_editSpeed[2]);
    DDX_Control(pDX, IDC_SPEED2, m_editSpeed[1]);
    DDX_Control(pDX, IDC_THICKNESS, m_comboThickness);
    DDX_Control(pDX, IDC_TRIM, m_comboTrim);
    DDX_Control(pDX, IDC_MATERIAL, m_comboMaterial);
    DDX_Control(pDX, IDC_WIRE, m_comboWire);
    DDX_Control(pDX, IDC_MACHINE, m_comboMachine);
    DDX_Control(pDX, IDC_SPEED1, m_editSpeed[0]);
    DDX_Text(pDX, IDC_SPEED3, m_dSpeed[2]);
    DDX_Text(pDX, IDC_SPEED4, m_dSpeed[3]);
    DDX_Text(pDX, IDC_SPEED5, m_dSpeed[4]);
    DDX_Text(pDX, IDC_SPEED6, m_dSpeed[5]);
    DDX_Text(pDX, IDC_SPEED7, m_dSpeed[6]);
    DDX_Text(pDX, IDC_SPEED8, m_dSpeed[7]);
    DDX_Text(pDX, IDC_SPEED9, m_dSpeed[8]);
    DDX_Text(pDX, IDC_TIME2, m_dTime[1]);
    DDX_Text(pDX, IDC_TIME1, m_dTime[0]);
    DDX_Text(pDX, IDC_TIME3, m_dTime[2]);
    DDX_Text(pDX, IDC_TIME4, m_dTime[3]);
    DDX_Text(pDX, IDC_TIME5, m_dTime[4]);
    DDX_Text(pDX, IDC_TIME6, m_dTime[5]);
    DDX_Text(pDX, IDC_TIME7, m_dTime[6]);
    DDX_Text(pDX, IDC_TIME8, m_dTime[7]);
    DDX_Text(pDX, IDC_TIME9, m_dTime[8]);
    DDX_Text(pDX, IDC_CORNERS, m_dCorners);
    DDX_Text(pDX, IDC_HOLES, m_dHoles);
    DDX_Text(pDX, IDC_LENGTH, m_dLength);
    DDX_Text(pDX, IDC_SPEED1, m_dSpeed[0]);
    DDX_Text(pDX, IDC_TOTAL, m_dTotal);
    DDX_Text(pDX, IDC_SPEED2, m_dSpeed[1]);
    DDX_Check(pDX, IDC_HOURS, m_nHours);
    DDX_Radio(pDX, IDC_OPENING_CLOSE, m_nOpening);
    DDX_Text(pDX, IDC_DATA_FILE_LABEL, m_strDataFileLabel);
}

BEGIN_MESSAGE_MAP(CKioDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_CBN_SELCHANGE(IDC_MACHINE, &CKioDlg::OnSourceChanged)
    ON_CBN_SELCHANGE(IDC_WIRE, &CKioDlg::OnSourceChanged)
    ON_CBN_SELCHANGE(IDC_MATERIAL, &CKioDlg::OnSourceChanged)
    ON_CBN_SELCHANGE(IDC_TRIM, &CKioDlg::OnSelectSlice)
    ON_BN_CLICKED(IDC_OPENING_CLOSE, &CKioDlg::OnSelectSlice)
    ON_BN_CLICKED(IDC_OPENING_U, &CKioDlg::OnSelectSlice)
    ON_BN_CLICKED(IDC_OPENING_ALL, &CKioDlg::OnSelectSlice)
    ON_CBN_SELCHANGE(IDC_THICKNESS, &CKioDlg::OnThicknessChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_SPEED_LIST, &CKioDlg::OnListDblClk)
    ON_BN_CLICKED(IDC_COMPUTE, &CKioDlg::OnCompute)
    ON_BN_CLICKED(IDC_STORE, &CKioDlg::OnStore)
    ON_CONTROL_RANGE(EN_SETFOCUS, IDC_SPEED1, IDC_SPEED9, &CKioDlg::OnSpeedFocus)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_MACHINE, IDC_MACHINE, &CKioDlg::OnComboKillFocus)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_WIRE, IDC_WIRE, &CKioDlg::OnComboKillFocus)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_MATERIAL, IDC_MATERIAL, &CKioDlg::OnComboKillFocus)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_TRIM, IDC_TRIM, &CKioDlg::OnComboKillFocus)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_THICKNESS, IDC_THICKNESS, &CKioDlg::OnComboKillFocus)
    ON_COMMAND(ID_FILE_OPEN_TABLE, &CKioDlg::OnOpenTable)
    ON_COMMAND(ID_FILE_NEW_TABLE, &CKioDlg::OnNewTable)
    ON_COMMAND(ID_FILE_SAVE_TABLE, &CKioDlg::OnSaveTable)
    ON_COMMAND(ID_FILE_SAVE_TABLE_AS, &CKioDlg::OnSaveTableAs)
    ON_COMMAND(ID_EDIT_COPY_SLICE, &CKioDlg::OnCopySlice)
    ON_COMMAND(ID_EDIT_PASTE_SLICE, &CKioDlg::OnPasteSlice)
    ON_COMMAND(ID_QUOTE, &CKioDlg::OnQuote)
    ON_WM_CONTEXTMENU()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

BOOL CKioDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE); pSysMenu != nullptr) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    LoadAccelTable(IDR_ACCELERATORS);

    const auto startup = kio::LoadStartupFile(kio::InFolder(m_strDataFolder.str(), kio::kStartupFileName));
    if (const auto* settings = std::get_if<kio::StartupSettings>(&startup)) {
        ApplyStartupSettings(*settings);
    } else {
        AfxMessageBox(kio::StartupFileProblemMessage(m_strDataFolder.str(), std::get<kio::Finding>(startup)).c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
    }
    kio::SetFieldHints(*this);

    // A list too short for its default position starts on its last entry.
    m_comboMachine.SetCurSel(kio::DefaultIndex(kDefaultMachine, m_comboMachine.GetCount()));
    m_comboWire.SetCurSel(kio::DefaultIndex(kDefaultWire, m_comboWire.GetCount()));
    m_comboMaterial.SetCurSel(kio::DefaultIndex(kDefaultMaterial, m_comboMaterial.GetCount()));
    m_comboTrim.SetCurSel(kio::DefaultIndex(kDefaultTrim, m_comboTrim.GetCount()));
    m_comboThickness.SetCurSel(kio::DefaultIndex(kDefaultThickness, m_comboThickness.GetCount()));
    m_nOpening = kDefaultOpening;
    WriteScreen();

    OnSourceChanged();

    CStringArray names;
    CByteArray widths;
    for (const char* name : kListColumnNames) {
        names.Add(name);
        widths.Add(kListColumnWidth);
    }
    m_listSpeeds.SetColumnHeader(&names, &widths);

    const int listTrim = m_comboTrim.GetCurSel() >= 0 ? m_comboTrim.GetCurSel() : kDefaultTrim;
    for (int row = 0; row < kListRows; ++row) {
        CStringArray texts;
        texts.Add(ThicknessText(row));
        for (const std::string& speed :
             m_table.SliceRowTexts(listTrim, kDefaultOpening, row).value_or(kio::SliceRow{})) {
            texts.Add(speed);
        }
        m_listSpeeds.AddItem(&texts, -1);
    }

    DragAcceptFiles(m_hWnd, TRUE);
    if (!m_strPartFile.IsEmpty()) {
        ReadPartFile(m_strPartFile.str());
    }
    return TRUE;
}

void CKioDlg::ApplyStartupSettings(const kio::StartupSettings& settings) {
    const std::array<CComboBox*, kio::kListKeyCount> lists = {&m_comboMachine, &m_comboWire, &m_comboMaterial,
                                                              &m_comboTrim, &m_comboThickness};
    for (int key = 0; key < kio::kListKeyCount; ++key) {
        for (const std::string& entry : settings.lists[key]) {
            lists[key]->AddString(settings.Text(entry).c_str());
            m_entryBytes[key].push_back(entry);
        }
    }
    for (int index = 0; index < kio::kCaptionKeyCount; ++index) {
        if (settings.captions[index]) {
            if (CWnd* pControl = GetDlgItem(kCaptionControls[index])) {
                pControl->SetWindowText(settings.Text(*settings.captions[index]).c_str());
            }
        }
    }
}

void CKioDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout(m_strDataFolder.str());
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

// A minimised form draws its icon centred in the client area.
void CKioDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HICON CKioDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CKioDlg::OnSourceChanged() {
    ReadScreen();
    const int machine = m_comboMachine.GetCurSel();
    const int wire = m_comboWire.GetCurSel();
    const int material = m_comboMaterial.GetCurSel();
    if (machine < 0 || wire < 0 || material < 0) {
        return;
    }
    const std::string* machineBytes = EntryBytes(kio::MachineList, machine);
    const std::string* wireBytes = EntryBytes(kio::WireList, wire);
    const std::string* materialBytes = EntryBytes(kio::MaterialList, material);
    if (machineBytes == nullptr || wireBytes == nullptr || materialBytes == nullptr) {
        return;
    }
    CString strMachine;
    CString strWire;
    CString strMaterial;
    m_comboMachine.GetLBText(machine, strMachine);
    m_comboWire.GetLBText(wire, strWire);
    m_comboMaterial.GetLBText(material, strMaterial);
    const bool hadTable = !m_strDataFile.IsEmpty();
    m_strDataFile = kio::DataFileName(*machineBytes, *wireBytes, *materialBytes);
    m_dataFileText = kio::DataFileName(strMachine.str(), strWire.str(), strMaterial.str());
    m_strDataFileLabel = m_dataFileText.c_str();
    // A file that cannot be read leaves the table as it was, which is also how a shop starts a
    // new table from another one; the notice says so once the screen shows it.
    const kio::LoadOutcome outcome =
        kio::LoadTable(m_strDataFile.str(), m_table, kio::MissingFile::Create, m_strDataFolder.str());
    m_tableStamp = outcome.stamp;
    NoteTableLoaded();
    WriteScreen();
    OnSelectSlice();
    ShowLoadNotice(outcome, hadTable);
}

void CKioDlg::OnSelectSlice() {
    ReadScreen();
    const int trim = m_comboTrim.GetCurSel();
    const int thickness = m_comboThickness.GetCurSel();
    if (HasRecordSelection(trim, thickness)) {
        LoadPassSpeeds(trim, m_nOpening, thickness);
    }
    RefreshList(trim, m_nOpening);
    WriteScreen();
}

void CKioDlg::OnThicknessChanged() {
    ReadScreen();
    const int trim = m_comboTrim.GetCurSel();
    const int thickness = m_comboThickness.GetCurSel();
    if (HasRecordSelection(trim, thickness)) {
        LoadPassSpeeds(trim, m_nOpening, thickness);
    }
    WriteScreen();
}

void CKioDlg::OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    if (row < 0) {
        return;
    }
    m_comboThickness.SetCurSel(row);
    ReadScreen();
    const int trim = m_comboTrim.GetCurSel();
    if (trim >= 0 && m_nOpening >= 0) {
        LoadPassSpeeds(trim, m_nOpening, row);
    }
    WriteScreen();
}

// A time that is not a finite number would be written as a text that no later read accepts.
void CKioDlg::OnCompute() {
    ReadScreen();
    const kio::MachiningInput input{m_dLength, m_dCorners, m_dHoles, m_dSpeed, m_nHours};
    const kio::MachiningTimes result = kio::ComputeMachiningTimes(input, CORNER_TIME, HOLE_TIME);
    const bool finite = std::isfinite(result.total) && std::all_of(result.times.begin(), result.times.end(),
                                                                   [](double t) { return std::isfinite(t); });
    m_dTime = result.times;
    m_dTotal = result.total;
    if (!finite) {
        m_dTime.fill(0);
        m_dTotal = 0;
    }
    WriteScreen();
    if (!finite) {
        AfxMessageBox(kio::ResultOutOfRangeMessage().c_str(), kWarning);
    }
    kio::SetTotalHint(*this, m_nHours != 0);
}

void CKioDlg::OnStore() {
    ReadScreen();
    StoreSpeeds(m_comboTrim.GetCurSel(), m_comboThickness.GetCurSel());
}

// The nine speed fields into the table record, then the screen and that record's list row.
void CKioDlg::StoreSpeeds(int trim, int thickness) {
    if (HasRecordSelection(trim, thickness)) {
        m_table.SetRecord(trim, m_nOpening, thickness, m_dSpeed);
    }
    WriteScreen();
    if (HasRecordSelection(trim, thickness)) {
        RewriteListRow(trim, m_nOpening, thickness);
    }
}

void CKioDlg::OnSpeedFocus(UINT nID) {
    ReadScreen();
    m_editSpeed[nID - IDC_SPEED1].SetSel(0, kSpeedSelectionEnd);
    WriteScreen();
}

void CKioDlg::OnComboKillFocus(UINT nID) {
    for (std::size_t role = 0; role < kComboRoles.size(); ++role) {
        if (kComboRoles[role].id == static_cast<int>(nID)) {
            CommitTypedCombo(role);
        }
    }
}

BOOL CKioDlg::ReadScreen() {
    CommitTypedCombos();
    return UpdateData(TRUE);
}

void CKioDlg::WriteScreen() {
    UpdateData(FALSE);
    for (std::size_t role = 0; role < kComboRoles.size(); ++role) {
        const int selected = (this->*kComboRoles[role].combo).GetCurSel();
        if (selected >= 0) {
            m_comboChosen[role] = selected;
        }
    }
}

void CKioDlg::CommitTypedCombos() {
    for (std::size_t role = 0; role < kComboRoles.size(); ++role) {
        CommitTypedCombo(role);
    }
}

// Text typed into a combo box's field is taken as a pick from its list when it names an
// entry, so the table never follows one entry while the field shows another; any other text
// is replaced by the entry the table follows, with a message.
void CKioDlg::CommitTypedCombo(std::size_t role) {
    const ComboRole& r = kComboRoles[role];
    CComboBox& combo = this->*r.combo;
    if (combo.GetCurSel() >= 0) {
        return;
    }
    CString typed;
    combo.GetWindowText(typed);
    const std::string text = TrimBlanks(typed.str());
    const int chosen = m_comboChosen[role];
    if (const int match = text.empty() ? CComboBox::CB_ERR : combo.FindStringExact(-1, text.c_str()); match >= 0) {
        combo.SetCurSel(match);
        (this->*r.handler)();
        return;
    }
    if (text.empty() && chosen < 0) {
        return;
    }
    combo.SetCurSel(chosen);
    if (text.empty()) {
        return;
    }
    CString label;
    if (const CWnd* pLabel = GetDlgItem(r.labelId)) {
        pLabel->GetWindowText(label);
    }
    CString restored;
    if (chosen >= 0) {
        combo.GetLBText(chosen, restored);
    }
    AfxMessageBox(kio::NoSuchEntryMessage(label.str(), text, restored.str()).c_str(), kWarning);
}

// Enter moves on to the next speed or time field instead of closing the form; in a combo box
// it takes the typed text.
void CKioDlg::OnOK() {
    CWnd* pFocus = CWnd::GetFocus();
    if (pFocus == nullptr) {
        return;
    }
    if (pFocus->GetDlgCtrlID() == IDC_COMBO_EDIT) {
        if (const CWnd* pCombo = pFocus->GetParent()) {
            OnComboKillFocus(static_cast<UINT>(pCombo->GetDlgCtrlID()));
        }
        return;
    }
    const int next = pFocus->GetDlgCtrlID() + 1;
    if (next >= kFirstEnterTarget && next <= kLastEnterTarget) {
        if (CWnd* pNext = GetDlgItem(next)) {
            pNext->SetFocus();
        }
    }
}

// Esc, 取消 and the close box: stored changes that no save wrote, and speeds typed but not
// stored, are not dropped unasked. 保存 stores the typed speeds, then saves.
void CKioDlg::OnCancel() {
    const bool typed = SpeedsTypedNotStored();
    if (typed || HasUnsavedTable()) {
        const std::string question =
            typed ? kio::TypedSpeedsQuestion(m_dataFileText) : kio::UnsavedTableQuestion(m_dataFileText);
        const int answer = AfxMessageBox(question.c_str(), kQuestion, {"保存", "不保存", "取消"});
        if (answer == IDCANCEL) {
            return;
        }
        if (answer == IDYES) {
            if (typed) {
                if (!ReadScreen()) {
                    WriteScreen();
                    return; // the field that cannot be read has been pointed out
                }
                StoreSpeeds(m_comboTrim.GetCurSel(), m_comboThickness.GetCurSel());
            }
            if (!SaveTableProtected()) {
                return;
            }
        }
    }
    CDialog::OnCancel();
}

// The record that the trim, opening and thickness selections address, if they all do.
std::optional<kio::PassSpeeds> CKioDlg::SelectedRecord() const {
    const int trim = m_comboTrim.GetCurSel();
    const int thickness = m_comboThickness.GetCurSel();
    return HasRecordSelection(trim, thickness) ? m_table.Record(trim, m_nOpening, thickness) : std::nullopt;
}

// The nine speed fields as the screen shows them against the selected record, without a data
// exchange: closing must not stop at a field that cannot be read, it asks instead.
bool CKioDlg::SpeedsTypedNotStored() const {
    const auto record = SelectedRecord();
    if (!record) {
        return false;
    }
    for (std::size_t pass = 0; pass < record->size(); ++pass) {
        CString text;
        m_editSpeed[pass].GetWindowText(text);
        const auto typed = kio::ReadScreenNumber(text.str());
        if (!typed || kio::FormatScreenNumber(*typed) != kio::FormatScreenNumber((*record)[pass])) {
            return true;
        }
    }
    return false;
}

void CKioDlg::OnOpenTable() {
    const kio::LoadOutcome outcome =
        kio::LoadTable(m_strDataFile.str(), m_table, kio::MissingFile::Create, m_strDataFolder.str());
    m_tableStamp = outcome.stamp;
    NoteTableLoaded();
    ShowLoadNotice(outcome, true);
}

void CKioDlg::ShowLoadNotice(const kio::LoadOutcome& outcome, bool hadTable) {
    const std::string notice = kio::TableLoadNotice(m_dataFileText, outcome, hadTable);
    if (!notice.empty()) {
        AfxMessageBox(notice.c_str(), kWarning);
    }
    // Once per table file while the form is open: the user has been told, the table is theirs.
    const std::string& file = m_strDataFile.str();
    if (m_unusualNoted.count(file) != 0 || IsKnownUsual(file)) {
        return;
    }
    const std::vector<kio::UnusualSpeedAt> unusual = kio::FindUnusualSpeeds(m_table);
    if (unusual.empty()) {
        // Two are kept: a user going back and forth between two tables; no more, as each is 39 KB.
        if (m_usualTables.size() >= 2 && m_usualTables.count(file) == 0) {
            m_usualTables.clear();
        }
        m_usualTables.insert_or_assign(file, m_table);
        return;
    }
    m_unusualNoted.insert(file);
    const kio::UnusualSpeedAt& first = unusual.front();
    kio::UnusualSpeedsSeen seen;
    seen.count = unusual.size();
    seen.trim = ComboEntryText(m_comboTrim, first.trim, std::to_string(first.trim + 1));
    seen.opening = kio::OpeningName(first.opening);
    seen.thickness =
        ComboEntryText(m_comboThickness, first.thickness, "第 " + std::to_string(first.thickness + 1) + " 行");
    seen.pass = first.pass + 1;
    seen.speed = first.speed;
    AfxMessageBox(kio::UnusualSpeedsNotice(m_dataFileText, seen).c_str(), kWarning);
}

// Whether the table is, byte for byte, one that this file held before without unusual speeds.
bool CKioDlg::IsKnownUsual(const std::string& file) const {
    const auto known = m_usualTables.find(file);
    if (known == m_usualTables.end()) {
        return false;
    }
    // Bits, not values: NaN equals nothing and -0 equals 0.
    for (std::size_t element = 0; element < kio::kValueCount; ++element) {
        if (std::bit_cast<std::uint64_t>(known->second.Value(element)) !=
            std::bit_cast<std::uint64_t>(m_table.Value(element))) {
            return false;
        }
    }
    return true;
}

void CKioDlg::NoteTableLoaded() {
    m_tableSaved = m_table;
}

// Compared as bytes: a table may hold NaN, which equals nothing.
bool CKioDlg::HasUnsavedTable() const {
    return m_table.Image() != m_tableSaved.Image();
}

// The menu offers these, but a table is made by choosing its machine, wire and material.
void CKioDlg::OnNewTable() {}
void CKioDlg::OnSaveTableAs() {}

void CKioDlg::OnSaveTable() {
    SaveTableProtected();
}

bool CKioDlg::SaveTableProtected() {
    if (m_strDataFile.IsEmpty()) {
        AfxMessageBox(kio::NoTableSelectedMessage().c_str(), kWarning);
        return false;
    }
    if (!ReadScreen()) {
        WriteScreen();
        return false;
    }
    if (!ConfirmStoreEditedSpeeds()) {
        return false;
    }
    CAboutDlg dlgAbout(m_strDataFolder.str(), true);
    if (dlgAbout.GetAdminPassword().state != kio::AdminPasswordState::Set) {
        AfxMessageBox(kio::AdminPasswordProblemMessage(dlgAbout.GetAdminPassword()).c_str(), kWarning);
        return false;
    }
    if (dlgAbout.DoModal() != IDOK) {
        return false;
    }
    if (!dlgAbout.m_bPasswordOK) {
        AfxMessageBox(kio::WrongPasswordMessage().c_str(), kWarning);
        return false;
    }
    // The check against what the form read and the write are one locked step in the core, so
    // no other save can come between them; the user is asked again should the file change
    // once more while the question is open.
    const std::string name = m_strDataFile.str();
    kio::SaveOutcome outcome = kio::SaveTableIfUnchanged(name, m_table, m_tableStamp, m_strDataFolder.str());
    while (outcome.result == kio::SaveResult::Changed || outcome.result == kio::SaveResult::Deleted) {
        if (!ConfirmOverwrite(m_dataFileText, outcome)) {
            return false;
        }
        outcome = kio::SaveTableIfUnchanged(name, m_table, outcome.stamp, m_strDataFolder.str());
    }
    if (outcome.result != kio::SaveResult::Saved) {
        AfxMessageBox(kio::SaveFailedMessage(m_dataFileText, outcome).c_str(), kWarning);
        return false;
    }
    m_tableStamp = outcome.stamp;
    m_tableSaved = m_table;
    return true;
}

// Speeds typed but not stored would silently be left out of the file. Compared as the screen
// writes them, so a speed read back from its own text is no change.
bool CKioDlg::ConfirmStoreEditedSpeeds() {
    const auto record = SelectedRecord();
    if (!record) {
        return true;
    }
    bool edited = false;
    for (std::size_t pass = 0; pass < record->size(); ++pass) {
        edited = edited || kio::FormatScreenNumber((*record)[pass]) != kio::FormatScreenNumber(m_dSpeed[pass]);
    }
    if (!edited) {
        return true;
    }
    switch (AfxMessageBox(kio::StoreEditedSpeedsQuestion().c_str(), kQuestion, {"是", "否", "取消"})) {
    case IDYES:
        StoreSpeeds(m_comboTrim.GetCurSel(), m_comboThickness.GetCurSel());
        return true;
    case IDNO:
        return true;
    default:
        return false;
    }
}

// Another estimator on the shared folder saved this file since the form read it, or someone
// removed it on purpose: the user decides whether this save replaces that, Cancel being the
// default.
bool CKioDlg::ConfirmOverwrite(const std::string& name, const kio::SaveOutcome& refused) const {
    const std::string question =
        refused.result == kio::SaveResult::Deleted ? kio::FileDeletedQuestion(name) : kio::FileChangedQuestion(name);
    return AfxMessageBox(question.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
}

// Ctrl+C and Ctrl+V belong to the speed list only while it has the focus; an edit that has it
// copies and pastes its own text before these shortcuts are looked at.
bool CKioDlg::ListHasFocus() const {
    const CWnd* pFocus = CWnd::GetFocus();
    return pFocus != nullptr && pFocus->GetDlgCtrlID() == IDC_SPEED_LIST;
}

// The slice the list shows, with every bit of each speed, for a spreadsheet.
void CKioDlg::OnCopySlice() {
    if (!ListHasFocus()) {
        return;
    }
    std::vector<std::string> entries;
    entries.reserve(kListRows);
    for (int row = 0; row < kListRows; ++row) {
        entries.push_back(ThicknessText(row).str());
    }
    if (const auto text = kio::FormatSliceText(m_table, m_comboTrim.GetCurSel(), m_nOpening, entries)) {
        SetClipboardFormats({{"text/plain", *text}});
    }
}

// A slice from a spreadsheet goes into the table in memory as 导入数据库 stores one record:
// after a question that lists the records it changes; 保存 writes the file.
void CKioDlg::OnPasteSlice() {
    if (!ListHasFocus()) {
        return;
    }
    ReadScreen();
    const int trim = m_comboTrim.GetCurSel();
    if (kio::SpeedTable::IsRecordIndex(trim, m_nOpening, 0)) {
        PasteSlice(trim);
    }
    WriteScreen();
}

void CKioDlg::PasteSlice(int trim) {
    const std::optional<std::string> text = GetClipboardFormat("text/plain");
    if (!text) {
        AfxMessageBox(kio::NoSliceTextMessage().c_str(), kWarning);
        return;
    }
    const auto parsed = kio::ParseSliceText(*text);
    if (const auto* problem = std::get_if<kio::SliceTextProblem>(&parsed)) {
        AfxMessageBox(kio::SliceRefusedMessage(*problem).c_str(), kWarning);
        return;
    }
    const auto& block = std::get<kio::SliceBlock>(parsed);
    const std::vector<kio::SliceRowChange> changes = kio::ChangedSliceRows(m_table, trim, m_nOpening, block);
    if (changes.empty()) {
        AfxMessageBox(kio::SliceUnchangedMessage().c_str(), MB_OK);
        return;
    }
    // Such values are almost surely typing errors, and the form would stop reading its own
    // screen at one that is not finite; kio-table imports them when they are meant.
    for (const kio::SliceRowChange& change : changes) {
        for (const int pass : change.passes) {
            const double speed =
                block.speeds[static_cast<std::size_t>(change.thickness)][static_cast<std::size_t>(pass)];
            if (const auto kind = kio::CheckSpeed(speed)) {
                AfxMessageBox(kio::SliceUnusualSpeedMessage(change.thickness + 1, pass + 1, *kind, speed).c_str(),
                              kWarning);
                return;
            }
        }
    }
    if (!ConfirmSlicePaste(trim, block, changes)) {
        return;
    }
    for (const kio::SliceRowChange& change : changes) {
        m_table.SetRecord(trim, m_nOpening, change.thickness, block.speeds[static_cast<std::size_t>(change.thickness)]);
    }
    if (const int thickness = m_comboThickness.GetCurSel(); thickness >= 0) {
        LoadPassSpeeds(trim, m_nOpening, thickness);
    }
    RefreshList(trim, m_nOpening);
}

bool CKioDlg::ConfirmSlicePaste(int trim, const kio::SliceBlock& block,
                                const std::vector<kio::SliceRowChange>& changes) {
    kio::SlicePasteView view;
    CString entry;
    m_comboTrim.GetLBText(trim, entry);
    view.trimEntry = entry.str();
    if (const CWnd* pOpening = GetDlgItem(IDC_OPENING_CLOSE + m_nOpening)) {
        CString name;
        pOpening->GetWindowText(name);
        view.openingName = name.str();
    }
    for (int row = 0; row < kListRows; ++row) {
        view.thicknessEntries.push_back(ThicknessText(row).str());
        const std::string pasted = TrimBlanks(block.thicknessEntries[static_cast<std::size_t>(row)]);
        if (view.thicknessMismatch.empty() && !pasted.empty() && pasted != view.thicknessEntries.back()) {
            view.thicknessMismatch = "列表第 " + std::to_string(row + 1) + " 行：粘贴的是 “" + pasted + "”，列表为 “" +
                                     view.thicknessEntries.back() + "”";
        }
    }
    return AfxMessageBox(kio::SlicePasteQuestion(view, changes).c_str(), MB_OKCANCEL | MB_ICONQUESTION,
                         {"存入", "取消"}) == IDOK;
}

void CKioDlg::LoadPassSpeeds(int trim, int opening, int thickness) {
    if (const auto speeds = m_table.Record(trim, opening, thickness)) {
        m_dSpeed = *speeds;
    }
}

void CKioDlg::RefreshList(int trim, int opening) {
    for (int row = 0; row < kListRows; ++row) {
        RewriteListRow(trim, opening, row);
    }
}

// Does nothing for indices outside the table: no row shows them.
void CKioDlg::RewriteListRow(int trim, int opening, int thickness) {
    const auto speeds = m_table.SliceRowTexts(trim, opening, thickness);
    if (!speeds) {
        return;
    }
    m_listSpeeds.SetItemText(thickness, 0, ThicknessText(thickness));
    for (int pass = 0; pass < kio::kPassCount; ++pass) {
        m_listSpeeds.SetItemText(thickness, pass + 1, (*speeds)[static_cast<std::size_t>(pass)].c_str());
    }
}

// The text of a combo box's entry, or the fallback where the list has none.
std::string CKioDlg::ComboEntryText(const CComboBox& combo, int index, const std::string& fallback) {
    if (index < 0 || index >= combo.GetCount()) {
        return fallback;
    }
    CString text;
    combo.GetLBText(index, text);
    return text.str();
}

// An entry's bytes as the start-up file gave them; none for an index outside the list.
const std::string* CKioDlg::EntryBytes(int list, int index) const {
    const auto& entries = m_entryBytes[static_cast<std::size_t>(list)];
    return index >= 0 && static_cast<std::size_t>(index) < entries.size() ? &entries[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// The thickness entry that labels a list row; empty for rows the start-up file gave no entry.
CString CKioDlg::ThicknessText(int index) const {
    CString text;
    if (index >= 0 && index < m_comboThickness.GetCount()) {
        m_comboThickness.GetLBText(index, text);
    }
    return text;
}

bool CKioDlg::HasRecordSelection(int trim, int thickness) const {
    return trim >= 0 && m_nOpening >= 0 && thickness >= 0;
}
