#pragma once
// A small dialog template with one control of every kind, its menu and icon, and a dialog
// class that records what reaches its handlers.

#include "Afx.h"

#include <functional>
#include <string>
#include <vector>

namespace test_ids {
inline constexpr UINT kDialog = 200;
inline constexpr UINT kNestedDialog = 201;
inline constexpr UINT kMenu = 300;
inline constexpr UINT kIcon = 128;
inline constexpr int kCombo = 1101;
inline constexpr int kFirst = 1102;    // edit, number
inline constexpr int kSecond = 1103;   // edit, number
inline constexpr int kReadOnly = 1104; // read-only centred edit, number
inline constexpr int kText = 1105;     // edit, text
inline constexpr int kRadioA = 1201;   // group start
inline constexpr int kRadioB = 1202;
inline constexpr int kInGroupLabel = 1210;
inline constexpr int kRadioC = 1203;
inline constexpr int kNextGroup = 1211;
inline constexpr int kCheck = 1301;
inline constexpr int kCompute = 1401;
inline constexpr int kPrefixLabel = 1501;   // "&" marks an access key
inline constexpr int kNoPrefixLabel = 1502; // "&" shown as it is
inline constexpr int kPassword = 1503;
inline constexpr UINT kAboutCommand = 0x0010;
inline constexpr UINT kGrayedCommand = 32771;
inline constexpr UINT kNewCommand = 32772;
inline constexpr UINT kHelpCommand = 32777;
} // namespace test_ids

// Starts the toolkit and registers the test resources; every window test calls it first.
void StartTestWindows();

class TestDialog : public CDialog {
public:
    explicit TestDialog(UINT templateId = test_ids::kDialog, CWnd* parent = nullptr);

    double m_first = 0;
    double m_second = 0;
    double m_readOnly = 0;
    CString m_text;
    int m_check = 0;
    int m_radio = -1;
    CComboBox m_combo;
    CEdit m_firstEdit;

    std::vector<std::string> events; // what reached the handlers, in order
    int paints = 0;
    int textChanges = 0;  // EN_CHANGE of the text edit
    std::string lastSize; // "cx x cy" of the last WM_SIZE
    bool controlsAttachedAtDestroy = false;
    std::function<void()> duringExchange; // runs between two steps of every exchange
    std::function<void()> onInit;         // runs at the end of OnInitDialog

    BOOL OnInitDialog() override;
    void OnOK() override; // records IDOK and stays open

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCompute();
    void OnRadio(UINT id);
    void OnComboChanged();
    void OnFirstFocus();
    void OnTextChanged();
    void OnNewCommand();
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
