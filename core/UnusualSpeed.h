#pragma once
// Speeds that are almost surely typing errors or damage: negative, not finite, or faster than
// any wire-cut pass (a metre a minute). The calculation takes them as they are; the places
// where speeds enter refuse them, and a table that holds them says so.

#include "SpeedTable.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kio {

// In mm/min: pass speeds are a few mm/min for a rough cut, some tens for a trim cut; a misplaced
// decimal point (1250 for 12.50) lands above this.
inline constexpr double kSpeedLimit = 1000.0;

enum class UnusualSpeed : std::uint8_t { NotFinite, Negative, AboveLimit };

std::optional<UnusualSpeed> CheckSpeed(double speed, double limit = kSpeedLimit);

struct UnusualSpeedAt {
    int trim = 0;
    int opening = 0;
    int thickness = 0;
    int pass = 0; // from 0
    double speed = 0;
    UnusualSpeed kind = UnusualSpeed::NotFinite;
};

// In file order.
std::vector<UnusualSpeedAt> FindUnusualSpeeds(const SpeedTable& table, double limit = kSpeedLimit);

} // namespace kio
