/*
 * Turns what stands in the dialog's edits into a kio::QuoteSheet, then shows, copies, exports,
 * prints or stores it. The constructor reads the rates file and fills the member strings, and
 * DoDataExchange moves them into the controls; from then on ReadSheet takes the input from the
 * controls themselves whenever a quote is needed. Typing goes through ShowQuote and the buttons
 * through SheetOrComplain, so both judge the input by the same rules and differ only in how they
 * report a problem. m_settings supplies the rates the edits start from and is replaced after a
 * successful save.
 */
#include "QuoteDlg.h"

#include "Clipboard.h"
#include "FieldText.h"
#include "FileChooser.h"
#include "FindingWords.h"
#include "NumberText.h"
#include "PrintPage.h"
#include "RateFields.h"
#include "SaveMessages.h"
#include "kioDlg.h"

#include <filesystem>
#include <string_view>

namespace {

// The rate fields of the dialog, in the order of kio::kRateFields, which gives the values each
// takes.
struct RateInput {
    // The edit that holds the rate; it is also the one focused when its value is refused.
    int id;
    // The words that name the field in RangeText's message.
    const char* name;
};

// Rows are paired with kio::kRateFields by index, and DoDataExchange fills the edits by counting
// up from IDC_QUOTE_QUANTITY. The ids must therefore be consecutive in this order, or a typed rate
// would land in another rate's member.
constexpr std::array<RateInput, kio::kRateFieldCount> kRateInputs = {{
    {IDC_QUOTE_MACHINE_RATE, "机床费率"},
    {IDC_QUOTE_LABOUR_RATE, "人工费率"},
    {IDC_QUOTE_SETUP, "装夹准备"},
    {IDC_QUOTE_WIRE_FEED, "走丝速度"},
    {IDC_QUOTE_WIRE_PRICE, "钼丝单价"},
    {IDC_QUOTE_MARGIN, "利润率"},
    {IDC_QUOTE_MINIMUM, "最低收费"},
    {IDC_QUOTE_HOURS_PER_DAY, "每天工作小时"},
}};

// ShowQuote writes the rows of kio::CostLines into the first four by index, so machine, setup,
// wire and subtotal must keep that order. The last three are written by id and stand here so that
// they are cleared with the rest.
constexpr std::array<int, 7> kResultIds = {IDC_QUOTE_MACHINE_COST, IDC_QUOTE_SETUP_COST, IDC_QUOTE_WIRE_COST,
                                           IDC_QUOTE_SUBTOTAL,     IDC_QUOTE_PRICE,      IDC_QUOTE_PRICE_PER_PART,
                                           IDC_QUOTE_LEAD_TIME};

// Words the same bounds that field.Takes is asked about: a least of 0 that is not included gives
// "大于 0", an included one "不小于 0".
std::string RangeText(const RateInput& input, const kio::RateField& field) {
    std::string text = std::string("“") + input.name + "”须为";
    text += field.leastIncluded ? "不小于 " : "大于 ";
    text += kio::FormatScreenNumber(field.least);
    // kNoRateLimit stands for no upper bound, so the second half is left out then.
    if (field.most < kio::kNoRateLimit)
        text += " 且不大于 " + kio::FormatScreenNumber(field.most);
    return text + " 的数。";
}

// The window ignores blanks around what an edit holds.
std::optional<std::int64_t> ReadQuantity(std::string_view text) {
    // The kio:: prefix is needed: without it the call would find this function of the same name.
    return kio::ReadQuantity(kio::StripBlanks(text));
}

// Gives the line ShowQuote leaves in the status field when the input is good; an empty string
// means there is nothing to report.
std::string RatesNote(const kio::RatesRead& read) {
    switch (read.source) {
    case kio::RatesSource::Missing:
        return std::string("数据文件夹中没有 ") + kio::kRatesFileName + "，费率均从默认值开始。";
    case kio::RatesSource::Unreadable:
        return std::string("无法读取 ") + kio::kRatesFileName +
               (read.problem ? "（" + kio::FindingWords(*read.problem) + "）" : std::string()) +
               "，费率均从默认值开始。";
    case kio::RatesSource::File:
        break;
    }
    if (read.errors.empty())
        return {};
    // The count covers all the bad lines but only the first is worded here; TakeRates keeps the
    // full list in m_strRatesProblems. front() relies on the empty list having returned above.
    return std::string(kio::kRatesFileName) + " 有 " + std::to_string(read.errors.size()) + " 行有误：" +
           kio::FindingWordsAt(read.errors.front().finding);
}

// Loading and saving both build the path here, so they work on the same file. With no folder the
// bare name is used, which is relative to the current directory.
std::string RatesPath(const std::string& folder) {
    return folder.empty() ? kio::kRatesFileName : (std::filesystem::path(folder) / kio::kRatesFileName).string();
}

// Where the next PDF chooser starts: the folder of the last export while kio runs.
std::string& LastPdfFolder() {
    // One string for the whole process, handed out by reference so that OnExportPdf can assign to
    // it. It starts empty, which makes the first export begin in the data folder.
    static std::string folder;
    return folder;
}

std::string InFolderOrHere(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

constexpr std::time_t kSecondsPerDay = std::time_t{24} * 60 * 60;

} // namespace

// The range macro sends a change in the quantity or in a rate edit to one handler, which works
// only while these two ids enclose the ids of all those edits.
BEGIN_MESSAGE_MAP(CQuoteDlg, CDialog)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_QUOTE_QUANTITY, IDC_QUOTE_HOURS_PER_DAY, &ThisClass::OnInputChanged)
    ON_BN_CLICKED(IDC_QUOTE_COPY, &ThisClass::OnCopy)
    ON_BN_CLICKED(IDC_QUOTE_PDF, &ThisClass::OnExportPdf)
    ON_BN_CLICKED(IDC_QUOTE_PRINT, &ThisClass::OnPrint)
    ON_BN_CLICKED(IDC_QUOTE_SAVE_RATES, &ThisClass::OnSaveRates)
