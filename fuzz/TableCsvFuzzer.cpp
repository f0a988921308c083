// The table CSV reader on any bytes: it accepts or refuses without crashing, a refusal says
// where (a line and column inside the text, or none for the whole text), and a table it accepts
// exports back to a CSV that reads to the same table, bit for bit.

#include "FuzzCheck.h"
#include "TableFormats.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = kio::ReadTableCsv(bytes);
    if (const auto* problem = std::get_if<kio::CsvProblem>(&read)) {
        const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        KIO_FUZZ_REQUIRE(problem->position.line <= lines);
        KIO_FUZZ_REQUIRE((problem->position.line == 0) == (problem->position.column == 0));
        return 0;
    }
    const kio::SpeedTable& table = std::get<kio::SpeedTable>(read);
    const auto again = kio::ReadTableCsv(kio::WriteTableCsv(table, nullptr));
    KIO_FUZZ_REQUIRE(std::holds_alternative<kio::SpeedTable>(again));
    KIO_FUZZ_REQUIRE(std::get<kio::SpeedTable>(again).Image() == table.Image());
    return 0;
}
