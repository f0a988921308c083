/*
 * Turns a finished QuoteSheet into words: plain text, table rows as tab-separated text or HTML,
 * and A4 page layouts. The amounts arrive already worked out and are only formatted here.
 * QuoteTableRows feeds both table forms, while CostLines feeds the plain text and the internal
 * page. The pages are built through PageWriter, whose only state besides the page is a position
 * moving down, so the order of the Write calls is the order on the paper.
 */
#include "QuoteSheet.h"

#include "NumberText.h"
#include "OpeningName.h"

#include <array>

namespace kio {
namespace {

// Indexed by pass together with job.speeds and job.times. The array takes its length from
// kPassCount, so a larger count needs more names here: the missing ones would be null pointers,
// which cannot be made into strings.
constexpr std::array<const char*, kPassCount> kPassNames = {"第一刀", "第二刀", "第三刀", "第四刀", "第五刀",
                                                            "第六刀", "第七刀", "第八刀", "第九刀"};
// The decimals of the amounts, minutes, metres, hours and days that go through Fixed.
constexpr int kDecimals = 2;

std::string Screen(double value) {
    return FormatScreenNumber(value);
}

std::string Fixed(double value) {
    return FormatFixed(value, kDecimals);
}

// Times and lengths on the customer's page: to a tenth, as a person reads them.
std::string Tenths(double value) {
    // For example, 12.34 minutes is shown as 12.3.
    return FormatFixed(value, 1);
}

// The opening as a customer reads it; a name the program does not know is shown as it is.
std::string OpeningWords(const std::string& opening) {
    // A name that does not parse becomes -1, which no case takes, so it reaches the default.
    switch (ParseOpeningName(opening).value_or(-1)) {
    case 0:
        return "封闭轮廓";
    case 1:
        return "U 形开口";
    case 2:
        return "全开口";
    default:
        return opening;
    }
}

// Formats a time in the computer's own time zone. strftime gives length 0 when the result does not
// fit the 64 characters, which would make the text empty; the longest format used here needs 16.
std::string LocalTime(std::time_t when, const char* format) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when); // the C runtime's thread-safe form, arguments swapped
#else
    localtime_r(&when, &local);
#endif
    std::array<char, 64> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), format, &local);
    return {text.data(), length};
}

// The mark tells the reader that the minimum charge set the price, which then does not follow from
// the cost lines.
std::string PriceText(const QuoteSheet& sheet) {
    std::string text = FormatMoney(sheet.quote.price, sheet.quote.currency);
    if (sheet.quote.minimumCharged)
        text += "（最低收费）";
    return text;
}

// A table cell keeps to one cell: tabs and line ends become blanks.
std::string Cell(std::string text) {
    // Each such character is replaced by one blank, so "a\tb" becomes "a b" and a "\r\n" becomes
    // two blanks.
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// Works in one pass over the source, so the ampersands it writes are not escaped again: "a<b"
// gives "a&lt;b". The bytes of Chinese characters in UTF-8 match none of the cases and pass
// through unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Lays the page out from the top down, one line at a time.
class PageWriter {
public:
    // The margin in mm, kept on both sides: of A4's 210 mm, 170 are left for kWidth.
    static constexpr double kLeft = 20;
    static constexpr double kWidth = kA4WidthMm - 2 * kLeft;

    // Keeps a reference, so the page must outlive the writer.
    explicit PageWriter(PageLayout& page) : m_page(page) {}

    // Places text at the current height without moving down, so several calls make up one row and
    // Down ends it. x counts from the left margin, not from the paper's edge.
    void Text(double x, double width, const std::string& text, PageAlign align = PageAlign::Left, double points = 10,
              bool bold = false) {
        m_page.texts.push_back({kLeft + x, m_y, width, points, bold, align, text});
    }
    void Rule() { m_page.rules.push_back({kLeft, m_y, kLeft + kWidth, m_y}); }
    void Down(double mm) { m_y += mm; }
    // Takes 11 mm in all: 4 to part it from what stands above and 7 for its own line.
    void Heading(const std::string& text) {
        Down(4);
        Text(0, kWidth, text, PageAlign::Left, 12, true);
        Down(7);
    }

private:
    PageLayout& m_page;
    // The first line's distance from the top edge in mm; Down only adds to it.
    double m_y = 20;
};

void WriteJob(PageWriter& w, const QuoteJob& job) {
    // Three columns of about 56.7 mm, starting at 0, 56.7 and 113.3 mm from the margin.
    constexpr double kThird = PageWriter::kWidth / 3;
    constexpr double kStep = 6;
    const std::array<std::array<std::string, 3>, 3> rows = {{
        {"机台：" + job.machine, "丝径：" + job.wire, "材料：" + job.material},
        {"修刀：" + job.trim, "开口：" + job.opening, "厚度：" + job.thickness},
        {"线长：" + Screen(job.length), "转角：" + Screen(job.corners), "孔数：" + Screen(job.holes)},
    }};
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            w.Text(kThird * static_cast<double>(i), kThird, row[i]);
        w.Down(kStep);
    }
    w.Text(0, PageWriter::kWidth, "数据文件：" + job.tableFile);
    w.Down(kStep);
}