END_MESSAGE_MAP()

CQuoteDlg::CQuoteDlg(kio::QuoteJob job, CWnd* pParent)
    : CDialog(IDD, pParent), m_job(std::move(job)), m_issued(std::time(nullptr)) {
    // The folder comes from m_job because the parameter has been moved from by now.
    const kio::RatesRead read = kio::ReadRatesFile(RatesPath(m_job.dataFolder));
    // Must come before ForMachine below, which reads the m_settings set here.
    TakeRates(read);
    m_strPart = m_job.part;

    m_strSelection = kio::QuoteSelectionText(m_job);
    m_strCut = kio::QuoteCutText(m_job);
    m_strTableFile = m_job.tableFile;
    m_strLength = kio::FormatScreenNumber(m_job.length);
    m_strCorners = kio::FormatScreenNumber(m_job.corners);
    m_strHoles = kio::FormatScreenNumber(m_job.holes);
    for (std::size_t pass = 0; pass < m_strSpeed.size(); ++pass) {
        m_strSpeed[pass] = kio::FormatScreenNumber(m_job.speeds[pass]);
        m_strTime[pass] = kio::FormatScreenNumber(m_job.times[pass]);
    }
    m_strTotal = kio::FormatScreenNumber(m_job.totalMinutes);

    const kio::Rates rates = m_settings.ForMachine(m_job.machine);
    m_strCurrency = rates.currency.empty() ? CString("金额不带币种") : CString("金额单位：" + rates.currency);
    // Slot 0 is the quantity, so rate i goes into slot i + 1 here and in the loops below.
    m_strInput[0] = "1";
    for (std::size_t i = 0; i < kio::kRateFields.size(); ++i)
        m_strInput[i + 1] = kio::FormatScreenNumber(rates.*kio::kRateFields[i].member);
    // A rate whose line cannot be read is not guessed: its field starts empty, and nothing is
    // priced until it is typed.
    for (const kio::RatesLineError& error : read.errors)
        for (std::size_t i = 0; i < kio::kRateFields.size(); ++i)
            if (error.finding.position.field == kio::kRateFields[i].key)
                m_strInput[i + 1] = "";
}

