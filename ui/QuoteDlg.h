#pragma once
// The quote dialog: the price of a lot for the form's current job, with the rates of the data
// folder's kio-rates.ini that the user may change for this quote, or store in that file behind
// the administrator password. It copies the quote, writes it as PDF pages (the customer's, and
// the shop's own when asked for) and prints them; it never changes the table or the form.

#include "Afx.h"
#include "QuoteSheet.h"
#include "RatesFile.h"
#include "Resource.h"

#include <array>
#include <ctime>
#include <optional>

class CQuoteDlg : public CDialog {
public:
    explicit CQuoteDlg(kio::QuoteJob job, CWnd* pParent = nullptr);

    enum { IDD = IDD_QUOTE_DIALOG };

    // The time the quote's number and date are made from; the dialog's creation by default.
    void SetIssueTime(std::time_t when) { m_issued = when; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnInputChanged(UINT nID);
    void OnCopy();
    void OnExportPdf();
    void OnPrint();
    void OnSaveRates();

    DECLARE_MESSAGE_MAP()

private:
    struct InputProblem {
        int id;
        CString message;
    };
    // The quote of what the edits say now, or the first edit that cannot be read.
    std::optional<kio::QuoteSheet> ReadSheet(InputProblem* problem) const;
    // The sheet for a button; a problem is shown in a message box and its edit focused.
    std::optional<kio::QuoteSheet> SheetOrComplain();
    void ShowQuote();
    void TakeRates(const kio::RatesRead& read);
    bool WithInternalPage();

    kio::QuoteJob m_job;
    kio::RatesSettings m_settings;
    CString m_strRatesNote;     // what went wrong reading the rates file, if anything
    CString m_strRatesProblems; // every line that cannot be used, one a line
    std::time_t m_issued;

    CString m_strSelection;
    CString m_strCut;
    CString m_strTableFile;
    CString m_strLength;
    CString m_strCorners;
    CString m_strHoles;
    std::array<CString, kio::kPassCount> m_strSpeed;
    std::array<CString, kio::kPassCount> m_strTime;
    CString m_strTotal;
    CString m_strCurrency;
    std::array<CString, 9> m_strInput; // quantity and rates, IDC_QUOTE_QUANTITY onwards
    CString m_strCustomer;
    CString m_strPart;
};
