#pragma once
// The names of the contour opening. The form's radio buttons show "close", "open U" and
// "open all", and that is what every program writes; every program reads each spelling any of
// them ever showed or wrote, so that one tool takes what another gives it.

#include <optional>
#include <string_view>

namespace kio {

// "close", "open U" or "open all"; empty outside 0 … 2.
std::string_view OpeningName(int opening);

// The opening index of a written name, of its hyphenated command-line form ("open-U",
// "open-all"), of the index itself (0, 1, 2) or of "#0", "#1", "#2" as entries are picked
// elsewhere. Exact bytes: case and blanks count.
std::optional<int> ParseOpeningName(std::string_view text);

// What ParseOpeningName takes, for messages and help.
inline constexpr std::string_view kOpeningNamesText = "close, open U, open-U, open all, open-all, 0, 1, 2";

} // namespace kio
