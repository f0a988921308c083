// The quote dialog on a known job and rates file, driven offscreen as a user would: its
// values, typing, the clipboard, the PDF page and the printer's page read back as text.
#include "QuoteDlg.h"
#include "AdminPassword.h"
#include "Clipboard.h"
#include "FileChooser.h"
#include "KioResources.h"
#include "PrintPage.h"
#include "Resource.h"
#include "SaveMessages.h"
#include "WindowDriver.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace kio::testing;
namespace fs = std::filesystem;

// Runs the quote dialog on one fixed job, a rates file in a temporary folder and a fixed issue
// time, so amounts, quote number and dates can be written out in full. SetUp writes the rates,
// RunQuote opens the dialog and plays the script in it, and the results are read from its
// controls, the clipboard, the saved rates or a PDF turned into text by the poppler command-line
// tools. Hooks stand in for the save and print dialogs; they must be set before the script clicks
// the button and are cleared after each test.
constexpr std::time_t kIssued = 1797403812; // 2026-12-16 06:50:12 UTC

// machine_rate.M1 overrides machine_rate for this job's machine.
constexpr const char* kRates = "shop_name = 精工线切割 & 模具\n"
                               "machine_rate = 60\n"
                               "machine_rate.M1 = 90\n"
                               "labour_rate = 30\n"
                               "setup_minutes = 30\n"
                               "wire_feed = 0.1\n"
                               "wire_price = 0.5\n"
                               "margin = 20\n"
                               "hours_per_day = 8\n";

// The data folder is the test's own folder, so the dialog finds the rates file there. The times
// add up to the total: 12 + 6 + 4 + 3 + 20 = 45.
kio::QuoteJob Job(const fs::path& folder) {
    kio::QuoteJob job;
    job.machine = "M1";
    job.wire = "0.18";
    job.material = "钢";
    job.trim = "3";
    job.opening = "open U";
    job.thickness = "40";
    job.tableFile = "M1-0.18-钢.dat";
    job.length = 120;
    job.corners = 4;
    job.holes = 1;
    job.speeds = {10, 20, 30, 40, 50, 0, 0, 0, 0};
    // The first four times equal length / speed, but the fifth does not: 120 / 50 would be 2.4.
    // Expecting 20 on screen proves that the dialog shows the times it is given instead of working
    // them out again.
    job.times = {12, 6, 4, 3, 20, 0, 0, 0, 0};
    job.totalMinutes = 45;
    job.dataFolder = folder.string();
    return job;
}

// Runs a command and returns what it writes to standard output. The result is empty when the pipe
// cannot be opened; the command's exit status is not reported, so a failed tool shows up as
// missing text in the caller's comparison.
std::string Shell(const std::string& command) {
    std::string output;
    // The deleter closes the pipe on each way out, which also waits for the command to end.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    // Appends by count, not as a C string, so a full buffer needs no terminating zero.
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    return output;
}