void WritePasses(PageWriter& w, const QuoteJob& job) {
    // Offsets from the left margin in mm. Both number columns are right-aligned and 40 wide, so
    // the speeds end at 70 and the times at 115.
    constexpr double kSpeedX = 30;
    constexpr double kTimeX = 75;
    constexpr double kColumn = 40;
    constexpr double kStep = 5.5;
    w.Text(0, kSpeedX, "刀次");
    w.Text(kSpeedX, kColumn, "速度", PageAlign::Right);
    w.Text(kTimeX, kColumn, "时间（分钟）", PageAlign::Right);
    w.Down(kStep);
    w.Rule();
    w.Down(1);
    for (std::size_t pass = 0; pass < kPassNames.size(); ++pass) {
        w.Text(0, kSpeedX, kPassNames[pass]);
        w.Text(kSpeedX, kColumn, Screen(job.speeds[pass]), PageAlign::Right);
        w.Text(kTimeX, kColumn, Screen(job.times[pass]), PageAlign::Right);
        w.Down(kStep);
    }
    w.Rule();
    w.Down(1);
    w.Text(0, kTimeX, "工时（每件）", PageAlign::Left, 10, true);
    // Uses the time column's place and alignment, so the total stands under the times it belongs
    // to.
    w.Text(kTimeX, kColumn, Screen(job.totalMinutes), PageAlign::Right, 10, true);
    w.Down(kStep);
}

void WriteCosts(PageWriter& w, const QuoteSheet& sheet) {
    // The label has 45 mm, the detail the 55 up to kAmountX, and the amount the remaining 70,
    // right-aligned to the margin.
    constexpr double kDetailX = 45;
    constexpr double kAmountX = 100;
    constexpr double kAmountWidth = PageWriter::kWidth - kAmountX;
    constexpr double kStep = 6.5;
    const Quote& quote = sheet.quote;
    w.Text(0, kDetailX, "数量");
    w.Text(kDetailX, kAmountX - kDetailX, std::to_string(quote.quantity) + " 件");
    w.Down(kStep);
    for (const CostLine& line : CostLines(quote)) {
        // An empty detail marks a sum, which gets a rule above it. In CostLines that is only the
        // subtotal; another line without a detail would get a rule too.
        if (line.detail.empty()) {
            w.Rule();
            w.Down(1);
        }
        w.Text(0, kDetailX, line.label);
        w.Text(kDetailX, kAmountX - kDetailX, line.detail);
        w.Text(kAmountX, kAmountWidth, FormatMoney(line.amount, quote.currency), PageAlign::Right);
        w.Down(kStep);
    }
    w.Down(2);
    w.Text(0, kAmountX, "报价（" + std::to_string(quote.quantity) + " 件）", PageAlign::Left, 14, true);
    w.Text(kAmountX, kAmountWidth, PriceText(sheet), PageAlign::Right, 14, true);
    // A larger step than kStep, because the row above is set in 14 points.
    w.Down(9);
    w.Text(0, kAmountX, "单价");
    w.Text(kAmountX, kAmountWidth, FormatMoney(quote.pricePerPart, quote.currency), PageAlign::Right);
    w.Down(kStep);
    w.Text(0, kAmountX, "交期");
    w.Text(kAmountX, kAmountWidth, QuoteLeadTimeText(quote), PageAlign::Right);
    w.Down(kStep);
}

