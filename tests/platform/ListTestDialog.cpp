/*
 * Supplies a dialog with two report lists and logs what the lists report to their parent. The
 * resource table has to be set before the dialog is opened, because its template is looked up
 * there by number. On opening, the data exchange ties the caller's list objects to the created
 * controls. From then on the message map leads the notifications to handlers that append to one
 * shared log, in order of arrival.
 */
#include "ListTestDialog.h"

#include <cstdlib>
#include <filesystem>

using namespace list_test;

namespace {

constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_EDITLABELS | LVS_OWNERDRAWFIXED;

const ControlTemplate kControls[] = {
    {kEdit, ControlKind::Edit, nullptr, 4, 4, 60, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {kList, ControlKind::ListView, "List1", 4, 20, 300, 110, kListStyle | LVS_SHOWSELALWAYS},
    {kPlainList, ControlKind::ListView, "List2", 4, 134, 300, 60, kListStyle},
};

const DialogTemplate kDialogs[] = {
    {kDialog, "列表", 310, 200, "宋体", 9, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     0, 0, kControls},
};

// Needs static storage, since its address is handed to the framework.
const ResourceTable kResources{kDialogs, {}, {}, {}};

} // namespace

void UseListTestResources() {
    AfxSetResourceTable(&kResources);
}

// Falls back to the current folder when the variable is not set, and creates a missing folder
// first.
std::string ImagePath(const std::string& name) {
    const char* folder = std::getenv("KIO_TEST_IMAGES");
    const std::filesystem::path dir = folder != nullptr ? folder : ".";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

BEGIN_MESSAGE_MAP(ListTestDialog, CDialog)
    ON_NOTIFY(LVN_DELETEITEM, kList, &ThisClass::OnDeleteItem)
    ON_NOTIFY(LVN_DELETEITEM, kPlainList, &ThisClass::OnDeleteItem)
    ON_NOTIFY(NM_DBLCLK, kList, &ThisClass::OnDoubleClick)
    ON_NOTIFY(LVN_ENDLABELEDIT, kList, &ThisClass::OnEndLabelEdit)
END_MESSAGE_MAP()

ListTestDialog::ListTestDialog(CWnd& list, CWnd& plainList) : CDialog(kDialog), m_list(list), m_plainList(plainList) {}

void ListTestDialog::DoDataExchange(CDataExchange* pDX) {
    // Attaches the caller's own objects, which therefore must outlive the dialog's window.
    DDX_Control(pDX, kList, m_list);
    DDX_Control(pDX, kPlainList, m_plainList);
}

void ListTestDialog::OnDeleteItem(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
    // Logged before the callback runs, so the callback already finds its own entry.
    notifications.push_back({static_cast<int>(header->idFrom), header->code, info->iItem, info->lParam, {}});
    if (onDeleteItem)
        onDeleteItem(*info);
    *result = 0;
}

void ListTestDialog::OnDoubleClick(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<const NMITEMACTIVATE*>(header);
    notifications.push_back({static_cast<int>(header->idFrom), header->code, info->iItem, 0, {}});
    *result = 0;
}

void ListTestDialog::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
    // A null text means the edit was cancelled, which must stay distinct from an emptied label.
    const std::string text = info->item.pszText != nullptr ? info->item.pszText : "<cancelled>";
    // The answer decides the label's fate: FALSE, the default, rejects the new text.
    notifications.push_back({static_cast<int>(header->idFrom), header->code, info->item.iItem, 0, text});
    *result = endEditAnswer;
}
