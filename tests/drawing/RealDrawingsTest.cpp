// Drawings saved by real CAD programs (see fixtures/real/README.md): lengths as ezdxf measures
// them; corners and holes counted by hand for the simple ones, otherwise as first read and kept.

#include "FindingText.h"
#include "Part.h"
#include "PartReport.h"

#include "support/DrawingPrinters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kio::drawing {
namespace {

std::string Real(const std::string& name) {
    const char* dir = std::getenv("KIO_REAL_DRAWINGS");
    return std::string(dir ? dir : ".") + "/" + name;
}

struct RealCase {
    const char* file;
    double length; // mm, by ezdxf 0.18.1
    int corners;
    int holes;
};

TEST(RealDrawings, GiveTheLengthsEzdxfMeasuresAndStableCounts) {
    const RealCase cases[] = {
        // A quarter disc of radius 100: two radii and the arc, a corner at each of the three joins.
        {"openscad-arc.dxf", 357.079632679, 3, 1},
        // An arch: three lines and a tangent half circle (zero radius arcs and circles skipped).
        {"openscad-null-polygons.dxf", 45.707963268, 2, 1},
        // Four whole ellipses, one with its minor axis the longer.
        {"openscad-ellipse-rot.dxf", 1124.282366349, 0, 4},
        {"openscad-ellipse-arc-rot.dxf", 690.605794077, 6, 4},
        {"openscad-circle-advanced.dxf", 2259.452591595, 16, 13},
        {"openscad-lwpolyline2.dxf", 500.197648378, 16, 1},
        {"openscad-polygon-many-holes.dxf", 1239.378780817, 12, 23},
        {"openscad-transform-insert.dxf", 280, 60, 3},
        // AutoCAD 2007 files from LibreCAD: blocks and arcs; open strokes with gaps in the second.
        {"librecad-ve14.dxf", 80.071574935, 5, 1},
        {"librecad-kin10.dxf", 68.969852161, 9, 2},
        // From ezdxf's test data. R13 polylines in a Japanese code page.
        {"ezdxf-small-r13.dxf", 15.0790402, 22, 4},
        // R13 with ellipses, dimensions and handles used twice. ezdxf's 0.1 um chords leave the
        // eight ellipses 0.12 um short in all; flattened to 0.1 nm it gives 2812.130725798.
        {"ezdxf-duplicate-handles.dxf", 2812.130725918, 33, 3},
        // Two closed splines by libdxfrw in centimetres: ezdxf's 94.829122153 drawing units in mm.
        {"ezdxf-no-layouts.dxf", 948.291221527, 2, 2},
        // QCAD's linetype sheet: 21 boxes, each crossed by two lines of one linetype. ezdxf
        // measures every line (15815.878784787); the crosses of the 18 linetypes with gaps are not
        // cut, ByBlock in model space draws solid.
        {"qcad-linetypes.dxf", 13779.411254970, 84, 21},
        // A hexagon nut seen from above: hexagon and two circles closed, the thread arc open.
        {"qcad-m4-din934-t.dxf", 65.532380714, 6, 3},
        // Saved by dxflib in metres: ezdxf's 17.299480837 drawing units in mm.
        {"qcad-bed-double-180-200.dxf", 17299.480837124, 0, 3},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.file);
        const auto read = ReadPart(Real(c.file));
        ASSERT_TRUE(std::holds_alternative<PartSummary>(read)) << PartErrorText(std::get<PartError>(read));
        const auto& part = std::get<PartSummary>(read);
        EXPECT_EQ(part.format, PartFormat::Dxf);
        EXPECT_NEAR(part.length, c.length, 1e-5);
        EXPECT_EQ(part.corners, c.corners);
        EXPECT_EQ(part.holes, c.holes);
    }
}

TEST(RealDrawings, DecimalCommasAreRefusedSayingWhere) {
    const auto read = ReadPart(Real("openscad-nothing-decimal-comma-separated.dxf"));
    ASSERT_TRUE(std::holds_alternative<PartError>(read));
    EXPECT_EQ(std::get<PartError>(read).code, PartErrorCode::BadDxf);
    EXPECT_NE(PartErrorText(std::get<PartError>(read)).find(":72: expected a number for group code 10, found \"0,1\""),
              std::string::npos);
}

} // namespace
} // namespace kio::drawing