// The text of a PDF as pdftotext reads it, in reading order.
std::string PdfText(const fs::path& pdf) {
    // The final dash sends the text to standard output, where Shell collects it.
    return Shell("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
}

// Pictures for a person to look at, kept in the build folder.
void KeepPagePicture(const fs::path& pdf, const std::string& name) {
    // At 72 dots per inch one pixel is one PDF point, so an A4 page becomes about 595 x 842
    // pixels. With -singlefile the tool adds .png to the name but no page number.
    Shell("pdftoppm -png -r 72 -singlefile '" + pdf.string() + "' '" + (fs::current_path() / name).string() + "'");
}

// Each test gets its own fixture object and with it a new folder, so rates and passwords written
// by one test are not seen by another.
class QuoteDlgTest : public testing::Test {
protected:
    // The expected quote number and dates are in UTC, so the time zone is fixed before a dialog
    // formats the issue time. Calling tzset makes the C library take up the changed variable.
    static void SetUpTestSuite() {
#ifdef _WIN32
        _putenv_s("TZ", "UTC");
        _tzset();
#else
        setenv("TZ", "UTC", 1);
        tzset();
#endif
        AfxSetResourceTable(&KioResources());
        StartApplication();
    }
    void SetUp() override {
        std::ofstream(m_folder.Path() / kio::kRatesFileName) << kRates;
    }
    // The hooks outlive a test, and the lambdas set here refer to its local variables. Clearing
    // them keeps a later test from calling into variables that are gone.
    void TearDown() override {
        SetSaveFileHook({});
        SetPrintDialogHook({});
    }

    int RunQuote(const std::function<void()>& script) {
        CQuoteDlg dlg(Job(m_folder.Path()));
        // Must come before the dialog is shown, since the quote number and dates derive from it.
        dlg.SetIssueTime(kIssued);
        return RunModal(dlg, script);
    }

    TemporaryFolder m_folder{"kio-quote"};
};

// Worked through for one part: 45 minutes at 90 an hour is 67.50, 30 minutes of setup at 30 an
// hour is 15.00, and 45 minutes at 0.1 m of wire is 4.50 m, at 0.5 a metre 2.25. That makes 84.75,
// and with 20 percent added 101.70. The lead time is 45 + 30 = 75 minutes, 1.25 hours, or 0.16 of
// an 8-hour day.
TEST_F(QuoteDlgTest, ShowsTheJobAndTheQuoteOfTheRatesFile) {
    RunQuote([] {
        EXPECT_EQ(DisplayedText(IDC_QUOTE_SELECTION), "机台 M1，丝径 0.18，材料 钢");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_CUT), "修刀 3，开口 open U，厚度 40");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_TABLE_FILE), "M1-0.18-钢.dat");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_LENGTH), "120");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_SPEED1 + 4), "50");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_TIME1 + 4), "20");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_TOTAL), "45");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_CURRENCY), "金额单位：元");
        // Listed in the order of the control ids, which must be consecutive for the loop. The
        // machine rate is 90, from the line for M1, and the eighth value, the minimum, is 0
        // because the rates file has no such line.
        const std::array<std::string, 9> inputs = {"1", "90", "30", "30", "0.1", "0.5", "20", "0", "8"};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(DisplayedText(IDC_QUOTE_QUANTITY + i), inputs[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(DisplayedText(IDC_QUOTE_MACHINE_COST), "67.50 元（45.00 分钟）");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_SETUP_COST), "15.00 元（30.00 分钟）");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_WIRE_COST), "2.25 元（4.50 米）");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_SUBTOTAL), "84.75 元");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_PRICE), "101.70 元");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_PRICE_PER_PART), "101.70 元");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_LEAD_TIME), "1.25 小时（0.16 个工作日）");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_STATUS), "");
        EXPECT_EQ(FocusedControlId(), IDC_QUOTE_QUANTITY);
        WindowImage(*ActiveDialog()).SavePng("quote-dialog.png");
    });
}

// Each edit is typed over on a fresh dialog; results follow at once, a bad value clears
// them and says what the edit takes.
TEST_F(QuoteDlgTest, TypingUpdatesTheQuote) {
    struct Case {
        int id;
        const char* typed;
        const char* price;
        const char* perPart;
        const char* status;
    };
    // Setup is charged once per order, not per part: 10 parts cost 675 + 15 + 22.50 = 712.50, with
    // margin 855.00, or 85.50 each. For 1000 parts it is 69765 x 1.2 = 83718, and 83.718 each is
    // rounded to 83.72. The minimum replaces a lower price, here 101.70 by 500, and spaces around
    // a number are accepted.
    const Case cases[] = {
        {IDC_QUOTE_QUANTITY, "10", "855.00 元", "85.50 元", ""},
        {IDC_QUOTE_QUANTITY, " 1000 ", "83718.00 元", "83.72 元", ""},
        {IDC_QUOTE_MINIMUM, "500", "500.00 元（最低收费）", "500.00 元", ""},
        {IDC_QUOTE_MARGIN, "0", "84.75 元", "84.75 元", ""},
        {IDC_QUOTE_QUANTITY, "0", "", "", "“数量”须为不小于 1 的整数。"},
        {IDC_QUOTE_QUANTITY, "2.5", "", "", "“数量”须为不小于 1 的整数。"},
        {IDC_QUOTE_MACHINE_RATE, "-1", "", "", "“机床费率”须为不小于 0 的数。"},
        {IDC_QUOTE_HOURS_PER_DAY, "0", "", "", "“每天工作小时”须为大于 0 且不大于 24 的数。"},
    };
    for (const Case& c : cases) {
        RunQuote([&c] {
            TypeText(c.id, c.typed);
            EXPECT_EQ(DisplayedText(IDC_QUOTE_PRICE), c.price) << c.typed;
            EXPECT_EQ(DisplayedText(IDC_QUOTE_PRICE_PER_PART), c.perPart) << c.typed;
            EXPECT_EQ(DisplayedText(IDC_QUOTE_STATUS), c.status) << c.typed;
        });
    }
}

