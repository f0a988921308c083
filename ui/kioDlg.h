#pragma once
// The main form of kio: picks a speed table by machine, wire and material, shows one record
// of pass speeds and one slice of the table, computes the machining time, stores edited
// speeds into the table and saves the table behind the administrator password. The About
// box doubles as the password prompt.

#include "AdminPassword.h"
#include "Afx.h"
#include "ColorListCtrl.h"
#include "Resource.h"
#include "SpeedTable.h"
#include "StartupFile.h"
#include "TableFile.h"

#include <array>
#include <optional>
#include <string>

class CAboutDlg : public CDialog {
public:
    // Reads the administrator password setting of the data folder (empty: the current folder).
    explicit CAboutDlg(const std::string& dataFolder = {});

    enum { IDD = IDD_ABOUTBOX };

    // The result of the last password check, made when the dialog closed with OK.
    BOOL m_bPasswordOK;

    const kio::AdminPasswordSetting& GetAdminPassword() const { return m_adminPassword; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    kio::AdminPasswordSetting m_adminPassword;
    CEdit m_editPassword;
    CString m_strPassword;
};

class CKioDlg : public CDialog {
public:
    // Every file the form reads or writes is named within the data folder (empty: the current folder).
    explicit CKioDlg(CWnd* pParent = nullptr, const std::string& dataFolder = {});

    enum { IDD = IDD_KIO_DIALOG };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnSourceChanged();
    void OnSelectSlice();
    void OnThicknessChanged();
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCompute();
    void OnStore();
    void OnSpeedFocus(UINT nID);
    void OnOpenTable();
    void OnNewTable();
    void OnSaveTable();
    void OnSaveTableAs();

    DECLARE_MESSAGE_MAP()

private:
    void ApplyStartupSettings(const kio::StartupSettings& settings);
    void LoadPassSpeeds(int trim, int opening, int thickness);
    void RefreshList(int trim, int opening);
    void RewriteListRow(int trim, int opening, int thickness);
    CString ThicknessText(int index) const;
    bool HasRecordSelection(int trim, int thickness) const;
    bool ConfirmOverwrite(const std::string& name, const kio::SaveOutcome& refused) const;

    const CString m_strDataFolder;
    CString m_strDataFile;
    kio::SpeedTable m_table;
    // The table file as this form last read or wrote it; others share the folder.
    std::optional<kio::FileStamp> m_tableStamp;
    const double HOLE_TIME;
    const double CORNER_TIME;

    CColorListCtrl m_listSpeeds;
    std::array<CEdit, kio::kPassCount> m_editSpeed;
    CComboBox m_comboMachine;
    CComboBox m_comboWire;
    CComboBox m_comboMaterial;
    CComboBox m_comboTrim;
    CComboBox m_comboThickness;

    kio::PassSpeeds m_dSpeed;
    std::array<double, kio::kPassCount> m_dTime;
    double m_dCorners;
    double m_dHoles;
    double m_dLength;
    double m_dTotal;
    int m_nHours;
    int m_nOpening;
    CString m_strDataFileLabel;
    HICON m_hIcon;
};
