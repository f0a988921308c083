#pragma once
// kio-estimate's quote: the --quote options, the rates they start from (kio-rates.ini of the
// data folder) and the quote's place in the text and JSON output.

#include "JsonOutput.h"
#include "Quote.h"
#include "RateFields.h"
#include "RatesFile.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kio {

inline constexpr std::size_t kQuoteRateCount = kRateFieldCount;

// What the command line says about the quote; unset rates come from kio-rates.ini.
struct QuoteRequest {
    bool wanted = false;
    std::int64_t quantity = 1;
    std::array<std::optional<double>, kQuoteRateCount> rates; // in the order of the options
    std::optional<std::string> currency;
};

// The quote options' arguments while CLI11 parses them.
struct QuoteArguments {
    bool quote = false;
    std::string quantity = "1";
    std::array<std::string, kQuoteRateCount> rates;
    std::string currency;
    std::array<CLI::Option*, kQuoteRateCount + 2> given{}; // the rates, --currency, --quantity
};

void AddQuoteOptions(CLI::App& app, QuoteArguments& arguments);

// The request, or what is wrong. quoteAllowed: the run makes quotes without --quote (a batch).
std::optional<std::string> FinishQuoteArguments(const QuoteArguments& arguments, bool quoteAllowed,
                                                QuoteRequest& request);

// The rates of dir's kio-rates.ini (a note on err when there is none, every bad line
// reported), ready to be set for one machine.
class QuoteRates {
public:
    QuoteRates(const std::string& dir, QuoteRequest request, std::ostream& err);
    // The rates for a machine entry with the command line's overrides. machine: the machine
    // entry as read (decoded), as the rates file names it.
    Rates ForMachine(std::string_view machine) const;
    // A rates file that exists but cannot be read, or has a line that cannot be used: no price is
    // made from guessed rates (what is wrong is on standard error already).
    bool Refused() const { return m_refused; }

private:
    RatesSettings m_settings;
    QuoteRequest m_request;
    bool m_refused = false;
};

Json QuoteJson(const Quote& quote);

} // namespace kio
