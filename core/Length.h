#pragma once
// Cut lengths in millimetres, as the part readers measure them and the form and the tools show
// them.

#include <cmath>

namespace kio {

// The length to the micrometre: what the length field takes from a part and what the part
// report writes, so that every place shows the same three decimals.
inline double RoundToMicrometre(double mm) {
    return std::round(mm * 1000) / 1000;
}

} // namespace kio
