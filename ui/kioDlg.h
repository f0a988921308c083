#pragma once
// The main form of kio: picks a speed table by machine, wire and material, shows one record
// of pass speeds and one slice of the table, computes the machining time, stores edited
// speeds into the table and saves the table behind the administrator password. The About
// box doubles as the password prompt.

#include "AdminPassword.h"
#include "Afx.h"
#include "ColorListCtrl.h"
#include "Part.h"
#include "Resource.h"
#include "SliceText.h"
#include "SpeedTable.h"
#include "StartupFile.h"
#include "TableFile.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CAboutDlg : public CDialog {
public:
    // Reads the administrator password setting of the data folder (empty: the current folder).
    // As the password prompt of 保存 the dialog opens with the focus in the password edit;
    // as the About box, on 确定.
    explicit CAboutDlg(const std::string& dataFolder = {}, bool focusPassword = false);

    enum { IDD = IDD_ABOUTBOX };

    // The result of the last password check, made when the dialog closed with OK.
    BOOL m_bPasswordOK;

    const kio::AdminPasswordSetting& GetAdminPassword() const { return m_adminPassword; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    bool m_bFocusPassword;
    kio::AdminPasswordSetting m_adminPassword;
    CEdit m_editPassword;
    CString m_strPassword;
};

class CKioDlg : public CDialog {
public:
    // Every file the form reads or writes is named within the data folder (empty: the current folder).
    // A part file, when given, opens the drawing dialog as the form opens, as a drop does.
    explicit CKioDlg(CWnd* pParent = nullptr, const std::string& dataFolder = {}, const std::string& partFile = {});

    enum { IDD = IDD_KIO_DIALOG };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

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
    void OnComboKillFocus(UINT nID);
    void OnOpenTable();
    void OnNewTable();
    void OnSaveTable();
    void OnSaveTableAs();
    void OnCopySlice();
    void OnPasteSlice();
    void OnQuote();
    void OnContextMenu(CWnd* pWnd, POINT point);
    void OnDropFiles(HDROP hDropInfo);

    DECLARE_MESSAGE_MAP()

private:
    // A combo box, the label that names it and the handler a pick from its list runs.
    struct ComboRole {
        int id;
        int labelId;
        CComboBox CKioDlg::*combo;
        void (CKioDlg::*handler)();
    };
    static const std::array<ComboRole, kio::kListKeyCount> kComboRoles;

    // Read screen, once any text typed into a combo box has been taken as a pick or put back;
    // write screen, noting the entries the table now follows.
    BOOL ReadScreen();
    void WriteScreen();
    void CommitTypedCombos();
    void CommitTypedCombo(std::size_t role);

    void ShowLoadNotice(const kio::LoadOutcome& outcome, bool hadTable);
    void NoteTableLoaded();
    bool IsKnownUsual(const std::string& file) const;
    bool HasUnsavedTable() const;
    bool SpeedsTypedNotStored() const;
    std::optional<kio::PassSpeeds> SelectedRecord() const;
    // The whole protected save: true when the file was written.
    bool SaveTableProtected();
    bool ConfirmStoreEditedSpeeds();
    void StoreSpeeds(int trim, int thickness);

    void ApplyStartupSettings(const kio::StartupSettings& settings);
    void LoadPassSpeeds(int trim, int opening, int thickness);
    void RefreshList(int trim, int opening);
    void RewriteListRow(int trim, int opening, int thickness);
    CString ThicknessText(int index) const;
    const std::string* EntryBytes(int list, int index) const;
    static std::string ComboEntryText(const CComboBox& combo, int index, const std::string& fallback);
    bool ListHasFocus() const;
    void PasteSlice(int trim);
    bool ConfirmSlicePaste(int trim, const kio::SliceBlock& block, const std::vector<kio::SliceRowChange>& changes);
    bool HasRecordSelection(int trim, int thickness) const;
    bool ConfirmOverwrite(const std::string& name, const kio::SaveOutcome& refused) const;
    // 线长, 转角 and 孔数 from a DXF drawing, a 3B or an ISO program, through the drawing dialog
    // (unattended: its OK as it opens, said in a message).
    void ReadPartFile(const std::string& path);
    // 线长, 转角 and 孔数 from the part, and nothing else.
    void TakePart(const kio::drawing::PartSummary& part);

    const CString m_strDataFolder;
    const CString m_strPartFile;
    // The last drawing read and the length it gave: a quote names the part while 线长 still
    // holds that length.
    std::string m_partName;
    double m_partLength = 0;
    // The table file's name as bytes on disk, and as people read it in the start-up file's
    // encoding: the combo boxes hold the entries' text, the bytes are kept beside them.
    CString m_strDataFile;
    std::string m_dataFileText;
    std::array<std::vector<std::string>, kio::kListKeyCount> m_entryBytes;
    // Table files whose unusual speeds the user has been told of.
    std::set<std::string> m_unusualNoted;
    // The tables last found without unusual speeds (at most two), by file: the same table loaded
    // again needs no second search.
    std::map<std::string, kio::SpeedTable> m_usualTables;
    kio::SpeedTable m_table;
    // The table file as this form last read or wrote it; others share the folder.
    std::optional<kio::FileStamp> m_tableStamp;
    // The table as last loaded or saved: closing asks before it drops anything else.
    kio::SpeedTable m_tableSaved;
    // The entry each combo box showed at the last write screen, put back over unknown text.
    std::array<int, kio::kListKeyCount> m_comboChosen;
    const double HOLE_TIME;
    const double CORNER_TIME;

    CColorListCtrl m_listSpeeds;
    std::array<CEdit, kio::kPassCount> m_editSpeed;
    CComboBox m_comboMachine;
    CComboBox m_comboWire;
    CComboBox m_comboMaterial;
    CComboBox m_comboTrim;
    CComboBox m_comboThickness;

    kio::PassSpeeds m_dSpeed{};
    std::array<double, kio::kPassCount> m_dTime{};
    double m_dCorners = 0;
    double m_dHoles = 0;
    double m_dLength = 0;
    double m_dTotal = 0;
    int m_nHours = 0;
    int m_nOpening = -1;
    CString m_strDataFileLabel;
    HICON m_hIcon;
};
