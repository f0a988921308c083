#pragma once
// The rates a quote takes and the values each may have, and the lot-size rule: one table for
// kio-rates.ini, kio-estimate's options and the quote dialog's fields, so that each takes what
// the others take.

#include "Quote.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace kio {

inline constexpr double kNoRateLimit = std::numeric_limits<double>::max();

struct RateField {
    std::string_view key;    // in kio-rates.ini
    std::string_view option; // kio-estimate's option
    double Rates::*member;
    double least;       // the smallest value taken
    bool leastIncluded; // whether the smallest value itself is taken
    double most;
    bool percent = false; // a percentage: "20%" is taken as 20

    // Whether the rate may be this value (never NaN).
    constexpr bool Takes(double value) const {
        return (leastIncluded ? value >= least : value > least) && value <= most;
    }
};

inline constexpr std::size_t kRateFieldCount = 8;

// In the order of the quote dialog's fields and kio-estimate's help.
inline constexpr std::array<RateField, kRateFieldCount> kRateFields = {{
    {"machine_rate", "--machine-rate", &Rates::machineRate, 0, true, kNoRateLimit},
    {"labour_rate", "--labour-rate", &Rates::labourRate, 0, true, kNoRateLimit},
    {"setup_minutes", "--setup", &Rates::setupMinutes, 0, true, kNoRateLimit},
    {"wire_feed", "--wire-feed", &Rates::wireFeed, 0, true, kNoRateLimit},
    {"wire_price", "--wire-price", &Rates::wirePrice, 0, true, kNoRateLimit},
    {"margin", "--margin", &Rates::margin, -100, true, kNoRateLimit, true},
    {"minimum", "--minimum", &Rates::minimum, 0, true, kNoRateLimit},
    {"hours_per_day", "--hours-per-day", &Rates::hoursPerDay, 0, false, 24},
}};

// The text of a rate as a number is read: for a percentage, without a trailing '%' (and the
// blanks before it), since "margin = 20%" means 20 and must not be refused or guessed.
std::string_view RateNumberText(const RateField& field, std::string_view text);

// The parts of a lot: a whole number of at least 1 in decimal digits (no sign, no blanks), or
// nothing.
std::optional<std::int64_t> ReadQuantity(std::string_view text);

} // namespace kio