// Replaces the settings and both texts but leaves the edits alone, so it can run again after a
// save without disturbing what the user typed.
void CQuoteDlg::TakeRates(const kio::RatesRead& read) {
    m_settings = read.settings;
    m_strRatesNote = RatesNote(read);
    // Cleared first because the loop appends; a second call would otherwise keep the problems of
    // the previous read.
    m_strRatesProblems = "";
    for (const kio::RatesLineError& error : read.errors)
        m_strRatesProblems += "\n" + kio::FindingWordsAt(error.finding);
}

void CQuoteDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QUOTE_SELECTION, m_strSelection);
    DDX_Text(pDX, IDC_QUOTE_CUT, m_strCut);
    DDX_Text(pDX, IDC_QUOTE_TABLE_FILE, m_strTableFile);
    DDX_Text(pDX, IDC_QUOTE_LENGTH, m_strLength);
    DDX_Text(pDX, IDC_QUOTE_CORNERS, m_strCorners);
    DDX_Text(pDX, IDC_QUOTE_HOLES, m_strHoles);
    // The control ids are counted up from the first pass: the third pass has pass = 2 and uses
    // IDC_QUOTE_SPEED1 + 2 and IDC_QUOTE_TIME1 + 2.
    for (int pass = 0; pass < kio::kPassCount; ++pass) {
        DDX_Text(pDX, IDC_QUOTE_SPEED1 + pass, m_strSpeed[static_cast<std::size_t>(pass)]);
        DDX_Text(pDX, IDC_QUOTE_TIME1 + pass, m_strTime[static_cast<std::size_t>(pass)]);
    }
    DDX_Text(pDX, IDC_QUOTE_TOTAL, m_strTotal);
    DDX_Text(pDX, IDC_QUOTE_CURRENCY, m_strCurrency);
    for (std::size_t i = 0; i < m_strInput.size(); ++i)
        DDX_Text(pDX, IDC_QUOTE_QUANTITY + static_cast<int>(i), m_strInput[i]);
    DDX_Text(pDX, IDC_QUOTE_CUSTOMER, m_strCustomer);
    DDX_Text(pDX, IDC_QUOTE_PART, m_strPart);
}

