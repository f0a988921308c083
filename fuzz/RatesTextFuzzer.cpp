// The rates file reader on any bytes: every value it keeps is in its range and every text is
// UTF-8, errors come in line order within the text's lines, and LF or CR LF line ends make no
// difference.

#include "EntryText.h"
#include "FuzzCheck.h"
#include "RatesFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool InRange(const kio::Rates& r) {
    const double nonNegative[] = {r.machineRate, r.labourRate, r.setupMinutes, r.wireFeed, r.wirePrice, r.minimum};
    return std::all_of(std::begin(nonNegative), std::end(nonNegative), [](double v) { return v >= 0; }) &&
           r.margin >= -100 && r.hoursPerDay > 0 && r.hoursPerDay <= 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kio::RatesRead read = kio::ParseRatesText(text);
    const kio::RatesSettings& settings = read.settings;

    KIO_FUZZ_REQUIRE(read.source == kio::RatesSource::File);
    KIO_FUZZ_REQUIRE(InRange(settings.rates));
    for (const auto& [machine, rate] : settings.machineRates)
        KIO_FUZZ_REQUIRE(!machine.empty() && rate >= 0);

    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    int previous = 0;
    for (const auto& error : read.errors) {
        KIO_FUZZ_REQUIRE(error.line > previous && error.line <= lines &&
                         error.finding.position.line == static_cast<std::size_t>(error.line));
        previous = error.line;
    }

    if (text.find('\r') == std::string_view::npos) {
        std::string crlf;
        for (const char c : text) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        const kio::RatesRead again = kio::ParseRatesText(crlf);
        KIO_FUZZ_REQUIRE(again.settings == settings && again.errors == read.errors);
    }
    KIO_FUZZ_REQUIRE(kio::IsUtf8(settings.shopName) && kio::IsUtf8(settings.rates.currency));
    return 0;
}
