/*
 * Holds the resources of the window tests as constant tables, and a dialog whose handlers write
 * down what reaches them. The tables refer to each other by id: a dialog row names its menu and
 * lists its controls, and a control row can name an icon. StartTestWindows registers them all
 * through kResources, which has to happen before a dialog is run. A test then reads the event
 * list, the counters and the last size, or steps in through the onInit and duringExchange hooks.
 * TestDialog can run with either template, so code that touches the main template's controls
 * checks the template id first.
 */
#include "TestDialog.h"

#include "WindowDriver.h"

#include <array>

using namespace test_ids;

namespace {

constexpr std::array<unsigned char, 96> kRedSquarePng{
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfc, 0x18, 0xed,
    0xa3, 0x00, 0x00, 0x00, 0x27, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0xed, 0xcd, 0xb1, 0x09, 0x00,
    0x00, 0x08, 0xc0, 0xb0, 0xfe, 0xff, 0xb4, 0x5e, 0xe1, 0x20, 0x04, 0xb2, 0xa7, 0xa9, 0x53, 0x09,
    0x04, 0x02, 0x81, 0x40, 0x20, 0x10, 0x08, 0x04, 0x82, 0x2f, 0xc1, 0x02, 0x32, 0xc3, 0xfc, 0x2e,
    0x70, 0xfd, 0x23, 0x3d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Also the base of the buttons; rows that the Tab key should reach add WS_TABSTOP themselves.
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE;

// The order of the rows counts. A group runs from a row with WS_GROUP to the row before the next
// one, so the radio buttons' group starts at kRadioA and ends before kNextGroup, with a label in
// its midst. WindowMessagesTest also relies on kCombo being first and on kRadioB following
// kRadioA.
const ControlTemplate kControls[] = {
    {kCombo, ControlKind::ComboBox, nullptr, 10, 8, 60, 50,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN},
    {kFirst, ControlKind::Edit, nullptr, 80, 8, 40, 14, kEdit},
    {kSecond, ControlKind::Edit, nullptr, 125, 8, 40, 14, kEdit},
    {kReadOnly, ControlKind::Edit, nullptr, 80, 26, 40, 14, kEdit | ES_READONLY | ES_CENTER},
    {kText, ControlKind::Edit, nullptr, 125, 26, 60, 14, kEdit},
    {kRadioA, ControlKind::Button, "close", 10, 30, 30, 10,
     kLabel | WS_GROUP | BS_AUTORADIOBUTTON | BS_CENTER | BS_VCENTER},
    {kRadioB, ControlKind::Button, "open U", 10, 42, 36, 10, kLabel | BS_AUTORADIOBUTTON},
    {kInGroupLabel, ControlKind::Static, "分组", 48, 42, 20, 10, kLabel | SS_LEFT},
    {kRadioC, ControlKind::Button, "open all", 10, 54, 40, 10, kLabel | BS_AUTORADIOBUTTON},
    {kNextGroup, ControlKind::Static, "下一组", 10, 66, 40, 10, kLabel | WS_GROUP | SS_CENTER | SS_CENTERIMAGE},
    {kCheck, ControlKind::Button, "Hour", 80, 44, 40, 12, kLabel | WS_TABSTOP | BS_AUTOCHECKBOX},
    {kCompute, ControlKind::Button, "计算", 80, 96, 40, 14,
     kLabel | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER},
    {IDOK, ControlKind::Button, "确定", 125, 96, 30, 14, kLabel | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, ControlKind::Button, "取消", 160, 96, 30, 14, kLabel | WS_TABSTOP | BS_PUSHBUTTON},
    {kPrefixLabel, ControlKind::Static, "长&度", 80, 62, 30, 10, kLabel | SS_RIGHT},
    {kNoPrefixLabel, ControlKind::Static, "A&&B", 115, 62, 30, 10, kLabel | SS_LEFT | SS_NOPREFIX},
    {kPassword, ControlKind::Edit, nullptr, 150, 62, 40, 14, kEdit | ES_PASSWORD},
    {-1, ControlKind::Static, nullptr, 10, 80, 20, 20, kLabel | SS_ICON, kIcon},
};

// The ids repeat those of the main dialog, which is fine because an id has to be unique only
// within its own dialog.
const ControlTemplate kNestedControls[] = {
    {IDOK, ControlKind::Button, "确定", 60, 20, 40, 14, kLabel | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {kPassword, ControlKind::Edit, nullptr, 10, 20, 40, 14, kEdit | ES_PASSWORD},
};

const DialogTemplate kDialogs[] = {
    {kDialog, "测试", 200, 120, "宋体", 9,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT, WS_EX_APPWINDOW,
     kMenu, kControls},
    {kNestedDialog, "关于", 110, 40, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0,
     kNestedControls},
};

// A flat list that nests by flags: the items after an MF_POPUP belong to it up to and including
// the one with MF_END. So the first popup holds four entries and the second two, and the last row,
// outside both, ends the menu bar itself.
const MenuItemTemplate kMenuItems[] = {
    {MF_POPUP, 0, "文件 "},     {MF_GRAYED, kGrayedCommand, "打开旧文件"}, {MF_STRING, kNewCommand, "新建文件"},
    {MF_SEPARATOR, 0, nullptr}, {MF_STRING | MF_END, 32773, "保存"},       {MF_POPUP, 0, "系统"},
    {MF_STRING, 32775, "密码"}, {MF_HELP | MF_END, 32776, "管理员"},       {MF_HELP | MF_END, kHelpCommand, "帮助"},
};
const MenuTemplate kMenus[] = {{kMenu, kMenuItems}};

const StringResource kStrings[] = {{101, "关于 kio(&A)..."}};

const IconImage kIconImages[] = {{32, kRedSquarePng}};
const IconResource kIcons[] = {{kIcon, kIconImages}};

// Has static storage like the tables it gathers, so the address given to AfxSetResourceTable stays
// valid until the program ends.
const ResourceTable kResources{kDialogs, kMenus, kStrings, kIcons};

} // namespace

// The application object of the test program: its title is the program's name.
CWinApp g_testApp;

void StartTestWindows() {
    kio::testing::StartApplication();
    AfxSetResourceTable(&kResources);
}

// The range covers ids 1201 to 1203, so one handler serves the three radio buttons and is told
// which was clicked. A radio button with an id outside it would record nothing.
BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_BN_CLICKED(kCompute, &ThisClass::OnCompute)
    ON_CONTROL_RANGE(BN_CLICKED, kRadioA, kRadioC, &ThisClass::OnRadio)
    ON_CBN_SELCHANGE(kCombo, &ThisClass::OnComboChanged)
    ON_EN_SETFOCUS(kFirst, &ThisClass::OnFirstFocus)
    ON_EN_CHANGE(kText, &ThisClass::OnTextChanged)
    ON_COMMAND(kNewCommand, &ThisClass::OnNewCommand)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TestDialog::TestDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BOOL TestDialog::OnInitDialog() {
    // The base class runs the first data exchange, which attaches m_combo to its window; the
    // strings below can be added only after that.
    CDialog::OnInitDialog();
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        CString about;
        about.LoadString(101);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kAboutCommand, about);
    }
    if (GetTemplateId() == kDialog) {
        m_combo.AddString("甲");
        m_combo.AddString("乙");
        m_combo.AddString("丙");
    }
    // Runs last, so the hook finds the system menu extended and the combo box filled.
    if (onInit)
        onInit();
    return TRUE;
}