TEST_F(QuoteDlgTest, CopyPutsTheTextAndTheTableOnTheClipboard) {
    RunQuote([] {
        TypeText(IDC_QUOTE_QUANTITY, "10");
        Click(IDC_QUOTE_COPY);
    });
    // Read after the dialog has closed, so the copied text must outlive it. The lead time is 450 +
    // 30 = 480 minutes, 8 hours or one working day.
    EXPECT_EQ(GetClipboardFormat("text/plain"), "报价单 Q20261216-065012\n"
                                                "精工线切割 & 模具\n"
                                                "日期：2026-12-16 06:50\n"
                                                "选择：机台 M1，丝径 0.18，材料 钢\n"
                                                "切割：修刀 3，开口 open U，厚度 40\n"
                                                "数据文件：M1-0.18-钢.dat\n"
                                                "线长：120，转角：4，孔数：1\n"
                                                "第一刀：速度 10，时间 12 分钟\n"
                                                "第二刀：速度 20，时间 6 分钟\n"
                                                "第三刀：速度 30，时间 4 分钟\n"
                                                "第四刀：速度 40，时间 3 分钟\n"
                                                "第五刀：速度 50，时间 20 分钟\n"
                                                "第六刀：速度 0，时间 0 分钟\n"
                                                "第七刀：速度 0，时间 0 分钟\n"
                                                "第八刀：速度 0，时间 0 分钟\n"
                                                "第九刀：速度 0，时间 0 分钟\n"
                                                "工时：45 分钟/件\n"
                                                "数量：10 件\n"
                                                "机床费：450.00 分钟，675.00 元\n"
                                                "准备费：30.00 分钟，15.00 元\n"
                                                "钼丝费：45.00 米，22.50 元\n"
                                                "小计：712.50 元\n"
                                                "报价：855.00 元\n"
                                                "单价：85.50 元\n"
                                                "交期：8.00 小时（1.00 个工作日）\n");
    const std::optional<std::string> table = GetClipboardFormat("text/tab-separated-values");
    ASSERT_TRUE(table);
    std::istringstream lines(*table);
    std::vector<std::string> rows;
    // getline yields no extra row for a line end at the close of the text, so the count is that of
    // the real rows.
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 34U);
    EXPECT_EQ(rows[0], "报价单\tQ20261216-065012");
    EXPECT_EQ(rows[13], "刀次\t速度\t时间（分钟）");
    EXPECT_EQ(rows[14], "第一刀\t10\t12");
    EXPECT_EQ(rows[26], "机床费\t450.00\t分钟\t675.00\t元");
    // The empty cells for quantity and unit keep the price in the same column as the amounts of
    // the cost rows.
    EXPECT_EQ(rows[30], "报价\t\t\t855.00\t元");
    EXPECT_EQ(rows[33], "交期（工作日）\t1.00");
    const std::optional<std::string> html = GetClipboardFormat("text/html");
    ASSERT_TRUE(html);
    // The shop name contains an ampersand, which has to be escaped in HTML but stands as it is in
    // the plain text.
    EXPECT_NE(html->find("<tr><td>报价单位</td><td>精工线切割 &amp; 模具</td></tr>"), std::string::npos);
}

