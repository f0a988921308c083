/*
 * Holds the program's dialogs, menu, shortcut keys, texts and icon as fixed tables; no window is
 * created here. Style constants feed the control rows, each control array is named by a row of the
 * dialog table, and KioResources, the one function visible outside, gathers the tables into a
 * single ResourceTable. Entries are tied together by ID: the main dialog's row names IDR_MENU, and
 * the about box's icon row names IDR_MAINFRAME. The quote dialog numbers its nine cuts from
 * IDC_QUOTE_SPEED1 and IDC_QUOTE_TIME1 upwards, so each of the two needs eight free IDs after it.
 */
#include "KioResources.h"

#include "Icons.h"
#include "Resource.h"

#include <array>

namespace {

// Every control row below starts from these two bits, directly or through a constant derived from
// this one. OR can add bits but not take one away, so a control that has to start hidden cannot
// use any of these constants.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// CBS_DROPDOWN keeps a text field that can be typed in, unlike the CBS_DROPDOWNLIST boxes of the
// drawing dialog. The height in a combo's row includes the dropped list: IDC_MACHINE starts at y
// 12 with height 50 and so reaches 62, over the group box at y 30, yet only the field shows while
// the list is closed. Cutting that height to the field's leaves little or no room for the list.
constexpr DWORD kCombo = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
// ES_AUTOHSCROLL lets a text grow past the box; without it typing stops at the right edge.
// ES_NUMBER is left out, so the control takes any character, the decimal point included, and
// whoever reads the field has to check that it holds a number.
constexpr DWORD kEdit = kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
// ES_READONLY refuses the user's typing but not a text set by the program, which is how the
// computed times get in. WS_TABSTOP comes along from kEdit, so Tab halts at these boxes too;
// kShown lists its bits afresh to avoid that.
constexpr DWORD kReadOnlyEdit = kEdit | ES_READONLY;
// Shown values of the quote dialog: selectable and copyable, but out of the tab order.
constexpr DWORD kShown = kChild | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
// BS_PUSHBUTTON is zero and only names the kind. The 确定 buttons are spelled out with
// BS_DEFPUSHBUTTON instead, which makes them the button that Enter presses; a dialog should have
// one at most, and the quote dialog has none.
constexpr DWORD kPushButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
// A button's kind is a number in the low bits, not a set of flags: BS_AUTORADIOBUTTON (9) combined
// with BS_AUTOCHECKBOX (3) would give 11, which is BS_OWNERDRAW. Checking an automatic radio
// button clears the others of its group, and a group runs from one WS_GROUP row to the next. On
// the main form it opens at IDC_OPENING_CLOSE and ends before IDC_THICKNESS_LABEL, so a WS_GROUP
// added to either of the other two radio rows would split the choice.
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON | BS_CENTER | BS_VCENTER;
// With a text, SS_CENTERIMAGE centres it vertically and keeps it on one line, so a label too long
// for its box is cut off rather than wrapped. The alignment is a number as well: adding SS_RIGHT
// (2) to SS_CENTER (1) would give 3, which is SS_ICON. That is why right-aligned labels start from
// kChild.
constexpr DWORD kCentredLabel = kChild | SS_CENTER | SS_CENTERIMAGE;
// SS_LEFT is zero and wraps its text, which the status areas, 40 and 36 units high, rely on for
// longer messages. Rows that want a single line centred in height add SS_CENTERIMAGE, and those
// that may show an ampersand, such as a file name, add SS_NOPREFIX so that it is not taken for a
// mnemonic mark.
constexpr DWORD kLeftLabel = kChild | SS_LEFT;

using enum ControlKind;

// Template order is tab order and the order the radio group is walked in.
constexpr std::array kMainFormControls = std::to_array<ControlTemplate>({
    {IDC_MACHINE, ComboBox, "", 64, 12, 48, 50, kCombo},
    {IDC_WIRE, ComboBox, "", 152, 12, 48, 44, kCombo},
    {IDC_MATERIAL, ComboBox, "", 299, 12, 48, 62, kCombo},
    {IDC_STATIC, Button, "", 13, 30, 195, 21, kChild | BS_GROUPBOX},
    {IDC_CORNERS, Edit, "", 277, 35, 40, 14, kEdit},
    {IDC_HOLES, Edit, "", 388, 35, 40, 14, kEdit},
    {IDC_TRIM, ComboBox, "", 64, 62, 48, 52, kCombo},
    {IDC_LENGTH, Edit, "", 163, 62, 64, 12, kEdit},
    {IDC_THICKNESS, ComboBox, "", 273, 62, 48, 58, kCombo},
    {IDC_SPEED1, Edit, "", 64, 82, 48, 14, kEdit},
    {IDC_SPEED2, Edit, "", 65, 100, 47, 14, kEdit},
    {IDC_SPEED3, Edit, "", 64, 120, 48, 14, kEdit},
    {IDC_SPEED4, Edit, "", 64, 139, 48, 14, kEdit},
    {IDC_SPEED5, Edit, "", 64, 160, 49, 14, kEdit},
    {IDC_SPEED6, Edit, "", 64, 181, 48, 14, kEdit},
    {IDC_SPEED7, Edit, "", 64, 200, 48, 14, kEdit},
    {IDC_SPEED8, Edit, "", 64, 220, 48, 14, kEdit},
    {IDC_SPEED9, Edit, "", 64, 238, 48, 14, kEdit},
    {IDC_COMPUTE, Button, "计算", 285, 240, 50, 14, kPushButton | BS_CENTER | BS_VCENTER},
    {IDOK, Button, "确定", 361, 240, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, Button, "取消", 425, 240, 50, 14, kPushButton},
    {IDC_MACHINE_LABEL, Static, "机  台", 7, 14, 37, 10, kCentredLabel | WS_GROUP},
    {IDC_WIRE_LABEL, Static, "线经", 110, 11, 44, 13, kCentredLabel | WS_GROUP},
    {IDC_MATERIAL_LABEL, Static, "工件材料", 223, 10, 54, 14, kChild | SS_RIGHT | SS_CENTERIMAGE | WS_GROUP},
    {IDC_OPENING_CLOSE, Button, "close", 28, 35, 36, 10, kRadio | WS_GROUP},
    {IDC_OPENING_U, Button, "open U", 84, 35, 40, 10, kRadio},
    {IDC_OPENING_ALL, Button, "open all", 152, 35, 48, 10, kRadio},
    {IDC_CORNERS_LABEL, Static, "转角", 223, 35, 40, 16, kCentredLabel},
    {IDC_HOLES_LABEL, Static, "孔数", 348, 35, 34, 14, kCentredLabel},
    {IDC_TRIM_LABEL, Static, "修刀", 7, 62, 33, 12, kCentredLabel},
    {IDC_LENGTH_LABEL, Static, "线长", 117, 62, 42, 12, kCentredLabel},
    {IDC_THICKNESS_LABEL, Static, "厚度", 243, 62, 27, 12, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第一刀", 13, 80, 49, 16, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第二刀", 13, 100, 51, 14, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第三刀", 13, 120, 51, 14, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第四刀", 13, 139, 51, 15, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第五刀", 13, 160, 51, 16, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第六刀", 13, 181, 51, 13, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第七刀", 13, 200, 51, 14, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第八刀", 13, 219, 51, 15, kCentredLabel | WS_GROUP},
    {IDC_STATIC, Static, "第九刀", 13, 240, 51, 12, kCentredLabel | WS_GROUP},
    {IDC_TIME1, Edit, "", 117, 82, 44, 14, kReadOnlyEdit},
    {IDC_TIME2, Edit, "", 117, 100, 44, 14, kReadOnlyEdit},
    {IDC_TIME3, Edit, "", 117, 120, 44, 14, kReadOnlyEdit},
    {IDC_TIME4, Edit, "", 117, 140, 44, 14, kReadOnlyEdit},
    {IDC_TIME5, Edit, "", 117, 160, 44, 14, kReadOnlyEdit},
    {IDC_TIME6, Edit, "", 117, 181, 44, 14, kReadOnlyEdit},
    {IDC_TIME7, Edit, "", 117, 200, 44, 14, kReadOnlyEdit},
    {IDC_TIME8, Edit, "", 117, 219, 44, 14, kReadOnlyEdit},
    {IDC_TIME9, Edit, "", 117, 240, 44, 14, kReadOnlyEdit},
    {IDC_TOTAL_LABEL, Static, "工时", 161, 240, 48, 12, kCentredLabel | WS_GROUP},
    {IDC_TOTAL, Edit, "", 215, 240, 58, 14, kReadOnlyEdit | ES_CENTER},
    {IDC_HOURS, Button, "Hour", 347, 62, 66, 12, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_STORE, Button, "导入数据库", 167, 82, 50, 14, kPushButton},
    {IDC_SPEED_LIST, ListView, "List1", 174, 100, 313, 134,
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_OWNERDRAWFIXED},
    {IDC_DATA_FILE_LABEL, Static, "Static", 365, 10, 123, 14, kLeftLabel | WS_GROUP},
});

// The first row's last value is the icon that the SS_ICON control shows, and it has to match an ID
// in the icon array of KioResources. Template order makes 确定 the first tab stop here and the
// password box the second. ES_PASSWORD masks only what is displayed; the control's text is still
// what was typed.
constexpr std::array kAboutControls = std::to_array<ControlTemplate>({
    {IDC_STATIC, Static, "", 11, 17, 20, 20, kChild | SS_ICON, IDR_MAINFRAME},
    {IDC_STATIC, Static, "kio 1.0 版", 40, 10, 119, 8, kLeftLabel | SS_NOPREFIX | WS_GROUP},
    {IDC_STATIC, Static, "线切割工时估算", 40, 25, 79, 8, kLeftLabel | WS_GROUP},
    {IDOK, Button, "确定", 180, 66, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDC_STATIC, Static, "保存须输入密码", 37, 43, 64, 14, kLeftLabel | WS_GROUP},
    {IDC_STATIC, Static, "密码", 117, 39, 23, 11, kLeftLabel | WS_GROUP},
    {IDC_PASSWORD, Edit, "", 138, 36, 49, 14, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD},
});

// The inputs come first: template order is tab order, and the quantity takes the focus.
constexpr std::array kQuoteControls = std::to_array<ControlTemplate>({
    {IDC_QUOTE_QUANTITY, Edit, "", 308, 7, 60, 12, kEdit},
    {IDC_QUOTE_MACHINE_RATE, Edit, "", 308, 21, 60, 12, kEdit},
    {IDC_QUOTE_LABOUR_RATE, Edit, "", 308, 35, 60, 12, kEdit},
    {IDC_QUOTE_SETUP, Edit, "", 308, 49, 60, 12, kEdit},
    {IDC_QUOTE_WIRE_FEED, Edit, "", 308, 63, 60, 12, kEdit},
    {IDC_QUOTE_WIRE_PRICE, Edit, "", 308, 77, 60, 12, kEdit},
    {IDC_QUOTE_MARGIN, Edit, "", 308, 91, 60, 12, kEdit},
    {IDC_QUOTE_MINIMUM, Edit, "", 308, 105, 60, 12, kEdit},
    {IDC_QUOTE_HOURS_PER_DAY, Edit, "", 308, 119, 60, 12, kEdit},
    {IDC_QUOTE_CUSTOMER, Edit, "", 35, 226, 70, 12, kEdit},
    {IDC_QUOTE_PART, Edit, "", 135, 226, 70, 12, kEdit},
    {IDC_QUOTE_INTERNAL, Button, "附内部页", 215, 250, 100, 12, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_QUOTE_SAVE_RATES, Button, "保存费率", 163, 268, 48, 14, kPushButton},
    {IDC_QUOTE_COPY, Button, "复制", 215, 268, 48, 14, kPushButton},
    {IDC_QUOTE_PDF, Button, "导出 PDF", 267, 268, 48, 14, kPushButton},
    {IDC_QUOTE_PRINT, Button, "打印", 319, 268, 48, 14, kPushButton},
    {IDCANCEL, Button, "关闭", 371, 268, 48, 14, kPushButton},
    {IDC_STATIC, Static, "客户", 7, 226, 26, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "零件", 109, 226, 24, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "数量（件）", 215, 7, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "机床费率（每小时）", 215, 21, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "人工费率（每小时）", 215, 35, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "装夹准备（分钟）", 215, 49, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "走丝速度（米/分钟）", 215, 63, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "钼丝单价（每米）", 215, 77, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "利润率（%）", 215, 91, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "最低收费", 215, 105, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "每天工作小时", 215, 119, 90, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "选择", 7, 7, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SELECTION, Edit, "", 50, 7, 155, 12, kShown},
    {IDC_STATIC, Static, "切割", 7, 21, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_CUT, Edit, "", 50, 21, 155, 12, kShown},
    {IDC_STATIC, Static, "数据文件", 7, 35, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_TABLE_FILE, Edit, "", 50, 35, 155, 12, kShown},
    {IDC_STATIC, Static, "线长", 7, 49, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_LENGTH, Edit, "", 50, 49, 40, 12, kShown},
    {IDC_STATIC, Static, "转角", 95, 49, 22, 12, kCentredLabel},
    {IDC_QUOTE_CORNERS, Edit, "", 118, 49, 28, 12, kShown},
    {IDC_STATIC, Static, "孔数", 150, 49, 22, 12, kCentredLabel},
    {IDC_QUOTE_HOLES, Edit, "", 174, 49, 31, 12, kShown},
    {IDC_STATIC, Static, "速度", 50, 66, 55, 10, kCentredLabel},
    {IDC_STATIC, Static, "时间（分钟）", 110, 66, 70, 10, kCentredLabel},
    {IDC_STATIC, Static, "第一刀", 7, 78, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1, Edit, "", 50, 78, 55, 12, kShown},
    {IDC_QUOTE_TIME1, Edit, "", 110, 78, 55, 12, kShown},
    {IDC_STATIC, Static, "第二刀", 7, 92, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1 + 1, Edit, "", 50, 92, 55, 12, kShown},
    {IDC_QUOTE_TIME1 + 1, Edit, "", 110, 92, 55, 12, kShown},
    {IDC_STATIC, Static, "第三刀", 7, 106, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1 + 2, Edit, "", 50, 106, 55, 12, kShown},
    {IDC_QUOTE_TIME1 + 2, Edit, "", 110, 106, 55, 12, kShown},
    {IDC_STATIC, Static, "第四刀", 7, 120, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1 + 3, Edit, "", 50, 120, 55, 12, kShown},
    {IDC_QUOTE_TIME1 + 3, Edit, "", 110, 120, 55, 12, kShown},
    {IDC_STATIC, Static, "第五刀", 7, 134, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1 + 4, Edit, "", 50, 134, 55, 12, kShown},
    {IDC_QUOTE_TIME1 + 4, Edit, "", 110, 134, 55, 12, kShown},
    {IDC_STATIC, Static, "第六刀", 7, 148, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1 + 5, Edit, "", 50, 148, 55, 12, kShown},
    {IDC_QUOTE_TIME1 + 5, Edit, "", 110, 148, 55, 12, kShown},
    {IDC_STATIC, Static, "第七刀", 7, 162, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1 + 6, Edit, "", 50, 162, 55, 12, kShown},
    {IDC_QUOTE_TIME1 + 6, Edit, "", 110, 162, 55, 12, kShown},
    {IDC_STATIC, Static, "第八刀", 7, 176, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1 + 7, Edit, "", 50, 176, 55, 12, kShown},
    {IDC_QUOTE_TIME1 + 7, Edit, "", 110, 176, 55, 12, kShown},
    {IDC_STATIC, Static, "第九刀", 7, 190, 40, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SPEED1 + 8, Edit, "", 50, 190, 55, 12, kShown},
    {IDC_QUOTE_TIME1 + 8, Edit, "", 110, 190, 55, 12, kShown},
    {IDC_STATIC, Static, "工时（分钟）", 7, 208, 100, 12, kChild | SS_RIGHT | SS_CENTERIMAGE},
    {IDC_QUOTE_TOTAL, Edit, "", 110, 208, 55, 12, kShown},
    {IDC_QUOTE_STATUS, Static, "", 7, 242, 152, 40, kLeftLabel},
    {IDC_QUOTE_CURRENCY, Static, "", 215, 132, 204, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "机床费", 215, 146, 55, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_MACHINE_COST, Edit, "", 272, 146, 147, 12, kShown},
    {IDC_STATIC, Static, "准备费", 215, 160, 55, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SETUP_COST, Edit, "", 272, 160, 147, 12, kShown},
    {IDC_STATIC, Static, "钼丝费", 215, 174, 55, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_WIRE_COST, Edit, "", 272, 174, 147, 12, kShown},
    {IDC_STATIC, Static, "小计", 215, 188, 55, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_SUBTOTAL, Edit, "", 272, 188, 147, 12, kShown},
    {IDC_STATIC, Static, "报价", 215, 202, 55, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_PRICE, Edit, "", 272, 202, 147, 12, kShown},
    {IDC_STATIC, Static, "单价", 215, 216, 55, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_PRICE_PER_PART, Edit, "", 272, 216, 147, 12, kShown},
    {IDC_STATIC, Static, "交期", 215, 230, 55, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_QUOTE_LEAD_TIME, Edit, "", 272, 230, 147, 12, kShown},
});

// The drawing dialog: the picture on the left, the choices and what they give on the right.
// The choices come first: template order is tab order.
constexpr std::array kPartControls = std::to_array<ControlTemplate>({
    {IDC_PART_LAYERS, ListView, "", 282, 34, 150, 84, kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS},
    {IDC_PART_UNIT, ComboBox, "", 312, 124, 120, 80, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {IDC_PART_LINETYPES, ComboBox, "", 312, 141, 120, 40, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {IDOK, Button, "确定", 328, 252, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, Button, "取消", 382, 252, 50, 14, kPushButton},
    {IDC_PART_PICTURE, Static, "", 7, 7, 268, 200, kChild | SS_BITMAP | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "文件", 282, 7, 28, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_PART_FILE, Static, "", 312, 7, 120, 12, kLeftLabel | SS_CENTERIMAGE | SS_NOPREFIX},
    {IDC_STATIC, Static, "图层", 282, 22, 28, 10, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "单位", 282, 124, 28, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "线型", 282, 141, 28, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "线长", 282, 162, 28, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_PART_LENGTH, Edit, "", 312, 162, 70, 12, kShown},
    {IDC_STATIC, Static, "mm", 386, 162, 20, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_STATIC, Static, "转角", 282, 177, 28, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_PART_CORNERS, Edit, "", 312, 177, 70, 12, kShown},
    {IDC_STATIC, Static, "孔数", 282, 192, 28, 12, kLeftLabel | SS_CENTERIMAGE},
    {IDC_PART_HOLES, Edit, "", 312, 192, 70, 12, kShown},
    {IDC_PART_STATUS, Static, "", 7, 212, 425, 36, kLeftLabel | SS_NOPREFIX},
});

// Sizes are in dialog units, which scale with the font named in the row, so changing the font or
// its points resizes the whole dialog. Controls have to fit the width and height given here: in
// the quote dialog the rightmost button ends at 371 + 48 = 419 of 425 and the lowest at 268 + 14 =
// 282 of 288. Only the main dialog has WS_VISIBLE, a minimize box, a menu and WS_EX_APPWINDOW,
// which gives it a taskbar button; a menu ID of 0 means none.
const std::array kDialogs = std::to_array<DialogTemplate>({
    {IDD_ABOUTBOX, "关于 kio", 237, 87, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
     0, kAboutControls},
    {IDD_KIO_DIALOG, "kio", 495, 273, "宋体", 9,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT, WS_EX_APPWINDOW,
     IDR_MENU, kMainFormControls},
    {IDD_QUOTE_DIALOG, "报价", 425, 288, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
     0, kQuoteControls},
    {IDD_PART_DIALOG, "图纸", 439, 273, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
     0, kPartControls},
});

// The tree is written flat: MF_POPUP opens a submenu whose items follow, and MF_END marks the last
// item of its level. So 另存为 closes the first submenu, 系统 is the last entry on the bar, and 管理员
// closes the second submenu. An item appended after 另存为 has to take over its MF_END, or the levels
// shift. 打开旧文件 starts greyed and stays so until code enables it.
constexpr std::array kMainMenuItems = std::to_array<MenuItemTemplate>({
    {MF_POPUP, 0, "文件 "},
    {MF_STRING | MF_GRAYED, ID_FILE_OPEN_TABLE, "打开旧文件"},
    {MF_STRING, ID_FILE_NEW_TABLE, "新建文件"},
    {MF_STRING, ID_FILE_SAVE_TABLE, "保存"},
    {MF_STRING | MF_END, ID_FILE_SAVE_TABLE_AS, "另存为"},
    {MF_POPUP | MF_END, 0, "系统"},
    {MF_STRING, ID_SYSTEM_PASSWORD, "密码"},
    {MF_STRING | MF_HELP | MF_END, ID_SYSTEM_ADMIN, "管理员"},
});

// The ID is the one in the main dialog's row; changing it in one place only would leave that
// dialog asking for a menu that is not in the table.
const std::array kMenus = std::to_array<MenuTemplate>({{IDR_MENU, kMainMenuItems}});

// Ctrl+S saves as 保存 on the menu does; F5 computes as 计算 does; Ctrl+P opens the quote.
constexpr std::array kMainAccelerators = std::to_array<AcceleratorEntry>({
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE_TABLE},
    {FVIRTKEY, VK_F5, IDC_COMPUTE},
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY_SLICE},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE_SLICE},
    {FVIRTKEY | FCONTROL, 'P', ID_QUOTE},
});