BOOL CQuoteDlg::OnInitDialog() {
    // The base class runs DoDataExchange, which fills the edits ShowQuote reads below, so it has
    // to come first.
    CDialog::OnInitDialog();
    if (!m_strRatesProblems.IsEmpty()) {
        const std::string text = std::string(kio::kRatesFileName) + " 中有不能使用的行，其中的费率不会被猜测：" +
                                 m_strRatesProblems.str() + "\n\n请改正该文件，或在报价对话框中填写这些费率。";
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    ShowQuote();
    return TRUE;
}

// Which edit changed does not matter, since the whole quote is worked out again.
void CQuoteDlg::OnInputChanged(UINT) {
    ShowQuote();
}

// Checks the quantity and then the rates in table order, stopping at the first that fails. problem
// must not be null and is written only when the result is empty.
std::optional<kio::QuoteSheet> CQuoteDlg::ReadSheet(InputProblem* problem) const {
    CString text;
    GetDlgItem(IDC_QUOTE_QUANTITY)->GetWindowText(text);
    const std::optional<std::int64_t> quantity = ReadQuantity(text.str());
    if (!quantity) {
        *problem = {IDC_QUOTE_QUANTITY, "“数量”须为不小于 1 的整数。"};
        return std::nullopt;
    }
    // Starts from the stored rates so that members without an edit, such as the currency, keep
    // their values; the loop overwrites those that have one.
    kio::Rates rates = m_settings.ForMachine(m_job.machine);
    for (std::size_t i = 0; i < kRateInputs.size(); ++i) {
        const RateInput& input = kRateInputs[i];
        const kio::RateField& field = kio::kRateFields[i];
        const CString typed = GetDlgItem(input.id)->GetWindowTextPrefix(static_cast<int>(kio::kScreenNumberMaxChars));
        const std::optional<double> value = kio::ReadScreenNumber(kio::RateNumberText(field, typed.str()));
        // The empty case is tested first, as *value may not be read without a value.
        if (!value || !field.Takes(*value)) {
            *problem = {input.id, RangeText(input, field)};
            return std::nullopt;
        }
        rates.*field.member = *value;
    }
    kio::QuoteSheet sheet;
    sheet.shopName = m_settings.shopName;
    // Number and date come from m_issued and not from the clock, so the copy, the PDF and the
    // print made from one dialog carry the same number.
    sheet.number = kio::QuoteNumber(m_issued);
    sheet.date = kio::QuoteDate(m_issued);
    CString customer;
    CString part;
    GetDlgItem(IDC_QUOTE_CUSTOMER)->GetWindowText(customer);
    GetDlgItem(IDC_QUOTE_PART)->GetWindowText(part);
    sheet.customer = std::string(kio::StripBlanks(customer.str()));
    sheet.part = std::string(kio::StripBlanks(part.str()));
    sheet.validDays = m_settings.validDays;
    // The day the quote is made counts as its first.
    sheet.validUntil = kio::QuoteDay(m_issued + (m_settings.validDays - 1) * kSecondsPerDay);
    sheet.job = m_job;
    sheet.rates = rates;
    sheet.quote = kio::ComputeQuote(m_job.totalMinutes, *quantity, rates);
    return sheet;
}

std::optional<kio::QuoteSheet> CQuoteDlg::SheetOrComplain() {
    InputProblem problem{};
    std::optional<kio::QuoteSheet> sheet = ReadSheet(&problem);
    if (!sheet) {
        AfxMessageBox(problem.message, MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(problem.id)) {
            edit->SetFocus();
            // Selects the whole text, so that typing replaces the refused value.
            static_cast<CEdit*>(edit)->SetSel(0, -1);
        }
    }
    return sheet;
}

// Runs at every change of an input edit, so a problem goes to the status field and not into a
// message box.
void CQuoteDlg::ShowQuote() {
    InputProblem problem{};
    const std::optional<kio::QuoteSheet> sheet = ReadSheet(&problem);
    if (!sheet) {
        // Old amounts must not stay beside input they were not made from.
        for (const int id : kResultIds)
            GetDlgItem(id)->SetWindowText("");
        GetDlgItem(IDC_QUOTE_STATUS)->SetWindowText(problem.message);
        return;
    }
    const kio::Quote& quote = sheet->quote;
    const std::vector<kio::CostLine> lines = kio::CostLines(quote);
    // CostLines gives four rows; a fifth would be written into IDC_QUOTE_PRICE, the next id in
    // kResultIds.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string text = kio::FormatMoney(lines[i].amount, quote.currency);
        if (!lines[i].detail.empty())
            text += "（" + lines[i].detail + "）";
        GetDlgItem(kResultIds[i])->SetWindowText(text.c_str());
    }
    std::string price = kio::FormatMoney(quote.price, quote.currency);
    if (quote.minimumCharged)
        price += "（最低收费）";
    GetDlgItem(IDC_QUOTE_PRICE)->SetWindowText(price.c_str());
    GetDlgItem(IDC_QUOTE_PRICE_PER_PART)->SetWindowText(kio::FormatMoney(quote.pricePerPart, quote.currency).c_str());
    GetDlgItem(IDC_QUOTE_LEAD_TIME)->SetWindowText(kio::QuoteLeadTimeText(quote).c_str());
    // Also replaces an earlier input problem or a message about an export or a save.
    GetDlgItem(IDC_QUOTE_STATUS)->SetWindowText(m_strRatesNote);
}

void CQuoteDlg::OnCopy() {
    const std::optional<kio::QuoteSheet> sheet = SheetOrComplain();
    if (!sheet)
        return;
    // The same sheet in three forms, so that the program pasted into can take the richest one it
    // understands.
    const bool copied = SetClipboardFormats({
        {"text/plain", kio::QuotePlainText(*sheet)},
        {"text/tab-separated-values", kio::QuoteTabSeparated(*sheet)},
        {"text/html", kio::QuoteHtmlTable(*sheet)},
    });
    if (!copied)
        AfxMessageBox("无法使用剪贴板，报价未复制。", MB_ICONEXCLAMATION);
}

