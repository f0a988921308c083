#pragma once
// 3B programs of fast and medium-speed wire machines: "B x B y B J G Z" commands in micrometres,
// GX/GY count direction, L1-L4 lines, SR1-SR4 (clockwise) and NR1-NR4 (counter-clockwise) arcs,
// D stops, DD the end. Blanks may stand inside and between the words; a line may hold several
// commands and may start with a block number (N12 or N12:).

#include "Geometry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace kio::drawing {

// The position has the line and the column.
using ThreeBError = Finding;

// Each cutting path is one path number. A stop (D) ends a path; the moves between that stop and
// the next are the jump to the next start hole, made with the wire cut, so they are not cut.
// Coordinates are micrometres (unitScale 0.001).
std::variant<Model, ThreeBError> ReadThreeB(std::string_view bytes);

// The first command of the program is a B word (after an optional block number).
bool LooksLikeThreeB(std::string_view bytes);

// The end of a 3B arc: walks from the start point (relative to the centre) along the circle,
// counter-clockwise or not, until the count coordinate (x for GX, y for GY) has travelled
// `count`. Returns the signed sweep in radians, or a negative-infinite value when the count is
// longer than the whole circle.
double ThreeBArcSweep(Vec2 start, bool counterClockwise, bool countX, double count);

} // namespace kio::drawing
