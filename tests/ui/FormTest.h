#pragma once
// The main form on a fixture folder, driven through the window layer as a user would, and
// what the tests read back from its screen.

#include "FormFolder.h"
#include "KioResources.h"
#include "ListDriver.h"
#include "NumberText.h"
#include "Resource.h"
#include "WindowDriver.h"
#include "kioDlg.h"

#include "support/CorePrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace form_test {

using namespace kio::testing;

class FormTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        AfxSetResourceTable(&KioResources());
        StartApplication();
    }

    // Opens the form on the folder, runs the script while it is shown, and returns the
    // form's modal result (IDCANCEL when the script leaves it open).
    static int RunForm(const std::function<void()>& script) {
        CKioDlg dlg;
        return RunModal(dlg, script);
    }

    FormFolder m_folder;
};

inline std::string Screen(double value) {
    return kio::FormatScreenNumber(value);
}

// The texts of the nine speed edits.
inline std::vector<std::string> SpeedTexts() {
    std::vector<std::string> texts;
    for (int id = IDC_SPEED1; id <= IDC_SPEED9; ++id) {
        texts.push_back(DisplayedText(id));
    }
    return texts;
}

// The nine speeds of record (t, o, h) of the table with that base, as the edits show them.
inline std::vector<std::string> RecordTexts(double base, int trim, int opening, int thickness) {
    std::vector<std::string> texts;
    for (int pass = 0; pass < kio::kPassCount; ++pass) {
        texts.push_back(Screen(FormFolder::Speed(base, trim, opening, thickness, pass)));
    }
    return texts;
}

inline std::vector<std::string> TimeTexts() {
    std::vector<std::string> texts;
    for (int id = IDC_TIME1; id <= IDC_TIME9; ++id) {
        texts.push_back(DisplayedText(id));
    }
    return texts;
}

inline CListCtrl& SpeedList() {
    return dynamic_cast<CListCtrl&>(*Control(IDC_SPEED_LIST));
}
inline CComboBox& Combo(int id) {
    return dynamic_cast<CComboBox&>(*Control(id));
}

// The ten cells of a list row.
inline std::vector<std::string> ListRow(int row) {
    std::vector<std::string> cells;
    for (int column = 0; column <= kio::kPassCount; ++column) {
        cells.push_back(SpeedList().GetItemText(row, column).str());
    }
    return cells;
}

// Row h of slice (t, o) of the table with that base: the thickness and the nine speeds.
inline std::vector<std::string> SliceRow(double base, int trim, int opening, int thickness) {
    std::vector<std::string> cells{FormFolder::Thickness(thickness)};
    for (int pass = 0; pass < kio::kPassCount; ++pass) {
        cells.push_back(kio::FormatListCell(FormFolder::Speed(base, trim, opening, thickness, pass)));
    }
    return cells;
}

inline void ExpectSliceShown(double base, int trim, int opening) {
    ASSERT_EQ(SpeedList().GetItemCount(), kio::kThicknessCount);
    for (int row = 0; row < kio::kThicknessCount; ++row) {
        EXPECT_EQ(ListRow(row), SliceRow(base, trim, opening, row)) << "row " << row;
    }
}

// False once the form has been ended (and hidden).
inline bool FormOpen() {
    return (ActiveDialog()->GetStyle() & WS_VISIBLE) != 0;
}

// 0 clear, 1 ticked: the state of a check box or radio button nobody attached an object to.
inline int CheckState(int id) {
    CButton button;
    button.SubclassDlgItem(id, ActiveDialog());
    return button.GetCheck();
}

inline std::vector<int> OpeningChecks() {
    return {CheckState(IDC_OPENING_CLOSE), CheckState(IDC_OPENING_U), CheckState(IDC_OPENING_ALL)};
}

} // namespace form_test
