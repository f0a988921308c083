#include "UnusualSpeed.h"

#include <cmath>

namespace kio {

std::optional<UnusualSpeed> CheckSpeed(double speed, double limit) {
    if (!std::isfinite(speed)) {
        return UnusualSpeed::NotFinite;
    }
    if (speed < 0) {
        return UnusualSpeed::Negative;
    }
    if (speed > limit) {
        return UnusualSpeed::AboveLimit;
    }
    return std::nullopt;
}

std::vector<UnusualSpeedAt> FindUnusualSpeeds(const SpeedTable& table, double limit) {
    // The values lie record after record in trim, opening, thickness order, so one pass over
    // them finds the speeds in that order.
    std::vector<UnusualSpeedAt> found;
    for (std::size_t element = 0; element < kValueCount; ++element) {
        const double speed = table.Value(element);
        if (const auto kind = CheckSpeed(speed, limit)) {
            const auto record = static_cast<int>(element / kPassCount);
            const int thickness = record % kThicknessCount;
            const int opening = record / kThicknessCount % kOpeningCount;
            const int trim = record / kThicknessCount / kOpeningCount;
            found.push_back({trim, opening, thickness, static_cast<int>(element % kPassCount), speed, *kind});
        }
    }
    return found;
}

} // namespace kio
