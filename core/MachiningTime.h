#pragma once
// The machining-time calculation: the time of each of the nine passes and the total.

#include "SpeedTable.h"

namespace kio {

struct MachiningInput {
    double length = 0;
    double corners = 0;
    double holes = 0;
    PassSpeeds speeds{};
    int hoursFlag = 0; // non-zero: total in hours
};

struct MachiningTimes {
    std::array<double, kPassCount> times{};
    double total = 0;
};

// Every step is one binary64 operation in a fixed order, so results are reproducible to the bit.
MachiningTimes ComputeMachiningTimes(const MachiningInput& input, double cornerTime, double holeTime);

} // namespace kio
