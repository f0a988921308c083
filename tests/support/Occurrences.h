#pragma once
// How often a text stands in another, for outputs checked by what they hold.

#include <cstddef>
#include <string_view>

namespace kio::testing {

inline std::size_t Occurrences(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace kio::testing
