#pragma once
// What a quote says, apart from any window: the job the form computed, the lot's price from
// the cost model, and the texts made of them for the quote dialog, the clipboard and the
// printed page.

#include "MachiningTime.h"
#include "PrintPage.h"
#include "Quote.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace kio {

// The form's current selection and job, as the form shows them.
struct QuoteJob {
    std::string machine;
    std::string wire;
    std::string material;
    std::string trim;
    std::string opening;
    std::string thickness;
    std::string tableFile;
    double length = 0;
    double corners = 0;
    double holes = 0;
    PassSpeeds speeds{};
    std::array<double, kPassCount> times{};
    double totalMinutes = 0; // one part, in minutes whatever the form shows
    std::string dataFolder;  // where kio-rates.ini is read from
    std::string part;        // the drawing the length was read from, its file name; empty when typed
};

struct QuoteSheet {
    std::string shopName;
    std::string number; // QuoteNumber of the time the quote was made
    std::string date;   // QuoteDate of that time
    std::string customer;
    std::string part;       // as the user left it: the drawing's name to start with
    int validDays = 0;      // how long the quote holds
    std::string validUntil; // QuoteDay of the last day it holds
    QuoteJob job;
    Rates rates;
    Quote quote;
};

// "Q20261216-065012", "2026-12-16 06:50" and "2026-12-16", in local time.
std::string QuoteNumber(std::time_t when);
std::string QuoteDate(std::time_t when);
std::string QuoteDay(std::time_t when);

// The lines the dialog shows: "机台 M1，丝径 0.18，材料 钢" and "修刀 3，开口 open U，厚度 40".
std::string QuoteSelectionText(const QuoteJob& job);
std::string QuoteCutText(const QuoteJob& job);
// "6.37 小时（0.80 个工作日）"
std::string QuoteLeadTimeText(const Quote& quote);

// One cost line: what it is, how much of it ("352.00 分钟"), its amount.
struct CostLine {
    std::string label;
    std::string detail;
    double amount = 0;
};
std::vector<CostLine> CostLines(const Quote& quote);

// The quote to read (one "label：value" line each), and as a table: rows of cells, written
// tab-separated for spreadsheets or as an HTML table for programs that paste tables.
std::string QuotePlainText(const QuoteSheet& sheet);
std::vector<std::vector<std::string>> QuoteTableRows(const QuoteSheet& sheet);
std::string QuoteTabSeparated(const QuoteSheet& sheet);
std::string QuoteHtmlTable(const QuoteSheet& sheet);

// The page that goes to the customer: who quotes to whom, the part, what it costs and when it
// is ready, with rounded times and units; nothing of the shop's own figures.
PageLayout QuoteCustomerPage(const QuoteSheet& sheet);
// The shop's own page: table file, speeds and times, cost lines, subtotal and margin.
PageLayout QuoteInternalPage(const QuoteSheet& sheet);
// What is exported and printed: the customer's page, then the internal one when asked for.
PageDocument QuotePages(const QuoteSheet& sheet, bool withInternalPage);

} // namespace kio
