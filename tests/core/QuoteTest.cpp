/*
 * Checks a quote from its calculation to its printed lines. ComputeQuote gets minutes per part, a
 * quantity and rates, and its result is compared field by field with figures worked out by hand.
 * Further tests cover totals that are not finite, the rounding of money, and the exact text that
 * QuoteTextLines makes from a computed quote. MakeRates supplies the rates throughout.
 */
#include "Quote.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kio {
namespace {

struct Expected {
    double machineMinutes, machineCost, setupCost, wireMetres, wireCost, subtotal, price, pricePerPart, leadTimeHours,
        leadTimeDays;
    bool minimumCharged;
};

struct Case {
    const char* name;
    double minutesPerPart;
    std::int64_t quantity;
    Rates rates;
    Expected expected;
};

// All arguments are doubles, so a swapped pair still compiles: keep the order. The machine and
// labour rates are per hour, setup is in minutes, feed in metres per machine minute and margin in
// percent. The currency is left at the default of Rates.
Rates MakeRates(double machine, double labour, double setup, double feed, double wirePrice, double margin,
                double minimum, double hoursPerDay = 8) {
    Rates rates;
    rates.machineRate = machine;
    rates.labourRate = labour;
    rates.setupMinutes = setup;
    rates.wireFeed = feed;
    rates.wirePrice = wirePrice;
    rates.margin = margin;
    rates.minimum = minimum;
    rates.hoursPerDay = hoursPerDay;
    return rates;
}

TEST(Quote, ComputesTheCostLinesPriceAndLeadTime) {
    const Case cases[] = {
        // 180 min at 120/h, 30 min set-up at 60/h, 45 m of wire at 0.5, 20 % margin.
        {"every line",
         18,
         10,
         MakeRates(120, 60, 30, 0.25, 0.5, 20, 0),
         {180, 360, 30, 45, 22.5, 412.5, 495, 49.5, 3.5, 0.4375, false}},
        {"minimum charge wins",
         18,
         1,
         MakeRates(120, 0, 0, 0, 0, 10, 100),
         {18, 36, 0, 0, 0, 36, 100, 100, 0.3, 0.0375, true}},
        {"minimum charge below the price",
         18,
         1,
         MakeRates(120, 0, 0, 0, 0, 10, 30),
         {18, 36, 0, 0, 0, 36, 39.6, 39.6, 0.3, 0.0375, false}},
        {"zero rates",
         19,
         1,
         MakeRates(0, 0, 0, 0, 0, 0, 0),
         {19, 0, 0, 0, 0, 0, 0, 0, 19.0 / 60, 19.0 / 60 / 8, false}},
        // Set-up counts once per lot, not per part; lead time over 7.5 h days.
        {"quantity 1000",
         3,
         1000,
         MakeRates(60, 40, 90, 0, 0, 0, 500, 7.5),
         {3000, 3000, 60, 0, 0, 3060, 3060, 3.06, 51.5, 51.5 / 7.5, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quote quote = ComputeQuote(c.minutesPerPart, c.quantity, c.rates);
        const Expected& e = c.expected;
        EXPECT_EQ(quote.quantity, c.quantity);
        EXPECT_EQ(quote.minutesPerPart, c.minutesPerPart);
        EXPECT_EQ(quote.setupMinutes, c.rates.setupMinutes);
        EXPECT_EQ(quote.currency, "元");
        // Computed figures may differ from the expected ones in the last bits, since values such
        // as 39.6 have no exact binary form.
        EXPECT_DOUBLE_EQ(quote.machineMinutes, e.machineMinutes);
        EXPECT_DOUBLE_EQ(quote.machineCost, e.machineCost);
        EXPECT_DOUBLE_EQ(quote.setupCost, e.setupCost);
        EXPECT_DOUBLE_EQ(quote.wireMetres, e.wireMetres);
        EXPECT_DOUBLE_EQ(quote.wireCost, e.wireCost);
        EXPECT_DOUBLE_EQ(quote.subtotal, e.subtotal);
        EXPECT_DOUBLE_EQ(quote.price, e.price);
        EXPECT_DOUBLE_EQ(quote.pricePerPart, e.pricePerPart);
        EXPECT_DOUBLE_EQ(quote.leadTimeHours, e.leadTimeHours);
        EXPECT_DOUBLE_EQ(quote.leadTimeDays, e.leadTimeDays);
        EXPECT_EQ(quote.minimumCharged, e.minimumCharged);
    }
}

// A total that overflowed or came out NaN must not turn into a plausible minimum charge.
TEST(Quote, TotalThatIsNotFiniteNeverGivesTheMinimum) {
    // The minimum is above zero so that a wrongly applied one would show up as a price of 100.
    const Rates rates = MakeRates(120, 0, 0, 0, 0, 0, 100);
    const Quote nan = ComputeQuote(std::numeric_limits<double>::quiet_NaN(), 2, rates);
    // NaN is unequal even to itself, so an equality check could not confirm it.
    EXPECT_TRUE(std::isnan(nan.price));
    EXPECT_FALSE(nan.minimumCharged);
    EXPECT_FALSE(std::isfinite(ComputeQuote(std::numeric_limits<double>::infinity(), 2, rates).price));
}

TEST(Quote, MoneyHasTwoDecimalsAndTheCurrency) {
    // An empty currency also drops the space before it.
    const struct {
        double amount;
        const char* currency;
        const char* text;
    } cases[] = {
        {1234.5, "元", "1234.50 元"}, {0.125, "元", "0.13 元"}, // an exact tie rounds away from zero
        {2.675, "元", "2.67 元"},                               // just below the tie in binary
        {-0.001, "元", "0.00 元"},                              // no "-0.00"
        {-3.5, "€", "-3.50 €"},       {7, "", "7.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMoney(c.amount, c.currency), c.text) << c.amount;
}

TEST(Quote, TextLines) {
    Rates rates = MakeRates(120, 60, 30, 0.25, 0.5, 20, 0);
    // A currency other than the default shows that the lines take it from the rates.
    rates.currency = "CNY";
    const std::vector<std::string> expected = {
        "quote: quantity: 10",
        "quote: machine time: 190.00 min",
        "quote: set-up time: 30.00 min",
        "quote: machine cost: 380.00 CNY",
        "quote: set-up cost: 30.00 CNY",
        "quote: wire: 47.50 m, 23.75 CNY",
        "quote: subtotal: 433.75 CNY",
        "quote: price: 520.50 CNY",
        "quote: price per part: 52.05 CNY",
        "quote: lead time: 3.67 h, 0.46 days",
    };
    // The 190 machine minutes give 380 + 30 + 23.75 = 433.75, and 20 % on top makes 520.50. Lead
    // time is 220 / 60 = 3.67 h.
    EXPECT_EQ(QuoteTextLines(ComputeQuote(19, 10, rates)), expected);
}

} // namespace
} // namespace kio
