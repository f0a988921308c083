/*
 * Collects the quote options of the command line and combines them with the rates file into the
 * rates for a machine. AddQuoteOptions registers the options, and after parsing
 * FinishQuoteArguments turns their text into a QuoteRequest. QuoteRates takes that request, reads
 * the rates file once, and answers ForMachine from both. The loops over kRateFields share one
 * index for options, texts and request values, so these arrays must keep the same order.
 */
#include "EstimateQuote.h"
#include "CliSupport.h"
#include "EntryText.h"
#include "FileIo.h"
#include "RateFields.h"

#include <utility>

namespace kio {
namespace {

// The rate options fill the slots of given before these two, in the order of kRateFields.
constexpr std::size_t kCurrencyGiven = kQuoteRateCount;
constexpr std::size_t kQuantityGiven = kQuoteRateCount + 1;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Checks the text after RateNumberText has been applied, the same form FinishQuoteArguments later
// converts. The bounds are printed as whole numbers: above 0 and up to 24 would read "more than 0
// and at most 24".
CLI::Validator RateArgument(const RateField& rate) {
    return {[rate](const std::string& given) {
                const std::string text(RateNumberText(rate, given));
                if (const auto problem = NumberArgumentProblem(text)) {
                    return *problem;
                }
                if (rate.Takes(ReadNumberArgument(text))) {
                    return std::string();
                }
                std::string problem = Quoted(text) + " is out of range: it must be ";
                problem += rate.leastIncluded ? "at least " : "more than ";
                problem += std::to_string(static_cast<int>(rate.least));
                // A rate without an upper limit gets no "at most" in its message.
                if (rate.most < kNoRateLimit) {
                    problem += " and at most " + std::to_string(static_cast<int>(rate.most));
                }
                return problem;
            },
            "", "NUMBER"};
}

} // namespace

void AddQuoteOptions(CLI::App& app, QuoteArguments& arguments) {
    app.add_flag("--quote", arguments.quote)->disable_flag_override();
    arguments.given[kQuantityGiven] =
        app.add_option("--quantity", arguments.quantity)->check([](const std::string& text) {
            return ReadQuantity(text) ? std::string() : Quoted(text) + " is not a whole number of at least 1";
        });
    for (std::size_t i = 0; i < kRateFields.size(); ++i) {
        arguments.given[i] =
            app.add_option(std::string(kRateFields[i].option), arguments.rates[i])->check(RateArgument(kRateFields[i]));
    }
    arguments.given[kCurrencyGiven] = app.add_option("--currency", arguments.currency);
}

// Returns a message for the first quote option given without --quote, and then leaves request
// untouched: --quantity 5 alone gives "option --quantity needs --quote". With quoteAllowed such
// options pass, but wanted still follows --quote alone. Every slot of given is dereferenced, so
// AddQuoteOptions must have run.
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
    for (std::size_t i = 0; i < kRateFields.size(); ++i) {
        // Rates not given stay unset in the request, which lets the file's value through in
        // ForMachine.
        if (arguments.given[i]->count() > 0) {
            request.rates[i] = ReadNumberArgument(RateNumberText(kRateFields[i], arguments.rates[i]));
        }
    }
    if (arguments.given[kCurrencyGiven]->count() > 0) {
        request.currency = arguments.currency;
    }
    return std::nullopt;
}

// A missing file is only noted and default rates apply, but an unreadable file or any faulty line
// sets m_refused. The constructor does not throw for this.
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
        err << "kio-estimate: cannot read the rates file " << Quoted(path) << "; no quote is made\n";
        m_refused = true;
        break;
    case RatesSource::File:
        break;
    }
    // Each faulty line is reported, so the user can correct them all in one go.
    for (const RatesLineError& error : read.errors) {
        err << "kio-estimate: " << DescribeRatesError(path, error) << "; no quote is made\n";
        m_refused = true;
    }
    m_settings = read.settings;
}

// The command line wins over the file, for whichever machine is asked. If the file gives 40 and
// the option 55, the result is 55.
Rates QuoteRates::ForMachine(std::string_view machine) const {
    Rates rates = m_settings.ForMachine(machine);
    for (std::size_t i = 0; i < kRateFields.size(); ++i) {
        // Tests whether a value is present, not its size, so a given 0 also replaces the file's
        // rate.
        if (m_request.rates[i]) {
            rates.*kRateFields[i].member = *m_request.rates[i];
        }
    }
    if (m_request.currency) {
        rates.currency = *m_request.currency;
    }
    return rates;
}

// Json keeps insertion order, so the order of these lines is the key order in the output.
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
