#pragma once
// A small dialog with an edit and two report lists, the test programs' own resources, and the
// images folder.

#include "Afx.h"

#include <functional>
#include <string>
#include <vector>

namespace list_test {
inline constexpr UINT kDialog = 400;
inline constexpr int kEdit = 1000;
inline constexpr int kList = 1045;      // the main form's styles, LVS_SHOWSELALWAYS among them
inline constexpr int kPlainList = 1046; // the same without LVS_SHOWSELALWAYS
} // namespace list_test

void UseListTestResources();

// Where the tests write the pictures they draw, for a person to look at.
std::string ImagePath(const std::string& name);

// Binds the two lists to the given control objects and records the lists' notifications.
class ListTestDialog : public CDialog {
public:
    ListTestDialog(CWnd& list, CWnd& plainList);

    struct Notification {
        int id;
        UINT code;
        int item;
        LPARAM data;      // LVN_DELETEITEM
        std::string text; // LVN_ENDLABELEDIT; "<cancelled>" without text
    };
    std::vector<Notification> notifications;
    LRESULT endEditAnswer = FALSE;
    // Called within LVN_DELETEITEM, as a parent that looks at the row would.
    std::function<void(const NMLISTVIEW&)> onDeleteItem;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDeleteItem(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    CWnd& m_list;
    CWnd& m_plainList;
};