// The page for the customer says who quotes what to whom, rounded and with units, and nothing
// of the shop's own figures; those come on a second page only when asked for.
TEST_F(QuoteDlgTest, ExportWritesTheCustomerPageAndTheInternalOneOnRequest) {
    std::vector<SaveFileRequest> asked;
    // Given without an extension: the dialog is expected to add .pdf itself, while the second path
    // already has it and must stay unchanged.
    const fs::path first = m_folder.Path() / "out" / "报价";
    const fs::path second = m_folder.Path() / "out" / "both.pdf";
    fs::create_directory(first.parent_path());
    SetSaveFileHook([&](const SaveFileRequest& request) {
        asked.push_back(request);
        // The request is recorded before the size is tested, so the first call sees 1 and gets the
        // first path.
        return std::optional<std::string>((asked.size() == 1 ? first : second).string());
    });
    RunQuote([&first] {
        TypeText(IDC_QUOTE_QUANTITY, "10");
        TypeText(IDC_QUOTE_CUSTOMER, "华东模具厂");
        TypeText(IDC_QUOTE_PART, "凸模-7.dxf");
        Click(IDC_QUOTE_PDF);
        EXPECT_EQ(DisplayedText(IDC_QUOTE_STATUS), "报价已导出到 " + first.string() + ".pdf");
        Click(IDC_QUOTE_INTERNAL);
        Click(IDC_QUOTE_PDF);
    });
    ASSERT_EQ(asked.size(), 2U);
    // The chooser starts in the data folder, then in the folder last used.
    EXPECT_EQ(asked[0].suggestedName, (m_folder.Path() / "报价-Q20261216-065012.pdf").string());
    EXPECT_EQ(asked[1].suggestedName, (first.parent_path() / "报价-Q20261216-065012.pdf").string());

    const fs::path pdf = first.string() + ".pdf";
    ASSERT_TRUE(fs::exists(pdf));
    KeepPagePicture(pdf, "quote-page");
    // pdfinfo pads its values with spaces; tr squeezes each run into one so the text can be
    // compared exactly.
    EXPECT_EQ(Shell("pdfinfo '" + pdf.string() + "' | grep -E '^(Pages|Page size|Title):' | tr -s ' '"),
              "Title: 报价单 Q20261216-065012\nPages: 1\nPage size: 595 x 842 pts (A4)\n");
    const std::string text = PdfText(pdf);
    // The validity counts the issue day as the first: 16 days from 16 December and 14 in January
    // make 30. The opening appears in the customer's wording, U 形开口, so the form's own term open U
    // is among the texts that must be absent.
    for (const char* expected :
         {"精工线切割 & 模具", "编号：Q20261216-065012", "日期：2026-12-16 06:50", "客户：华东模具厂",
          "有效期：30 天（至 2027-01-14）", "凸模-7.dxf", "钢", "40 毫米", "U 形开口", "120.0 毫米", "45.0 分钟/件",
          "10 件", "85.50 元", "855.00 元", "约 1.0 个工作日（8.0 小时）", "金额单位：元"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
    for (const char* internal :
         {"M1-0.18-钢.dat", "数据文件", "第一刀", "速度", "机床费", "钼丝费", "小计", "利润", "open U", "M1", "712.50"})
        EXPECT_EQ(text.find(internal), std::string::npos) << internal << " in:\n" << text;

    ASSERT_TRUE(fs::exists(second));
    EXPECT_EQ(Shell("pdfinfo '" + second.string() + "' | grep -E '^Pages:' | tr -s ' '"), "Pages: 2\n");
    // The first page alone must read exactly like the earlier export: asking for the internal page
    // adds a page and leaves the customer's unchanged.
    EXPECT_EQ(Shell("pdftotext -enc UTF-8 -l 1 '" + second.string() + "' -"), text);
    const std::string internalPage = Shell("pdftotext -enc UTF-8 -f 2 '" + second.string() + "' -");
    KeepPagePicture(second, "quote-internal-page");
    for (const char* expected : {"内部页（不发给客户）", "客户：华东模具厂", "数据文件：M1-0.18-钢.dat", "第九刀",
                                 "工时（每件）", "675.00 元", "712.50 元", "报价（10 件）", "利润率：20%"})
        EXPECT_NE(internalPage.find(expected), std::string::npos) << expected << " not in:\n" << internalPage;
}

TEST_F(QuoteDlgTest, ExportIntoAMissingFolderSaysWhy) {
    const fs::path chosen = m_folder.Path() / "missing" / "quote.pdf";
    SetSaveFileHook([&](const SaveFileRequest&) { return std::optional<std::string>(chosen.string()); });
    MessageBoxRecorder boxes;
    RunQuote([] { Click(IDC_QUOTE_PDF); });
    ASSERT_EQ(boxes.Messages().size(), 1U);
    // Searching from position 0 makes this a test for the beginning of the text. The reason after
    // the colon comes from the system and is left open.
    EXPECT_EQ(boxes.Messages()[0].text.rfind("无法写入 " + chosen.string() + "：", 0), 0U) << boxes.Messages()[0].text;
    // A failed export must not create the missing folder either.
    EXPECT_FALSE(fs::exists(chosen.parent_path()));
}

TEST_F(QuoteDlgTest, PrintSendsTheSamePageToThePrinter) {
    const fs::path printed = m_folder.Path() / "printer.pdf";
    std::vector<std::string> jobs;
    SetPrintDialogHook([&](const std::string& name) {
        jobs.push_back(name);
        // An empty result stands for a cancelled dialog. The second call returns a path, and the
        // page is printed into that file.
        return jobs.size() == 1 ? std::optional<std::string>() : std::optional<std::string>(printed.string());
    });
    RunQuote([] {
        Click(IDC_QUOTE_PRINT); // cancelled in the print dialog
        Click(IDC_QUOTE_PRINT);
    });
    EXPECT_EQ(jobs, (std::vector<std::string>{"报价单 Q20261216-065012", "报价单 Q20261216-065012"}));
    const std::string text = PdfText(printed);
    EXPECT_NE(text.find("101.70 元"), std::string::npos) << text;
    // The subtotal belongs to the shop's internal figures, so its absence shows that the customer
    // page was printed.
    EXPECT_EQ(text.find("小计"), std::string::npos) << text;
    EXPECT_NE(text.find("精工线切割 & 模具"), std::string::npos) << text;
}

// A button with an edit that cannot be read says so, puts the focus there, and does nothing.
TEST_F(QuoteDlgTest, ButtonsRefuseAnUnreadableRate) {
    // Known text on the clipboard makes it visible that the refused copy left the clipboard alone.
    SetClipboardFormats({{"text/plain", "before"}});
    MessageBoxRecorder boxes;
    RunQuote([] {
        TypeText(IDC_QUOTE_WIRE_PRICE, "abc");
        Click(IDC_QUOTE_COPY);
        EXPECT_EQ(FocusedControlId(), IDC_QUOTE_WIRE_PRICE);
    });
    ASSERT_EQ(boxes.Messages().size(), 1U);
    EXPECT_EQ(boxes.Messages()[0].text, "“钼丝单价”须为不小于 0 的数。");
    EXPECT_EQ(GetClipboardFormat("text/plain"), "before");
}

TEST_F(QuoteDlgTest, SaysWhatWasWrongWithTheRatesFile) {
    struct Case {
        const char* name;
        const char* contents; // null: no file
        const char* status;   // null: the line's error
        const char* machineRate;
        const char* price;
    };
    const std::string file = (m_folder.Path() / kio::kRatesFileName).string();
    const Case cases[] = {
        {"missing", nullptr, "数据文件夹中没有 kio-rates.ini，费率均从默认值开始。", "0", "0.00 元"},
        {"percent", "machine_rate = 40\nmargin = 20%\n", "", "40", "36.00 元"},
    };
    for (const Case& c : cases) {
        // SetUp has already written a rates file, so it is removed first; the case with null
        // contents then really runs without one.
        fs::remove(file);
        if (c.contents)
            std::ofstream(file) << c.contents;
        MessageBoxRecorder boxes;
        RunQuote([&c] {
            EXPECT_EQ(DisplayedText(IDC_QUOTE_STATUS), c.status) << c.name;
            EXPECT_EQ(DisplayedText(IDC_QUOTE_MACHINE_RATE), c.machineRate) << c.name;
            EXPECT_EQ(DisplayedText(IDC_QUOTE_PRICE), c.price) << c.name;
        });
        EXPECT_TRUE(boxes.Messages().empty()) << c.name;
    }
}

// A rate line that cannot be read is said when the dialog opens, and its rate is not guessed:
// nothing is priced until it is typed.
TEST_F(QuoteDlgTest, BadRatesLineIsSaidAndPricesNothingUntilTyped) {
    // Replaces the file from SetUp. The unreadable margin is on the second line, the number the
    // message quotes.
    std::ofstream(m_folder.Path() / kio::kRatesFileName) << "machine_rate = 40\nmargin = lots\n";
    // Created before the dialog, because the message comes up while it opens.
    MessageBoxRecorder boxes;
    RunQuote([] {
        EXPECT_EQ(DisplayedText(IDC_QUOTE_MACHINE_RATE), "40");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_MARGIN), "");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_PRICE), "");
        TypeText(IDC_QUOTE_MARGIN, "0");
        // With the margin typed as 0 the price is the bare machine cost: 45 minutes at 40 an hour.
        EXPECT_EQ(DisplayedText(IDC_QUOTE_PRICE), "30.00 元");
    });
    ASSERT_EQ(boxes.Messages().size(), 1U);
    EXPECT_EQ(boxes.Messages()[0].text,
              "kio-rates.ini 中有不能使用的行，其中的费率不会被猜测：\n第 2 行（margin）：“lots”不是数字"
              "\n\n请改正该文件，或在报价对话框中填写这些费率。");
}