// The shop, the page's name, the quote's number and date.
void WriteTitle(PageWriter& w, const QuoteSheet& sheet, const std::string& name) {
    // The left half is aligned left and the right half right, so two texts share a row, each with
    // 85 mm.
    constexpr double kHalf = PageWriter::kWidth / 2;
    w.Text(0, kHalf, sheet.shopName, PageAlign::Left, 16, true);
    w.Text(kHalf, kHalf, name, PageAlign::Right, 16, true);
    w.Down(11);
    w.Text(0, kHalf, "编号：" + sheet.number);
    w.Text(kHalf, kHalf, "日期：" + sheet.date, PageAlign::Right);
    w.Down(7);
}

void WriteCustomerHeader(PageWriter& w, const QuoteSheet& sheet) {
    constexpr double kHalf = PageWriter::kWidth / 2;
    WriteTitle(w, sheet, "报价单");
    // Only the text is left out without a customer; the row itself stays, as the validity stands
    // in its right half.
    if (!sheet.customer.empty())
        w.Text(0, kHalf, "客户：" + sheet.customer);
    w.Text(kHalf, kHalf, "有效期：" + std::to_string(sheet.validDays) + " 天（至 " + sheet.validUntil + "）",
           PageAlign::Right);
    w.Down(7);
    w.Rule();
}

// Label and value pairs in two columns, one row at a time.
void WritePairs(PageWriter& w, const std::vector<std::pair<std::string, std::string>>& pairs) {
    constexpr double kLabel = 30;
    constexpr double kValue = PageWriter::kWidth - kLabel;
    constexpr double kStep = 6.5;
    for (const auto& [label, value] : pairs) {
        w.Text(0, kLabel, label);
        w.Text(kLabel, kValue, value);
        w.Down(kStep);
    }
}

} // namespace

// Half past two and seven seconds in the afternoon of 5 March 2024 gives Q20240305-143007. It
// holds no colon or slash, so the dialog can use it in a file name.
std::string QuoteNumber(std::time_t when) {
    return "Q" + LocalTime(when, "%Y%m%d-%H%M%S");
}

std::string QuoteDate(std::time_t when) {
    return LocalTime(when, "%Y-%m-%d %H:%M");
}

// The day without the time, as used for the last day of validity.
std::string QuoteDay(std::time_t when) {
    return LocalTime(when, "%Y-%m-%d");
}

std::string QuoteSelectionText(const QuoteJob& job) {
    return "机台 " + job.machine + "，丝径 " + job.wire + "，材料 " + job.material;
}

std::string QuoteCutText(const QuoteJob& job) {
    return "修刀 " + job.trim + "，开口 " + job.opening + "，厚度 " + job.thickness;
}

std::string QuoteLeadTimeText(const Quote& quote) {
    return Fixed(quote.leadTimeHours) + " 小时（" + Fixed(quote.leadTimeDays) + " 个工作日）";
}

// The order is relied upon: the dialog writes these rows into its result fields by index. The
// amounts stay numbers, so that each caller adds the currency in its own way, and the subtotal's
// empty detail tells callers that it is a sum.
std::vector<CostLine> CostLines(const Quote& quote) {
    return {
        {"机床费", Fixed(quote.machineMinutes) + " 分钟", quote.machineCost},
        {"准备费", Fixed(quote.setupMinutes) + " 分钟", quote.setupCost},
        {"钼丝费", Fixed(quote.wireMetres) + " 米", quote.wireCost},
        {"小计", "", quote.subtotal},
    };
}

