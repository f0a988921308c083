#pragma once
// Names an enum value in a failing assertion. Each module's printer header declares a PrintTo
// beside its enums, where gtest finds it by argument lookup, and passes the names in order.

#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>
#include <type_traits>

namespace kio::testing {

template <typename Enum, std::size_t N>
void PrintEnum(Enum value, const std::array<std::string_view, N>& names, std::ostream* os) {
    const auto index = static_cast<std::underlying_type_t<Enum>>(value);
    if (index >= 0 && static_cast<std::size_t>(index) < N)
        *os << names[static_cast<std::size_t>(index)];
    else
        *os << "(" << index << ")"; // a value without a name: show the number
}

} // namespace kio::testing
