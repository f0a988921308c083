#pragma once
// ISO G-code programs as wire machines run them: G90/G91, G92, G00 (not cut), G01, G02/G03 with
// I/J (incremental centre) or R, G20/G21, '%' lines, comments in parentheses or after ';', block
// numbers, '/' block skip, M00/M01/M02/M30. A number without a decimal point is in the least
// input increment (0.001 mm, 0.0001 in); with a point it is in mm (inches after G20).

#include "Geometry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace kio::drawing {

// The position has the line and the column.
using IsoError = Finding;

// One path number per cutting path: a path runs between rapid moves (G00), stops (M00, M01), wire
// cuts (M50) and coordinate settings (G92). Blocks marked '/' run, as with the block-skip switch off.
// Coordinates are mm.
std::variant<Model, IsoError> ReadIso(std::string_view bytes);

// G-code words (a letter and a number), '%' or a comment open the program.
bool LooksLikeIso(std::string_view bytes);

} // namespace kio::drawing
