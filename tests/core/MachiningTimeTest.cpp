/*
 * Runs a table of machining inputs through ComputeMachiningTimes and compares the nine pass times
 * and the total with the expected bits. Some rows check ordinary sums; others use huge values or
 * negative zeros, whose results change if the additions are reordered.
 */
#include "MachiningTime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace kio {
namespace {

// Both are powers of two, so multiplying by them is exact and only the additions can round.
constexpr double kCornerTime = 0.5;
constexpr double kHoleTime = 2.0;

struct Case {
    const char* name;
    MachiningInput input;
    // Stays in minutes even when the total is in hours.
    std::array<double, kPassCount> times;
    double total;
};

// Results are compared bit for bit: the operation order is part of the contract.
TEST(MachiningTime, ComputesEveryPassAndTheTotal) {
    // In "minutes", pass 1 takes 100 / 10 = 10, plus 4 corners * 0.5 = 2, plus 1 hole * 2.0 = 2,
    // so 14. Pass 2 has no allowances: 100 / 20 = 5. The total is 19, or 19 / 60 = 0.3166... in
    // hours.
    const Case cases[] = {
        {"minutes", {100, 4, 1, {10, 20, 0, 0, 0, 0, 0, 0, 0}, 0}, {14, 5, 0, 0, 0, 0, 0, 0, 0}, 19},
        {"hours", {100, 4, 1, {10, 20, 0, 0, 0, 0, 0, 0, 0}, 1}, {14, 5, 0, 0, 0, 0, 0, 0, 0}, 0.31666666666666665},
        {"any non-zero flag means hours", {60, 0, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0}, -1}, {60, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"pass 1 not made drops the allowances",
         {100, 4, 1, {0, 20, 0, 0, 0, 0, 0, 0, 0}, 0},
         {0, 5, 0, 0, 0, 0, 0, 0, 0},
         5},
        {"negative zero speed is zero", {100, 4, 1, {-0.0, 0, 0, 0, 0, 0, 0, 0, 0}, 0}, {}, 0},
        {"zero length keeps the allowances",
         {0, 4, 1, {10, 20, 0, 0, 0, 0, 0, 0, 0}, 0},
         {4, 0, 0, 0, 0, 0, 0, 0, 0},
         4},
        {"negative speed", {100, 0, 0, {-10, 0, 0, 0, 0, 0, 0, 0, 0}, 0}, {-10, 0, 0, 0, 0, 0, 0, 0, 0}, -10},
        {"all nine passes", {90, 0, 0, {1, 2, 3, 4, 5, 6, 9, 10, 18}, 0}, {90, 45, 30, 22.5, 18, 15, 10, 9, 5}, 244.5},
        // (1e16 + 1) + 1 rounds back to 1e16 each time; adding the allowances first would give 1e16 + 2.
        {"pass 1 adds length time, corners, holes in that order",
         {1e16, 2, 0.5, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
         {1e16, 0, 0, 0, 0, 0, 0, 0, 0},
         1e16},
        // Each 1 vanishes next to 1e16; summing the small times first would give 1e16 + 8.
        {"total adds from pass 1 to pass 9",
         {1e16, 0, 0, {1, 1e16, 1e16, 1e16, 1e16, 1e16, 1e16, 1e16, 1e16}, 0},
         {1e16, 1, 1, 1, 1, 1, 1, 1, 1},
         1e16},
        {"negative zero times give a negative zero total",
         {-0.0, -0.0, -0.0, {10, 10, 10, 10, 10, 10, 10, 10, 10}, 0},
         {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0, -0.0},
         -0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MachiningTimes result = ComputeMachiningTimes(c.input, kCornerTime, kHoleTime);
        // Bits are compared because == would accept 0.0 for -0.0. The last row needs the
        // difference: a sum started from 0.0 would end as 0.0.
        for (std::size_t k = 0; k < kPassCount; ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result.times[k]), std::bit_cast<std::uint64_t>(c.times[k]))
                << "pass " << k + 1 << ": " << result.times[k];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(result.total), std::bit_cast<std::uint64_t>(c.total)) << result.total;
    }
}

} // namespace
} // namespace kio
