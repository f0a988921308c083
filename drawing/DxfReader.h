#pragma once
// DXF drawings (ASCII, R12 to current) to loose pieces in drawing units: LINE, ARC, CIRCLE,
// LWPOLYLINE and POLYLINE with bulges, ELLIPSE, SPLINE, INSERT of blocks (nested, scaled, rotated,
// arrays), extrusion directions; layers that are off or frozen are left out.

#include "Geometry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kio::drawing {

// The position has the line only (0: the file as a whole).
using DxfError = Finding;

struct DxfOptions {
    std::vector<std::string> layers; // take only these (UTF-8, any case); empty: every visible layer
};

// The model's unitScale comes from $INSUNITS (unitless: mm).
std::variant<Model, DxfError> ReadDxf(std::string_view bytes, const DxfOptions& options = {});

// A DXF's group-code structure: a small integer code line then a value line, at the start.
bool LooksLikeDxf(std::string_view bytes);
bool IsBinaryDxf(std::string_view bytes);

// mm per unit for a $INSUNITS value, 0 when the value names no unit that DXF knows.
double InsUnitsScale(int code);

} // namespace kio::drawing