// With FVIRTKEY the letters are key codes, which equal the capital letters: 'S' is 0x53, while a
// lower-case 's' would be 0x73, the code of F4. Reusing the menu's and the button's command IDs
// lets a key reach the same handler as a click. No dialog row names this table, so it has to be
// loaded by its own ID.
const std::array kAccelerators = std::to_array<AcceleratorTable>({{IDR_ACCELERATORS, kMainAccelerators}});

// Texts that code fetches by ID rather than through a dialog or menu row. The ampersand in the
// first makes A its mnemonic key and is not displayed as such.
constexpr std::array kStrings = std::to_array<StringResource>({
    {IDS_ABOUTBOX, "关于 kio(&A)..."},
    {IDS_ADMIN_PROMPT, "管理数据库"},
    {IDP_INTERNAL_FAILURE, "内部应用程序出错。"},
    {IDP_NOT_A_NUMBER, "请键入一个数。"},
});

} // namespace

// Every call returns the same table, built on the first one and kept until the program ends, so
// callers hold a reference and free nothing. Some of the arrays it gathers are const rather than
// constexpr and may be filled during start-up, so a static initialiser in another source should
// not depend on their contents.
const ResourceTable& KioResources() {
    // Static because the table below is initialised from this array and outlives the call; a plain
    // local would be gone once the reference is returned. The icon images are therefore asked for
    // only once.
    static const std::array icons = std::to_array<IconResource>({{IDR_MAINFRAME, MainFrameIconImages()}});
    // The arrays are matched to the members of ResourceTable by position, with strings and icons
    // ahead of the accelerators, unlike the order of definition above. A new kind of resource has
    // to be added at the same place in both.
    static const ResourceTable table{kDialogs, kMenus, kStrings, icons, kAccelerators};
    return table;
}
