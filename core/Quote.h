#pragma once
// The cost model: from the minutes one part takes to the price of a lot, its cost lines and
// its lead time. Amounts are kept unrounded; only the texts round them, to two decimals.

#include <cstdint>
#include <string>
#include <vector>

namespace kio {

// The rates of one quote, as the settings give them or as the user changed them for it.
struct Rates {
    std::string currency = "元";
    double machineRate = 0;  // per machine hour
    double labourRate = 0;   // per set-up hour
    double setupMinutes = 0; // once per lot
    double wireFeed = 0;     // wire used, metres per machine minute
    double wirePrice = 0;    // per metre of wire
    double margin = 0;       // percent on the subtotal
    double minimum = 0;      // the least price of a lot
    double hoursPerDay = 8;  // working hours of a day, for the lead time in days

    friend bool operator==(const Rates&, const Rates&) = default;
};

struct Quote {
    std::int64_t quantity = 1;
    double minutesPerPart = 0;
    double machineMinutes = 0;
    double setupMinutes = 0;
    double machineCost = 0;
    double setupCost = 0;
    double wireMetres = 0;
    double wireCost = 0;
    double subtotal = 0;
    double price = 0;
    bool minimumCharged = false; // the minimum charge set the price
    double pricePerPart = 0;
    double leadTimeHours = 0;
    double leadTimeDays = 0;
    std::string currency;
};

// minutesPerPart is the job's total in minutes (never hours); quantity is at least 1.
// A total that is not finite gives a price that is not finite, never the minimum charge.
Quote ComputeQuote(double minutesPerPart, std::int64_t quantity, const Rates& rates);

// "1234.50 元": two decimals, then the currency text after a space (none when it is empty).
std::string FormatMoney(double amount, const std::string& currency);
// FormatMoney's amount without a currency, appended to text.
void AppendMoney(std::string& text, double amount);

// The quote as "quote: ..." lines for the command line's text output, without line ends.
std::vector<std::string> QuoteTextLines(const Quote& quote);

} // namespace kio