bool CQuoteDlg::WithInternalPage() {
    return static_cast<CButton*>(GetDlgItem(IDC_QUOTE_INTERNAL))->GetCheck() != 0;
}

void CQuoteDlg::OnExportPdf() {
    const std::optional<kio::QuoteSheet> sheet = SheetOrComplain();
    if (!sheet)
        return;
    // Both choices outlive this call, so a reference is enough. It must not be used after
    // LastPdfFolder is assigned below, which may change the text it refers to.
    const std::string& folder = LastPdfFolder().empty() ? m_job.dataFolder : LastPdfFolder();
    std::optional<std::string> path = ChooseSaveFile(
        this, {"导出 PDF", InFolderOrHere(folder, "报价-" + sheet->number + ".pdf"), "PDF 文件 (*.pdf)"});
    if (!path)
        return;
    // Only a name without any extension gets one: "a" becomes "a.pdf", while "a.txt" is kept as
    // typed.
    if (std::filesystem::path(*path).extension().empty())
        *path += ".pdf";
    const PageOutput output = WritePagePdf(kio::QuotePages(*sheet, WithInternalPage()), *path);
    if (output.result == PageOutputResult::Failed) {
        AfxMessageBox(("无法写入 " + *path + "：" + output.reason).c_str(), MB_ICONEXCLAMATION);
        return;
    }
    // Reached only when the export did not fail, so a folder that could not be written to is not
    // remembered.
    LastPdfFolder() = std::filesystem::path(*path).parent_path().string();
    GetDlgItem(IDC_QUOTE_STATUS)->SetWindowText(("报价已导出到 " + *path).c_str());
}

void CQuoteDlg::OnPrint() {
    const std::optional<kio::QuoteSheet> sheet = SheetOrComplain();
    if (!sheet)
        return;
    const PageOutput output = PrintPageWithDialog(kio::QuotePages(*sheet, WithInternalPage()), this);
    if (output.result == PageOutputResult::Failed)
        AfxMessageBox(("无法打印：" + output.reason).c_str(), MB_ICONEXCLAMATION);
}

// The rates as the dialog's fields give them become the file's, for every quote after this
// one; the password guards them as it guards the tables.
void CQuoteDlg::OnSaveRates() {
    // The input is checked before the password is asked for, and the rates saved later are the
    // ones read here.
    const std::optional<kio::QuoteSheet> sheet = SheetOrComplain();
    if (!sheet)
        return;
    CAboutDlg password(m_job.dataFolder, true);
    // Asked before the prompt opens, since no entry could match when no password is set.
    if (password.GetAdminPassword().state != kio::AdminPasswordState::Set) {
        AfxMessageBox(kio::AdminPasswordProblemMessage(password.GetAdminPassword()).c_str(), MB_ICONEXCLAMATION);
        return;
    }
    // Cancelling ends quietly, whereas a wrong password is reported below.
    if (password.DoModal() != IDOK)
        return;
    if (!password.m_bPasswordOK) {
        AfxMessageBox(kio::WrongPasswordMessage().c_str(), MB_ICONEXCLAMATION);
        return;
    }
    const std::string path = RatesPath(m_job.dataFolder);
    const kio::FileSaveOutcome outcome = kio::SaveRatesFile(path, sheet->rates, m_job.machine);
    if (outcome.result != kio::FileSaveResult::Saved) {
        AfxMessageBox(kio::RatesSaveFailedMessage(kio::kRatesFileName, outcome).c_str(), MB_ICONEXCLAMATION);
        return;
    }
    // Reads the file back so that m_settings and the rates note match what is now stored;
    // ReadSheet takes its starting rates from there.
    TakeRates(kio::ReadRatesFile(path));
    GetDlgItem(IDC_QUOTE_STATUS)->SetWindowText((std::string("费率已保存到 ") + kio::kRatesFileName + "。").c_str());
}