// Does not call CDialog::OnOK, which would close the dialog; a test has to end it another way,
// such as with IDCANCEL.
void TestDialog::OnOK() {
    events.push_back("IDOK");
}

void TestDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The nested template has none of the controls below, so there is nothing to exchange.
    if (GetTemplateId() != kDialog)
        return;
    DDX_Control(pDX, kCombo, m_combo);
    DDX_Control(pDX, kFirst, m_firstEdit);
    DDX_Text(pDX, kFirst, m_first);
    // At this point m_first has been exchanged and the fields below have not, so the hook can act
    // on a half-finished exchange in either direction.
    if (duringExchange)
        duringExchange();
    DDX_Text(pDX, kSecond, m_second);
    DDX_Text(pDX, kReadOnly, m_readOnly);
    DDX_Check(pDX, kCheck, m_check);
    DDX_Radio(pDX, kRadioA, m_radio);
    DDX_Text(pDX, kText, m_text);
}

void TestDialog::OnCompute() {
    events.push_back("compute");
}
void TestDialog::OnRadio(UINT id) {
    events.push_back("radio " + std::to_string(id));
}
// The recorded index counts from 0: choosing the second string gives "selchange 1".
void TestDialog::OnComboChanged() {
    events.push_back("selchange " + std::to_string(m_combo.GetCurSel()));
}
void TestDialog::OnFirstFocus() {
    events.push_back("setfocus");
}
// Counted apart from events, so typing into the text edit adds nothing to the recorded list.
void TestDialog::OnTextChanged() {
    ++textChanges;
}
void TestDialog::OnNewCommand() {
    events.push_back("new");
}

void TestDialog::OnSysCommand(UINT id, LPARAM lParam) {
    events.push_back("syscommand " + std::to_string(id));
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0x0012 still counts as 0x0010. The event above keeps the id as it came. Other
    // commands go to the base class, without which moving or closing the window would stop
    // working.
    if ((id & 0xFFF0) != kAboutCommand)
        CDialog::OnSysCommand(id, lParam);
}

void TestDialog::OnPaint() {
    ++paints;
    CDialog::OnPaint();
}

void TestDialog::OnSize(UINT type, int cx, int cy) {
    lastSize = std::to_string(cx) + "x" + std::to_string(cy);
    CDialog::OnSize(type, cx, cy);
}

void TestDialog::OnDestroy() {
    // Has to be read here, while the dialog is still handling WM_DESTROY; once the modal loop is
    // over the combo box is detached.
    controlsAttachedAtDestroy = m_combo.GetSafeHwnd() != nullptr;
    CDialog::OnDestroy();
}
