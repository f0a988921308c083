#pragma once
// A part file (DXF drawing, 3B or ISO program) read and measured in one call: what the estimate
// needs (length, corners, holes), the contours behind it and the warnings a user should see.

#include "Analysis.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kio::drawing {

enum class PartFormat { Dxf, ThreeB, Iso };

// "dxf", "3b", "iso".
const char* FormatName(PartFormat format);

// A file name's extension in lower case, without the dot; empty when it has none.
std::string FileExtension(const std::string& file);

// DXF: whether entities drawn with a linetype with gaps (centre, hidden, dashed lines) are cut.
enum class PartLinetypes { Solid, All };

struct PartOptions {
    std::optional<double> unitScale; // mm per drawing unit, overriding the drawing's own (DXF only)
    std::vector<std::string> layers; // DXF: take only these layers; empty: every visible one
    PartLinetypes linetypes = PartLinetypes::Solid;
    bool picture = false;      // draw what was measured into PartSummary::picture
    bool layerLengths = false; // DXF: measure every drawn layer into PartSummary::layers
    double tolerance = kDefaultTolerance;
    double cornerAngle = kDefaultCornerAngle;
};

// mm per unit for "mm", "cm", "m", "in" and "ft"; nothing for any other name.
std::optional<double> UnitScaleFromName(std::string_view name);

// What a drawing holds that is not cut (or, for gapped linetypes, cut only when asked): entities
// counted each time a block places them.
struct PartLeftOut {
    std::size_t paperSpace = 0; // on a layout sheet
    std::size_t notDrawn = 0;   // invisible, or on a layer that is off or frozen
    std::size_t neverCut = 0;   // text, dimensions, hatches, solids, points, images, viewports
    std::size_t gapped = 0;     // drawn with a linetype with gaps
    double gappedLength = 0;    // mm, theirs
    bool gappedCut = false;     // PartLinetypes::All: they are in the length
};

// A layer that draws pieces, with their lengths (mm) before chaining and duplicates, whether or
// not PartOptions::layers takes it.
struct PartLayer {
    std::string name;
    double solid = 0;  // drawn with a solid linetype: cut when the layer is taken
    double gapped = 0; // drawn with a linetype with gaps: cut with PartLinetypes::All
};

struct PartSummary {
    std::string file;
    PartFormat format = PartFormat::Dxf;
    double unitScale = 1; // mm per unit of the file's coordinates
    double length = 0;    // mm
    int corners = 0;
    int holes = 0;
    std::vector<Contour> contours;
    std::vector<Finding> warnings; // positions without the file
    PartLeftOut leftOut;           // DXF only
    std::vector<PartLayer> layers; // with PartOptions::layerLengths, DXF only
    // With PartOptions::picture, in mm: the contours, and gapped lines that were not cut in grey.
    PartPicture picture;
    // The file line of every piece, contour after contour (Contour::firstPiece): which were joined.
    std::vector<std::size_t> pieceSources;
};

enum class PartErrorCode {
    OpenFailed,    // the file could not be opened or read
    TooLarge,      // larger than kMaxPartFileBytes
    UnknownFormat, // the content is none of the three formats
    BinaryDxf,     // a binary DXF (only ASCII DXF is read)
    BadDxf,
    BadThreeB,
    BadIso,
    CutShort,     // a DXF without its end, or ending inside a section
    NothingToCut, // read, but no contour to cut: a price of length 0 would be wrong
};

struct PartError {
    PartErrorCode code = PartErrorCode::OpenFailed;
    Finding finding; // its position names the file
};

inline constexpr std::size_t kMaxPartFileBytes = 256u << 20;

// The extension is a hint only: the content decides.
std::variant<PartSummary, PartError> ReadPartBytes(const std::string& file, std::string_view bytes,
                                                   const PartOptions& options = {});
std::variant<PartSummary, PartError> ReadPart(const std::string& path, const PartOptions& options = {});
// A part file's bytes, to be read with ReadPartBytes as often as the options change.
std::variant<std::string, PartError> LoadPartFile(const std::string& path);

} // namespace kio::drawing
