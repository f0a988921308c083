#pragma once
// A spline's length measured another way than the reader measures it, for reference: the sum of
// n chords, with Richardson's step on the sum of half as many.

#include "Geometry.h"

namespace kio::testing {

inline double ChordLength(const drawing::Spline& s, int n) {
    const auto chords = [&s](int count) {
        double sum = 0;
        drawing::Vec2 last = drawing::SplinePoint(s, s.t0);
        for (int i = 1; i <= count; ++i) {
            const drawing::Vec2 p = drawing::SplinePoint(s, s.t0 + (s.t1 - s.t0) * i / count);
            sum += drawing::Distance(last, p);
            last = p;
        }
        return sum;
    };
    const double fine = chords(n);
    return fine + (fine - chords(n / 2)) / 3;
}

} // namespace kio::testing