std::string QuotePlainText(const QuoteSheet& sheet) {
    const QuoteJob& job = sheet.job;
    const Quote& quote = sheet.quote;
    std::string text = "报价单 " + sheet.number + '\n';
    // Left out when empty, so that no blank line follows the number.
    if (!sheet.shopName.empty())
        text += sheet.shopName + '\n';
    text += "日期：" + sheet.date + '\n';
    text += "选择：" + QuoteSelectionText(job) + '\n';
    text += "切割：" + QuoteCutText(job) + '\n';
    text += "数据文件：" + job.tableFile + '\n';
    text += "线长：" + Screen(job.length) + "，转角：" + Screen(job.corners) + "，孔数：" + Screen(job.holes) + '\n';
    for (std::size_t pass = 0; pass < kPassNames.size(); ++pass) {
        text += std::string(kPassNames[pass]) + "：速度 " + Screen(job.speeds[pass]) + "，时间 " +
                Screen(job.times[pass]) + " 分钟\n";
    }
    text += "工时：" + Screen(job.totalMinutes) + " 分钟/件\n";
    text += "数量：" + std::to_string(quote.quantity) + " 件\n";
    for (const CostLine& line : CostLines(quote)) {
        text += line.label + "：";
        // Without a detail the amount follows the label directly, so the subtotal has no stray
        // comma.
        if (!line.detail.empty())
            text += line.detail + "，";
        text += FormatMoney(line.amount, quote.currency) + '\n';
    }
    text += "报价：" + PriceText(sheet) + '\n';
    text += "单价：" + FormatMoney(quote.pricePerPart, quote.currency) + '\n';
    text += "交期：" + QuoteLeadTimeText(quote) + '\n';
    return text;
}

// Rows have two, three or five cells and are not padded, so readers must go by each row's own
// size. Units and currency have cells of their own wherever a row has five.
std::vector<std::vector<std::string>> QuoteTableRows(const QuoteSheet& sheet) {
    const QuoteJob& job = sheet.job;
    const Quote& quote = sheet.quote;
    std::vector<std::vector<std::string>> rows = {
        {"报价单", sheet.number},     {"报价单位", sheet.shopName},
        {"日期", sheet.date},         {"机台", job.machine},
        {"丝径", job.wire},           {"材料", job.material},
        {"修刀", job.trim},           {"开口", job.opening},
        {"厚度", job.thickness},      {"数据文件", job.tableFile},
        {"线长", Screen(job.length)}, {"转角", Screen(job.corners)},
        {"孔数", Screen(job.holes)},  {"刀次", "速度", "时间（分钟）"},
    };
    for (std::size_t pass = 0; pass < kPassNames.size(); ++pass)
        rows.push_back({kPassNames[pass], Screen(job.speeds[pass]), Screen(job.times[pass])});
    rows.push_back({"工时（分钟/件）", Screen(job.totalMinutes)});
    rows.push_back({"数量", std::to_string(quote.quantity)});
    rows.push_back({"项目", "用量", "单位", "金额", "币种"});
    // Written out instead of taken from CostLines, because there the quantity and its unit are one
    // text. A cost line added or renamed in one place has to be changed in the other as well.
    rows.push_back({"机床费", Fixed(quote.machineMinutes), "分钟", Fixed(quote.machineCost), quote.currency});
    rows.push_back({"准备费", Fixed(quote.setupMinutes), "分钟", Fixed(quote.setupCost), quote.currency});
    rows.push_back({"钼丝费", Fixed(quote.wireMetres), "米", Fixed(quote.wireCost), quote.currency});
    rows.push_back({"小计", "", "", Fixed(quote.subtotal), quote.currency});
    // The minimum mark goes into the label, so that the price cell holds only a number.
    rows.push_back({quote.minimumCharged ? "报价（最低收费）" : "报价", "", "", Fixed(quote.price), quote.currency});
    rows.push_back({"单价", "", "", Fixed(quote.pricePerPart), quote.currency});
    rows.push_back({"交期（小时）", Fixed(quote.leadTimeHours)});
    rows.push_back({"交期（工作日）", Fixed(quote.leadTimeDays)});
    return rows;
}

std::string QuoteTabSeparated(const QuoteSheet& sheet) {
    std::string text;
    for (const auto& row : QuoteTableRows(sheet)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The tab goes before each cell except the first, so a row does not end in one.
            if (i > 0)
                text += '\t';
            // A tab or line end inside a name would otherwise shift the columns or split the row.
            text += Cell(row[i]);
        }
        text += '\n';
    }
    return text;
}