// 保存费率 writes the fields' rates into kio-rates.ini behind the administrator password,
// keeping the file's other lines; the next quote starts from them.
TEST_F(QuoteDlgTest, SaveRatesWritesTheFileBehindThePassword) {
    const fs::path file = m_folder.Path() / kio::kRatesFileName;
    // Stores the hash, not the password itself, in the file the dialog looks up in the data
    // folder. A result of 0 means it was written.
    ASSERT_EQ(kio::WriteAdminPasswordSetting((m_folder.Path() / kio::kAdminPasswordFileName).string(),
                                             kio::HashAdminPassword("456").value()),
              0);
    // Has to be called before the click that asks for the password: that click does not return
    // until the password dialog has been answered.
    const auto answer = [](const char* password) {
        OnNextDialog([password](CDialog&) {
            TypeText(IDC_PASSWORD, password);
            Click(IDOK);
        });
    };
    MessageBoxRecorder boxes;
    RunQuote([&answer] {
        TypeText(IDC_QUOTE_MACHINE_RATE, "95");
        TypeText(IDC_QUOTE_MINIMUM, "200");
        answer("wrong");
        Click(IDC_QUOTE_SAVE_RATES);
        answer("456");
        Click(IDC_QUOTE_SAVE_RATES);
        EXPECT_EQ(DisplayedText(IDC_QUOTE_STATUS), "费率已保存到 kio-rates.ini。");
    });
    // One message for two attempts: the wrong password was refused, and the right one saved
    // without a box.
    ASSERT_EQ(boxes.Messages().size(), 1U);
    EXPECT_EQ(boxes.Messages()[0].text, kio::WrongPasswordMessage());
    std::stringstream saved;
    saved << std::ifstream(file).rdbuf();
    // The machine's own rate took the change; the shared one and the shop name stay.
    EXPECT_EQ(saved.str(), "shop_name = 精工线切割 & 模具\n"
                           "machine_rate = 60\n"
                           "machine_rate.M1 = 95\n"
                           "labour_rate = 30\n"
                           "setup_minutes = 30\n"
                           "wire_feed = 0.1\n"
                           "wire_price = 0.5\n"
                           "margin = 20\n"
                           "hours_per_day = 8\n"
                           "minimum = 200\n");
    // A new dialog on the same folder shows that the saved file is read back, including the
    // minimum, which was added as a new line.
    RunQuote([] {
        EXPECT_EQ(DisplayedText(IDC_QUOTE_MACHINE_RATE), "95");
        EXPECT_EQ(DisplayedText(IDC_QUOTE_MINIMUM), "200");
    });
}

TEST_F(QuoteDlgTest, SaveRatesWithoutAPasswordSettingSavesNothing) {
    const fs::path file = m_folder.Path() / kio::kRatesFileName;
    MessageBoxRecorder boxes;
    RunQuote([] {
        TypeText(IDC_QUOTE_MACHINE_RATE, "95");
        Click(IDC_QUOTE_SAVE_RATES);
    });
    ASSERT_EQ(boxes.Messages().size(), 1U);
    // This test writes no password file, so the message is the one for an empty setting. No answer
    // to a password dialog is prepared, because none is expected to open.
    EXPECT_EQ(boxes.Messages()[0].text, kio::AdminPasswordProblemMessage({}));
    std::stringstream saved;
    saved << std::ifstream(file).rdbuf();
    // The file must match the text from SetUp to the last character, although the edit held 95.
    EXPECT_EQ(saved.str(), kRates);
}

} // namespace
