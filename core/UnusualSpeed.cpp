/*
 * Finds speeds that are not finite, below zero or above a limit, putting each pass of each record
 * in a table through the same check that serves a single speed.
 */
#include "UnusualSpeed.h"

#include <cmath>

namespace kio {

std::optional<UnusualSpeed> CheckSpeed(double speed, double limit) {
    // Tested first: NaN compares false with everything and would pass both tests below.
    if (!std::isfinite(speed)) {
        return UnusualSpeed::NotFinite;
    }
    if (speed < 0) {
        return UnusualSpeed::Negative;
    }
    // The limit itself passes, as does zero: with 1000, a speed of 1000 is usual and 1250 is
    // AboveLimit.
    if (speed > limit) {
        return UnusualSpeed::AboveLimit;
    }
    return std::nullopt;
}

std::vector<UnusualSpeedAt> FindUnusualSpeeds(const SpeedTable& table, double limit) {
    std::vector<UnusualSpeedAt> found;
    for (int trim = 0; trim < kTrimCount; ++trim) {
        for (int opening = 0; opening < kOpeningCount; ++opening) {
            for (int thickness = 0; thickness < kThicknessCount; ++thickness) {
                // Read in place: a copy of every record costs more than the checks.
                const std::size_t record = SpeedTable::RecordOffset(trim, opening, thickness);
                for (int pass = 0; pass < kPassCount; ++pass) {
                    const double speed = table.Value(record + static_cast<std::size_t>(pass));
                    if (const auto kind = CheckSpeed(speed, limit)) {
                        found.push_back({trim, opening, thickness, pass, speed, *kind});
                    }
                }
            }
        }
    }
    return found;
}

} // namespace kio
