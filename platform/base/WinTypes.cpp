/*
 * Scales an integer by a ratio, rounding on magnitudes and restoring the sign last.
 */
#include "WinTypes.h"

#include <cstdlib>

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    // For -7 * 1 / 2: (7 + 1) / 2 = 4, returned as -4.
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}
