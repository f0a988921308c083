#pragma once
// DXF drawings (ASCII, R12 to current) to loose pieces in drawing units: LINE, ARC, CIRCLE,
// LWPOLYLINE and POLYLINE with bulges, ELLIPSE, SPLINE, INSERT of blocks (nested, scaled, rotated,
// arrays), extrusion directions. What the CAD program does not draw is left out (paper space,
// invisible entities, layers off or frozen), and so are annotations, which are never cut;
// entities drawn with a linetype with gaps (centre, hidden lines) are kept apart.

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
    bool gappedLinetypes = false;    // cut entities drawn with a linetype with gaps too
    bool layerLengths = false;       // measure every drawn layer into DxfLeftOut::layers
};

// A layer's drawn pieces, whichever layers were asked for, in drawing units.
struct DxfLayerLength {
    std::string name;  // UTF-8, as the drawing first spells it
    double solid = 0;  // drawn with a solid linetype
    double gapped = 0; // drawn with a linetype with gaps
};

// Entities left out on purpose, counted once for every place a block puts them.
struct DxfLeftOut {
    std::size_t paperSpace = 0;         // on a layout sheet: a frame or title block, not the part
    std::size_t notDrawn = 0;           // invisible, on a layer that is off or frozen, in a frozen insert
    std::size_t neverCut = 0;           // text, dimensions, hatches, solids, points, images and the like
    std::size_t gapped = 0;             // drawn with a linetype with gaps (centre, hidden, dashed lines)
    std::vector<Piece> gappedPieces;    // theirs, placed, in drawing units (in the model too when cut)
    std::vector<DxfLayerLength> layers; // with DxfOptions::layerLengths: every layer that draws a piece
};

// The model's unitScale comes from $INSUNITS (unitless: mm).
std::variant<Model, DxfError> ReadDxf(std::string_view bytes, const DxfOptions& options = {});
std::variant<Model, DxfError> ReadDxf(std::string_view bytes, const DxfOptions& options, DxfLeftOut& leftOut);

// A DXF's group-code structure: a small integer code line then a value line, at the start.
bool LooksLikeDxf(std::string_view bytes);
bool IsBinaryDxf(std::string_view bytes);

// mm per unit for a $INSUNITS value, 0 when the value names no unit that DXF knows.
double InsUnitsScale(int code);

} // namespace kio::drawing
