/*
 * Prices a lot from the minutes one part takes and the rates, then writes the result as text.
 * ComputeQuote fills the quote from top to bottom, each figure built from the ones before it, so
 * the order of its lines matters. The text functions only round what it left, and both money and
 * plain figures go through the same two-decimal formatting.
 */
#include "Quote.h"

#include "NumberText.h"

namespace kio {
namespace {

constexpr int kMoneyDecimals = 2;
constexpr double kMinutesPerHour = 60.0;

std::string Fixed(double value) {
    return FormatFixed(value, kMoneyDecimals);
}

} // namespace

Quote ComputeQuote(double minutesPerPart, std::int64_t quantity, const Rates& rates) {
    Quote quote;
    quote.quantity = quantity;
    quote.currency = rates.currency;
    const auto count = static_cast<double>(quantity);
    quote.minutesPerPart = minutesPerPart;
    quote.machineMinutes = count * minutesPerPart;
    // Set-up is counted once for the lot and not multiplied by the quantity, so its share of the
    // price per part shrinks as the lot grows.
    quote.setupMinutes = rates.setupMinutes;
    quote.machineCost = quote.machineMinutes / kMinutesPerHour * rates.machineRate;
    quote.setupCost = quote.setupMinutes / kMinutesPerHour * rates.labourRate;
    // Wire follows machine minutes alone; set-up minutes use none.
    quote.wireMetres = quote.machineMinutes * rates.wireFeed;
    quote.wireCost = quote.wireMetres * rates.wirePrice;
    quote.subtotal = quote.machineCost + quote.setupCost + quote.wireCost;
    // The margin is a percentage on the subtotal: 200 with a margin of 20 gives 240, and a margin
    // of -100 gives 0.
    const double marked = quote.subtotal * (1.0 + rates.margin / 100.0);
    // Written so that a NaN subtotal stays NaN instead of falling back to the minimum.
    quote.minimumCharged = marked < rates.minimum;
    // The minimum is compared with the price after the margin and for the whole lot, so a marked
    // price of 240 under a minimum of 300 is charged as 300.
    quote.price = quote.minimumCharged ? rates.minimum : marked;
    // Needs a quantity of at least 1, since nothing here guards the division.
    quote.pricePerPart = quote.price / count;
    // Machine 90 and set-up 30 minutes give 2 hours, which is 0.25 days at 8 working hours a day.
    quote.leadTimeHours = (quote.machineMinutes + quote.setupMinutes) / kMinutesPerHour;
    quote.leadTimeDays = quote.leadTimeHours / rates.hoursPerDay;
    return quote;
}

std::string FormatMoney(double amount, const std::string& currency) {
    std::string text;
    AppendMoney(text, amount);
    if (!currency.empty()) {
        text += ' ';
        text += currency;
    }
    return text;
}

void AppendMoney(std::string& text, double amount) {
    AppendFixed(text, amount, kMoneyDecimals);
}

std::vector<std::string> QuoteTextLines(const Quote& quote) {
    const auto money = [&](double amount) { return FormatMoney(amount, quote.currency); };
    return {
        "quote: quantity: " + std::to_string(quote.quantity),
        "quote: machine time: " + Fixed(quote.machineMinutes) + " min",
        "quote: set-up time: " + Fixed(quote.setupMinutes) + " min",
        "quote: machine cost: " + money(quote.machineCost),
        "quote: set-up cost: " + money(quote.setupCost),
        "quote: wire: " + Fixed(quote.wireMetres) + " m, " + money(quote.wireCost),
        "quote: subtotal: " + money(quote.subtotal),
        "quote: price: " + money(quote.price),
        "quote: price per part: " + money(quote.pricePerPart),
        "quote: lead time: " + Fixed(quote.leadTimeHours) + " h, " + Fixed(quote.leadTimeDays) + " days",
    };
}

} // namespace kio