std::string QuoteHtmlTable(const QuoteSheet& sheet) {
    // Names the encoding, without which a program taking the fragment could misread the Chinese
    // text.
    std::string html = "<meta charset=\"utf-8\"><table>\n";
    for (const auto& row : QuoteTableRows(sheet)) {
        html += "<tr>";
        for (const std::string& cell : row)
            html += "<td>" + Escaped(cell) + "</td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

// Shows the customer the work, the price and the lead time. The machine, the wire, the cost lines
// and the margin are left to the internal page.
PageLayout QuoteCustomerPage(const QuoteSheet& sheet) {
    const QuoteJob& job = sheet.job;
    const Quote& quote = sheet.quote;
    PageLayout page;
    page.title = "报价单 " + sheet.number;
    PageWriter w(page);
    WriteCustomerHeader(w, sheet);
    w.Heading("工件");
    std::vector<std::pair<std::string, std::string>> part;
    // The row is left out, not left blank, when no part name was typed.
    if (!sheet.part.empty())
        part.emplace_back("零件", sheet.part);
    part.emplace_back("材料", job.material);
    part.emplace_back("厚度", job.thickness + " 毫米");
    part.emplace_back("轮廓", OpeningWords(job.opening));
    part.emplace_back("修刀", job.trim + " 次");
    // Rounded to a tenth here, while the internal page gives the same length through Screen.
    part.emplace_back("切割长度", Tenths(job.length) + " 毫米");
    part.emplace_back("转角", Screen(job.corners));
    part.emplace_back("穿丝孔", Screen(job.holes));
    part.emplace_back("加工时间", Tenths(job.totalMinutes) + " 分钟/件");
    WritePairs(w, part);
    w.Heading("报价");
    std::string total = FormatMoney(quote.price, quote.currency);
    if (quote.minimumCharged)
        total += "（最低收费）";
    WritePairs(
        w, {
               {"数量", std::to_string(quote.quantity) + " 件"},
               {"单价", FormatMoney(quote.pricePerPart, quote.currency)},
               {"总价", total},
               {"交期", "约 " + Tenths(quote.leadTimeDays) + " 个工作日（" + Tenths(quote.leadTimeHours) + " 小时）"},
           });
    w.Down(2);
    // The page states it either way, so an amount without a currency is not taken for an
    // oversight.
    w.Text(0, PageWriter::kWidth,
           quote.currency.empty() ? std::string("金额不含币种。") : "金额单位：" + quote.currency + "。");
    return page;
}

PageLayout QuoteInternalPage(const QuoteSheet& sheet) {
    PageLayout page;
    page.title = "报价单 " + sheet.number + " 内部页";
    PageWriter w(page);
    constexpr double kHalf = PageWriter::kWidth / 2;
    WriteTitle(w, sheet, "内部页（不发给客户）");
    // The row takes up space only when the customer or the part is known. If just one is, the
    // other half gets an empty text and the known one keeps its side.
    if (!sheet.customer.empty() || !sheet.part.empty()) {
        w.Text(0, kHalf, sheet.customer.empty() ? std::string() : "客户：" + sheet.customer);
        w.Text(kHalf, kHalf, sheet.part.empty() ? std::string() : "零件：" + sheet.part, PageAlign::Right);
        w.Down(7);
    }
    w.Rule();
    w.Heading("工件");
    WriteJob(w, sheet.job);
    w.Heading("各刀速度与时间");
    WritePasses(w, sheet.job);
    w.Heading("费用");
    WriteCosts(w, sheet);
    // WriteCosts ends by moving down, so this line starts on a free row.
    w.Text(0, PageWriter::kWidth, "利润率：" + Screen(sheet.rates.margin) + "%");
    return page;
}

PageDocument QuotePages(const QuoteSheet& sheet, bool withInternalPage) {
    // The customer's page comes first, and the shop's own follows only on request, so leaving the
    // flag false keeps the costs and margin out of the document.
    PageDocument pages{QuoteCustomerPage(sheet)};
    if (withInternalPage)
        pages.push_back(QuoteInternalPage(sheet));
    return pages;
}

} // namespace kio
