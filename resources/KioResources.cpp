#include "KioResources.h"

#include "Icons.h"
#include "Resource.h"

#include <array>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kCombo = kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kReadOnlyEdit = kEdit | ES_READONLY;
constexpr DWORD kPushButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON | BS_CENTER | BS_VCENTER;
constexpr DWORD kCentredLabel = kChild | SS_CENTER | SS_CENTERIMAGE;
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

constexpr std::array kAboutControls = std::to_array<ControlTemplate>({
    {IDC_STATIC, Static, "", 11, 17, 20, 20, kChild | SS_ICON, IDR_MAINFRAME},
    {IDC_STATIC, Static, "kio 1.0 版", 40, 10, 119, 8, kLeftLabel | SS_NOPREFIX | WS_GROUP},
    {IDC_STATIC, Static, "线切割工时估算", 40, 25, 79, 8, kLeftLabel | WS_GROUP},
    {IDOK, Button, "确定", 180, 66, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDC_STATIC, Static, "保存须输入密码", 37, 43, 64, 14, kLeftLabel | WS_GROUP},
    {IDC_STATIC, Static, "密码", 117, 39, 23, 11, kLeftLabel | WS_GROUP},
    {IDC_PASSWORD, Edit, "", 138, 36, 49, 14, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD},
});

const std::array kDialogs = std::to_array<DialogTemplate>({
    {IDD_ABOUTBOX, "关于 kio", 237, 87, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
     0, kAboutControls},
    {IDD_KIO_DIALOG, "kio", 495, 273, "宋体", 9,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT, WS_EX_APPWINDOW,
     IDR_MENU, kMainFormControls},
});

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

const std::array kMenus = std::to_array<MenuTemplate>({{IDR_MENU, kMainMenuItems}});

// Ctrl+S saves as 保存 on the menu does; F5 computes as 计算 does.
constexpr std::array kMainAccelerators = std::to_array<AcceleratorEntry>({
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE_TABLE},
    {FVIRTKEY, VK_F5, IDC_COMPUTE},
});

const std::array kAccelerators = std::to_array<AcceleratorTable>({{IDR_ACCELERATORS, kMainAccelerators}});

constexpr std::array kStrings = std::to_array<StringResource>({
    {IDS_ABOUTBOX, "关于 kio(&A)..."},
    {IDS_ADMIN_PROMPT, "管理数据库"},
    {IDP_INTERNAL_FAILURE, "内部应用程序出错。"},
    {IDP_NOT_A_NUMBER, "请键入一个数。"},
});

} // namespace

const ResourceTable& KioResources() {
    static const std::array icons = std::to_array<IconResource>({{IDR_MAINFRAME, MainFrameIconImages()}});
    static const ResourceTable table{kDialogs, kMenus, kStrings, icons, kAccelerators};
    return table;
}
