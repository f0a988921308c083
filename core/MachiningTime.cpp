#include "MachiningTime.h"

namespace kio {

MachiningTimes ComputeMachiningTimes(const MachiningInput& input, double cornerTime, double holeTime) {
    MachiningTimes result;
    // A pass with speed zero is not made: it takes no time, and pass 1 then drops its allowances too.
    if (input.speeds[0] != 0.0)
        result.times[0] = input.length / input.speeds[0] + input.corners * cornerTime + input.holes * holeTime;
    for (std::size_t k = 1; k < kPassCount; ++k)
        result.times[k] = input.speeds[k] != 0.0 ? input.length / input.speeds[k] : 0.0;

    // Starting from time 1 rather than 0.0 keeps a sum of negative zeros negative, as the plain sum is.
    double total = result.times[0];
    for (std::size_t k = 1; k < kPassCount; ++k)
        total += result.times[k];
    result.total = input.hoursFlag != 0 ? total / 60.0 : total;
    return result;
}

} // namespace kio
