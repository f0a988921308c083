/*
 * Maps an opening index to its written name and any accepted spelling back to that index; both
 * tables are ordered by index, so their rows must stay in step.
 */
#include "OpeningName.h"

#include "SpeedTable.h"

#include <algorithm>
#include <array>

namespace kio {
namespace {

constexpr std::array<std::string_view, kOpeningCount> kWrittenNames = {"close", "open U", "open all"};

// Every spelling of each opening, the written name first.
constexpr std::array<std::array<std::string_view, 4>, kOpeningCount> kSpellings = {{
    {"close", "close", "0", "#0"},
    {"open U", "open-U", "1", "#1"},
    {"open all", "open-all", "2", "#2"},
}};

} // namespace

std::string_view OpeningName(int opening) {
    if (opening < 0 || opening >= kOpeningCount)
        return {};
    return kWrittenNames[static_cast<std::size_t>(opening)];
}

std::optional<int> ParseOpeningName(std::string_view text) {
    for (std::size_t opening = 0; opening < kSpellings.size(); ++opening) {
        const auto& spellings = kSpellings[opening];
        // Exact comparison, so "#2" matches in row 2 and gives 2. "close" stands twice to fill its
        // row: a place left out would be an empty view, which empty text would match.
        if (std::find(spellings.begin(), spellings.end(), text) != spellings.end())
            return static_cast<int>(opening);
    }
    return std::nullopt;
}

} // namespace kio
