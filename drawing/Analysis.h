#pragma once
// From loose pieces or cutting paths to contours: chaining within a tolerance, true lengths,
// corners by a threshold angle, holes as closed contours, and what a user should be warned of.

#include "Geometry.h"
#include "PartPicture.h"

#include <string>
#include <vector>

namespace kio::drawing {

// Default corner angle: a curve drawn as short chords turns a few degrees per chord, a sharp
// corner of a wire-cut part turns 45 degrees or more; 30 lies safely between the two.
inline constexpr double kDefaultCornerAngle = 30.0;
inline constexpr double kDefaultTolerance = 0.01; // mm

struct AnalysisOptions {
    double tolerance = kDefaultTolerance;     // mm: end points closer than this meet
    double cornerAngle = kDefaultCornerAngle; // degrees: a turn larger than this is a corner
    bool picture = false;                     // draw what was measured into Analysis::picture
};

struct Contour {
    bool closed = false;
    double length = 0; // mm
    int corners = 0;
    Vec2 start;
    std::size_t pieces = 0;
    std::size_t firstPiece = 0; // where its pieces' file lines begin in Analysis::pieceSources
    bool cutPath = false;       // a program's cutting path: one threading, one start hole
};

struct Analysis {
    std::vector<Contour> contours;
    double length = 0;
    int corners = 0;
    int holes = 0;
    std::vector<Finding> warnings;
    // The file line of every piece, contour after contour, each contour's in its own order: which
    // pieces were joined.
    std::vector<std::size_t> pieceSources;
    PartPicture picture; // with AnalysisOptions::picture: the contours, their corners and starts
};

// The model's coordinates are taken as mm (scale it first). Loose pieces (path -1) are chained;
// pieces with a path number keep their order, one contour per path. Holes: closed contours of loose
// pieces, and one start hole per cutting path.
Analysis Analyse(std::vector<Piece> pieces, const AnalysisOptions& options);

} // namespace kio::drawing
