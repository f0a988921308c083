#pragma once
// The drawing dialog: a part file dropped on the form or named on kio's command line, shown as
// it is measured (a picture of its contours, the layers with their lengths, the unit and the
// linetypes to cut), with 线长, 转角 and 孔数 worked out again at every change of the choices.
// OK hands the part to the form; Cancel leaves the form as it was.

#include "Afx.h"
#include "PartReading.h"
#include "Resource.h"

#include <variant>

class CPartDlg : public CDialog {
public:
    explicit CPartDlg(kio::PartReading reading, CWnd* pParent = nullptr);

    enum { IDD = IDD_PART_DIALOG };

    // The part as the choices read it; null while they leave nothing to cut.
    const kio::drawing::PartSummary* GetPart() const { return std::get_if<kio::drawing::PartSummary>(&m_read); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnLayerChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnChoiceChanged();

    DECLARE_MESSAGE_MAP()

private:
    kio::PartChoices Choices() const;
    void ReadAgain();
    void ShowLayerLengths();
    void ShowReading();
    void ShowPicture(const kio::drawing::PartPicture& picture);

    kio::PartReading m_reading;
    kio::PartChoices m_choices;
    std::variant<kio::drawing::PartSummary, kio::drawing::PartError> m_read;
    bool m_bFilling = false; // the dialog fills its own controls: their notifications are no choice

    CListCtrl m_listLayers;
    CComboBox m_comboUnit;
    CComboBox m_comboLinetypes;
    CStatic m_picture;
    CBitmap m_bitmap;
};
