#include "EstimateQuote.h"
#include "CliSupport.h"
#include "EntryText.h"
#include "FileIo.h"

#include <charconv>
#include <limits>
#include <utility>

namespace kio {
namespace {

struct RateOption {
    const char* option;
    double Rates::*member;
    double least; // the smallest value taken
    bool leastIncluded;
    double most;
};

constexpr double kNoLimit = std::numeric_limits<double>::max();

// The limits are kio-rates.ini's, so that an option takes what the file takes.
constexpr std::array<RateOption, kQuoteRateCount> kRateOptions = {{
    {"--machine-rate", &Rates::machineRate, 0, true, kNoLimit},
    {"--labour-rate", &Rates::labourRate, 0, true, kNoLimit},
    {"--setup", &Rates::setupMinutes, 0, true, kNoLimit},
    {"--wire-feed", &Rates::wireFeed, 0, true, kNoLimit},
    {"--wire-price", &Rates::wirePrice, 0, true, kNoLimit},
    {"--margin", &Rates::margin, -100, true, kNoLimit},
    {"--minimum", &Rates::minimum, 0, true, kNoLimit},
    {"--hours-per-day", &Rates::hoursPerDay, 0, false, 24},
}};

constexpr std::size_t kCurrencyGiven = kQuoteRateCount;
constexpr std::size_t kQuantityGiven = kQuoteRateCount + 1;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

CLI::Validator RateArgument(const RateOption& rate) {
    return {[rate](const std::string& text) {
                if (const auto problem = NumberArgumentProblem(text)) {
                    return *problem;
                }
                const double value = ReadNumberArgument(text);
                const bool tooSmall = rate.leastIncluded ? value < rate.least : value <= rate.least;
                if (!tooSmall && value <= rate.most) {
                    return std::string();
                }
                std::string problem = Quoted(text) + " is out of range: it must be ";
                problem += rate.leastIncluded ? "at least " : "more than ";
                problem += std::to_string(static_cast<int>(rate.least));
                if (rate.most < kNoLimit) {
                    problem += " and at most " + std::to_string(static_cast<int>(rate.most));
                }
                return problem;
            },
            "", "NUMBER"};
}

} // namespace

std::optional<std::int64_t> ReadQuantity(std::string_view text) {
    std::int64_t quantity = 0;
    const auto* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, quantity);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != last || quantity < 1) {
        return std::nullopt;
    }
    return quantity;
}

void AddQuoteOptions(CLI::App& app, QuoteArguments& arguments) {
    app.add_flag("--quote", arguments.quote)->disable_flag_override();
    arguments.given[kQuantityGiven] =
        app.add_option("--quantity", arguments.quantity)->check([](const std::string& text) {
            return ReadQuantity(text) ? std::string() : Quoted(text) + " is not a whole number of at least 1";
        });
    for (std::size_t i = 0; i < kRateOptions.size(); ++i) {
        arguments.given[i] =
            app.add_option(kRateOptions[i].option, arguments.rates[i])->check(RateArgument(kRateOptions[i]));
    }
    arguments.given[kCurrencyGiven] = app.add_option("--currency", arguments.currency);
}

std::optional<std::string> FinishQuoteArguments(const QuoteArguments& arguments, bool quoteAllowed,
                                                QuoteRequest& request) {
    if (!arguments.quote && !quoteAllowed) {
        for (const CLI::Option* option : arguments.given) {
            if (option->count() > 0) {
                return "option " + option->get_name() + " needs --quote";
            }
        }
    }
    request.wanted = arguments.quote;
    request.quantity = ReadQuantity(arguments.quantity).value_or(1);
    for (std::size_t i = 0; i < kRateOptions.size(); ++i) {
        if (arguments.given[i]->count() > 0) {
            request.rates[i] = ReadNumberArgument(arguments.rates[i]);
        }
    }
    if (arguments.given[kCurrencyGiven]->count() > 0) {
        request.currency = arguments.currency;
    }
    return std::nullopt;
}

QuoteRates::QuoteRates(const std::string& dir, QuoteRequest request, std::ostream& err)
    : m_request(std::move(request)) {
    const std::string path = InFolder(dir, kRatesFileName);
    const RatesRead read = ReadRatesFile(path);
    switch (read.source) {
    case RatesSource::Missing:
        err << "kio-estimate: note: there is no rates file " << Quoted(path)
            << "; the quote takes the default rates (0, and 8 working hours a day)\n";
        break;
    case RatesSource::Unreadable:
        err << "kio-estimate: cannot read the rates file " << Quoted(path) << "; the quote takes the default rates\n";
        break;
    case RatesSource::File:
        break;
    }
    for (const RatesLineError& error : read.errors) {
        err << "kio-estimate: " << DescribeRatesError(path, error) << '\n';
    }
    m_settings = read.settings;
}

Rates QuoteRates::ForMachine(std::string_view machine) const {
    Rates rates = m_settings.ForMachine(machine);
    for (std::size_t i = 0; i < kRateOptions.size(); ++i) {
        if (m_request.rates[i]) {
            rates.*kRateOptions[i].member = *m_request.rates[i];
        }
    }
    if (m_request.currency) {
        rates.currency = *m_request.currency;
    }
    return rates;
}

Json QuoteJson(const Quote& quote) {
    Json json = Json::object();
    json["quantity"] = quote.quantity;
    json["minutes_per_part"] = JsonNumber(quote.minutesPerPart);
    json["machine_minutes"] = JsonNumber(quote.machineMinutes);
    json["setup_minutes"] = JsonNumber(quote.setupMinutes);
    json["machine_cost"] = JsonNumber(quote.machineCost);
    json["setup_cost"] = JsonNumber(quote.setupCost);
    json["wire_metres"] = JsonNumber(quote.wireMetres);
    json["wire_cost"] = JsonNumber(quote.wireCost);
    json["subtotal"] = JsonNumber(quote.subtotal);
    json["price"] = JsonNumber(quote.price);
    json["price_per_part"] = JsonNumber(quote.pricePerPart);
    json["lead_time_hours"] = JsonNumber(quote.leadTimeHours);
    json["lead_time_days"] = JsonNumber(quote.leadTimeDays);
    json["currency"] = quote.currency;
    return json;
}

} // namespace kio
