// DXF drawings: ezdxf-written fixtures whose answers are known by hand, and small hand-made
// files for what a CAD program would not write.

#include "DxfReader.h"
#include "FindingText.h"
#include "Part.h"
#include "PartReport.h"

#include "support/ChordLength.h"
#include "support/DrawingPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace kio::drawing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEllipse40x20 = 96.88448220547626; // perimeter of an ellipse with semi-axes 20 and 10

// An ellipse's perimeter by the arithmetic-geometric mean (Gauss, Legendre), a method unlike the
// reader's quadrature: 2 pi (a^2 - sum 2^(n-1) c_n^2) / AGM(a, b).
double EllipsePerimeter(double a, double b) {
    const double major = a;
    double sum = 0.5 * (a * a - b * b), weight = 0.5;
    while (std::abs(a - b) > 1e-15 * a) {
        const double c = 0.5 * (a - b);
        const double next = std::sqrt(a * b);
        a = 0.5 * (a + b);
        b = next;
        weight *= 2;
        sum += weight * c * c;
    }
    return 2 * kPi * (major * major - sum) / a;
}

std::string Fixture(const std::string& name) {
    const char* dir = std::getenv("KIO_DRAWING_FIXTURES");
    return std::string(dir ? dir : ".") + "/" + name;
}

PartSummary Read(const std::string& path, const PartOptions& options = {}) {
    auto read = ReadPart(path, options);
    if (const auto* error = std::get_if<PartError>(&read))
        ADD_FAILURE() << PartErrorText(*error);
    return std::holds_alternative<PartSummary>(read) ? std::get<PartSummary>(read) : PartSummary{};
}

struct Case {
    const char* file;
    double length;
    int corners;
    int holes;
    double unitScale = 1;
    std::vector<std::string> layers = {};
};

class DxfFixture : public ::testing::TestWithParam<Case> {};

TEST_P(DxfFixture, GivesTheHandWorkedAnswer) {
    const Case& c = GetParam();
    PartOptions options;
    options.layers = c.layers;
    const PartSummary part = Read(Fixture(c.file), options);
    EXPECT_EQ(part.format, PartFormat::Dxf);
    EXPECT_NEAR(part.length, c.length, 1e-6);
    EXPECT_EQ(part.corners, c.corners);
    EXPECT_EQ(part.holes, c.holes);
    EXPECT_DOUBLE_EQ(part.unitScale, c.unitScale);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, DxfFixture,
    ::testing::Values(
        Case{"rectangle.dxf", 300, 4, 1}, Case{"rounded.dxf", 220 + 20 * kPi, 0, 1},
        Case{"slot.dxf", 100 + 20 * kPi, 0, 1}, Case{"slot-mirrored.dxf", 100 + 20 * kPi, 0, 1},
        Case{"circle.dxf", 50 * kPi, 0, 1}, Case{"gaps.dxf", 160 - 4 * 0.005, 4, 1}, Case{"open-u.dxf", 110, 2, 0},
        // plate 3x: 90 + a 6 mm circle; the mirrored slot
        Case{"blocks.dxf", 90 + 12 * kPi + 100 + 20 * kPi, 4, 3}, Case{"inch.dxf", 304.8, 4, 1, 25.4},
        Case{"spline.dxf", 5 * kPi, 0, 0}, Case{"ellipse.dxf", 1.5 * kEllipse40x20, 0, 1},
        // the hidden layers' circles are left out, OTHER's 7 mm circle is not
        Case{"layers.dxf", 300 + 14 * kPi, 4, 2}, Case{"layers.dxf", 300, 4, 1, 1, {"切割"}},
        Case{"layers-gbk.dxf", 300, 4, 1, 1, {"切割"}}, Case{"layers-gbk-copper.dxf", 300, 4, 1, 1, {"铜"}},
        Case{"layers-escaped.dxf", 300, 4, 1, 1, {"切割"}}, Case{"layers.dxf", 14 * kPi, 0, 1, 1, {"other"}},
        // large curves to the micrometre (the case's bound is 1e-6 mm)
        Case{"ellipse-r500.dxf", 1000 * kPi, 0, 1}, Case{"ellipse-500x250.dxf", EllipsePerimeter(500, 250), 0, 1}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name = std::to_string(param.index) + "_" + param.param.file;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// What the CAD program does not draw, or draws but never as a cut path, around the 100 x 50
// rectangle: left out, counted, and without a warning.
struct LeftOutCase {
    const char* file;
    PartLinetypes linetypes;
    double length;
    int corners;
    int holes;
    PartLeftOut leftOut;
};

class DxfLeftOut : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(DxfLeftOut, CountsWhatIsNotCut) {
    const LeftOutCase& c = GetParam();
    PartOptions options;
    options.linetypes = c.linetypes;
    const PartSummary part = Read(Fixture(c.file), options);
    EXPECT_NEAR(part.length, c.length, 1e-6);
    EXPECT_EQ(part.corners, c.corners);
    EXPECT_EQ(part.holes, c.holes);
    EXPECT_EQ(part.leftOut.paperSpace, c.leftOut.paperSpace);
    EXPECT_EQ(part.leftOut.notDrawn, c.leftOut.notDrawn);
    EXPECT_EQ(part.leftOut.neverCut, c.leftOut.neverCut);
    EXPECT_EQ(part.leftOut.gapped, c.leftOut.gapped);
    EXPECT_NEAR(part.leftOut.gappedLength, c.leftOut.gappedLength, 1e-6);
    EXPECT_EQ(part.leftOut.gappedCut, c.linetypes == PartLinetypes::All);
    EXPECT_TRUE(part.warnings.empty()) << FindingText(part.warnings.front());
}

constexpr auto kSolid = PartLinetypes::Solid;
// Centre line 110, circles of radius 5 (hidden layer) and 3 (a dashed pattern the table defines),
// the BYBLOCK circle of radius 2 placed with CENTER.
constexpr double kGapped = 110 + 10 * kPi + 6 * kPi + 4 * kPi;

INSTANTIATE_TEST_SUITE_P(
    Drawings, DxfLeftOut,
    ::testing::Values(
        // the frame's 4 lines and a circle on the active layout, a circle on a second one
        LeftOutCase{"paper-space.dxf", kSolid, 300, 4, 1, {6, 0, 0, 0, 0, false}},
        LeftOutCase{"invisible.dxf", kSolid, 300, 4, 1, {0, 1, 0, 0, 0, false}},
        // the radius 10 circle drawn continuous on the hidden layer, the BYBLOCK circle placed
        // with the layer's linetype
        LeftOutCase{"linetypes.dxf", kSolid, 300 + 20 * kPi + 4 * kPi, 4, 3, {0, 0, 0, 4, kGapped, false}},
        LeftOutCase{"linetypes.dxf", PartLinetypes::All, 300 + 24 * kPi + kGapped, 4, 6, {0, 0, 0, 4, kGapped, true}},
        // the block's rectangle on layer 0 takes the off layer, its frozen circle stays hidden, the
        // hole on its own layer is cut
        LeftOutCase{"block-off-layer.dxf", kSolid, 10 * kPi, 0, 1, {0, 5, 0, 0, 0, false}},
        LeftOutCase{"frozen-insert.dxf", kSolid, 300, 4, 1, {0, 1, 0, 0, 0, false}},
        // two dimensions, a text, a solid, a point, a hatch
        LeftOutCase{"dimensioned.dxf", kSolid, 300, 4, 1, {0, 0, 6, 0, 0, false}}),
    [](const ::testing::TestParamInfo<LeftOutCase>& param) {
        std::string name = std::to_string(param.index) + "_" + param.param.file;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Dxf, UnitOverrideReplacesTheDrawingsUnit) {
    PartOptions options;
    options.unitScale = UnitScaleFromName("mm");
    const PartSummary part = Read(Fixture("inch.dxf"), options);
    EXPECT_DOUBLE_EQ(part.unitScale, 1);
    EXPECT_NEAR(part.length, 12, 1e-9);
    // A 4 x 2 mm part is not implausible; a 4 x 2 m one would be.
    options.unitScale = UnitScaleFromName("m");
    EXPECT_NE(FindingText(Read(Fixture("inch.dxf"), options).warnings.back()).find("implausible"), std::string::npos);
}

// Each drawn layer's pieces, solid and gapped apart, by the CAD rules for blocks, whichever
// layers the reading takes; layers that draw nothing are not listed.
TEST(Dxf, LayerLengthsCountEveryDrawnLayer) {
    const auto layers = [](const std::string& file, std::vector<std::string> taken) {
        PartOptions options;
        options.layerLengths = true;
        options.layers = std::move(taken);
        auto read = ReadPart(Fixture(file), options);
        return std::holds_alternative<PartSummary>(read) ? std::get<PartSummary>(read).layers
                                                         : std::vector<PartLayer>{};
    };
    // Layer 0: the rectangle and the block's BYBLOCK circle placed continuous; the centre line,
    // the dashed circle and the circle placed with CENTER. EDGES: its continuous circle, and the
    // one that takes the layer's hidden lines.
    for (const std::vector<std::string>& taken : {std::vector<std::string>{}, std::vector<std::string>{"edges"}}) {
        const std::vector<PartLayer> found = layers("linetypes.dxf", taken);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].name, "0");
        EXPECT_NEAR(found[0].solid, 300 + 4 * kPi, 1e-6);
        EXPECT_NEAR(found[0].gapped, 110 + 6 * kPi + 4 * kPi, 1e-6);
        EXPECT_EQ(found[1].name, "EDGES");
        EXPECT_NEAR(found[1].solid, 20 * kPi, 1e-6);
        EXPECT_NEAR(found[1].gapped, 10 * kPi, 1e-6);
    }
    // The block on an off layer: only the hole on its own layer is drawn.
    const std::vector<PartLayer> off = layers("block-off-layer.dxf", {});
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].name, "HOLES");
    EXPECT_NEAR(off[0].solid, 10 * kPi, 1e-6);
    EXPECT_TRUE(Read(Fixture("linetypes.dxf")).layers.empty()); // only when asked
}

// A minimal R12 file: no header, no tables, just entities.
std::string Entities(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

const std::string kSquare = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                            "0\nLINE\n8\n0\n10\n10\n20\n0\n11\n10\n21\n10\n"
                            "0\nLINE\n8\n0\n10\n10\n20\n10\n11\n0\n21\n10\n"
                            "0\nLINE\n8\n0\n10\n0\n20\n10\n11\n0\n21\n0\n";

TEST(Dxf, LongSplineMeasuresAsADenseSampleOfIt) {
    const PartSummary part = Read(Fixture("spline-long.dxf"));
    // The reference: two million chords, with Richardson's step on the chord sums of half as many.
    std::ifstream in(Fixture("spline-long.dxf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Model model = std::get<Model>(ReadDxf(bytes));
    ASSERT_EQ(model.pieces.size(), 1u);
    const Spline& s = *std::get<Boxed<Spline>>(model.pieces[0].shape);
    const double reference = testing::ChordLength(s, 1 << 21);
    EXPECT_GT(reference, 6000);
    EXPECT_NEAR(part.length, reference, 1e-6);
}

TEST(Dxf, SplineOfDegree50IsMeasured) {
    // A Bezier curve of degree 50 with its control points evenly on a straight line: 50 mm long.
    std::string body = "0\nSPLINE\n8\n0\n71\n50\n72\n102\n73\n51\n";
    for (int i = 0; i < 102; ++i)
        body.append("40\n").append(i < 51 ? "0" : "1").append("\n");
    for (int i = 0; i <= 50; ++i)
        body.append("10\n").append(std::to_string(i)).append("\n20\n0\n");
    const auto part = std::get<PartSummary>(ReadPartBytes("s.dxf", Entities(body)));
    EXPECT_NEAR(part.length, 50, 1e-6);
    EXPECT_TRUE(part.warnings.empty());
}

TEST(Dxf, Polyline2dWithBulgesAndSplineFrameIsMeasuredOnTheCurve) {
    // A half-disc: a bulge 1 arc from (0,0) to (20,0), then back along the diameter; the vertex
    // flagged 16 is a spline frame point off the curve.
    const std::string body = "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n"
                             "0\nVERTEX\n8\n0\n10\n0\n20\n0\n42\n1\n"
                             "0\nVERTEX\n8\n0\n10\n99\n20\n99\n70\n16\n"
                             "0\nVERTEX\n8\n0\n10\n20\n20\n0\n"
                             "0\nSEQEND\n8\n0\n";
    const auto part = std::get<PartSummary>(ReadPartBytes("p.dxf", Entities(body)));
    EXPECT_NEAR(part.length, 10 * kPi + 20, 1e-9);
    EXPECT_EQ(part.corners, 2);
    EXPECT_EQ(part.holes, 1);
}

TEST(Dxf, DuplicatesCountOnceAndIgnoredEntitiesAreNoCutPath) {
    const std::string body = kSquare + kSquare + "0\nTEXT\n8\n0\n10\n0\n20\n0\n1\nhello\n" + "0\n3DSOLID\n8\n0\n" +
                             "0\nLINE\n8\n0\n10\n5\n20\n5\n11\n5\n21\n5\n";
    const auto part = std::get<PartSummary>(ReadPartBytes("p.dxf", Entities(body)));
    EXPECT_NEAR(part.length, 40, 1e-12);
    EXPECT_EQ(part.holes, 1);
    const auto has = [&part](const std::string& text) {
        for (const Finding& w : part.warnings)
            if (FindingText(w).find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("4 duplicate entities counted once"));
    EXPECT_TRUE(has("1 zero-length pieces skipped"));
    EXPECT_TRUE(has("1 3DSOLID (not supported) skipped"));
    EXPECT_FALSE(has("TEXT"));
}

TEST(Dxf, SectionsWithNothingToCutArePassedOver) {
    // AutoCAD 2007 and later save a preview bitmap whose data has no entity heads.
    const std::string text = "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nX\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + kSquare +
                             "0\nENDSEC\n0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n00FF00FF\n0\nENDSEC\n0\nEOF\n";
    const auto read = ReadPartBytes("p.dxf", text);
    ASSERT_TRUE(std::holds_alternative<PartSummary>(read)) << PartErrorText(std::get<PartError>(read));
    EXPECT_NEAR(std::get<PartSummary>(read).length, 40, 1e-12);
    EXPECT_TRUE(std::get<PartSummary>(read).warnings.empty());
}

TEST(Dxf, BlockThatInsertsItselfIsSkippedWithAWarning) {
    const std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nLOOP\n10\n0\n20\n0\n" + kSquare +
                             "0\nINSERT\n8\n0\n2\nLOOP\n10\n20\n20\n0\n0\nENDBLK\n0\nENDSEC\n" +
                             Entities("0\nINSERT\n8\n0\n2\nLOOP\n10\n0\n20\n0\n");
    const auto part = std::get<PartSummary>(ReadPartBytes("p.dxf", text));
    EXPECT_NEAR(part.length, 40, 1e-12);
    EXPECT_NE(FindingText(part.warnings.front()).find("inserts itself"), std::string::npos);
}

TEST(Dxf, HostileArrayOfArraysIsRefusedNotExpanded) {
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n10\n0\n20\n0\n" + kSquare + "0\nENDBLK\n";
    for (int i = 1; i < 4; ++i)
        text += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nB" + std::to_string(i - 1) +
                "\n70\n1000\n71\n1000\n44\n20\n45\n20\n0\nENDBLK\n";
    text += "0\nENDSEC\n" + Entities("0\nINSERT\n8\n0\n2\nB3\n");
    const auto read = ReadPartBytes("p.dxf", text);
    ASSERT_TRUE(std::holds_alternative<PartError>(read));
    EXPECT_NE(PartErrorText(std::get<PartError>(read)).find("at most 5000000 pieces"), std::string::npos);
}

std::string LineWith(const std::string& groups, double y) {
    return "0\nLINE\n8\n0\n" + groups + "10\n0\n20\n" + std::to_string(y) + "\n11\n10\n21\n" + std::to_string(y) + "\n";
}

TEST(Dxf, GappedLinetypesAreToldByTheTableElseByTheirName) {
    // CENTER's table entry has no gap, MYDASH's has; without an entry the name tells.
    const std::string tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n"
                               "0\nLTYPE\n2\nCENTER\n73\n1\n49\n5\n"
                               "0\nLTYPE\n2\nMyDash\n73\n2\n49\n5\n49\n-1\n0\nENDTAB\n0\nENDSEC\n";
    const std::string body = kSquare + LineWith("6\nCENTER\n", 20) + LineWith("6\nMYDASH\n", 30) +
                             LineWith("6\nhidden2\n", 40) + LineWith("6\nACAD_ISO02W100\n", 50) +
                             LineWith("6\nBORDER\n", 60) + LineWith("6\nCONTINUOUS\n", 70) +
                             LineWith("6\nBYBLOCK\n", 80);
    const auto part = std::get<PartSummary>(ReadPartBytes("p.dxf", tables + Entities(body)));
    EXPECT_NEAR(part.length, 40 + 30, 1e-9); // CENTER, CONTINUOUS and BYBLOCK (outside a block) are cut
    EXPECT_EQ(part.leftOut.gapped, 4u);
    EXPECT_NEAR(part.leftOut.gappedLength, 40, 1e-9);
}

TEST(Dxf, PaperSpacePolylineGoesWithItsVerticesQuietly) {
    const std::string body = "0\nPOLYLINE\n67\n1\n8\n0\n66\n1\n70\n1\n"
                             "0\nVERTEX\n67\n1\n8\n0\n10\n0\n20\n0\n"
                             "0\nVERTEX\n67\n1\n8\n0\n10\n400\n20\n0\n"
                             "0\nVERTEX\n67\n1\n8\n0\n10\n400\n20\n300\n"
                             "0\nSEQEND\n67\n1\n8\n0\n" +
                             kSquare;
    const auto part = std::get<PartSummary>(ReadPartBytes("p.dxf", Entities(body)));
    EXPECT_NEAR(part.length, 40, 1e-9);
    EXPECT_EQ(part.leftOut.paperSpace, 1u);
    EXPECT_TRUE(part.warnings.empty());
}

TEST(Dxf, SplineOfTooHighADegreeSaysSo) {
    // A valid Bezier curve one degree above the highest measured: p + 1 control points, p + 1
    // knots 0 and p + 1 knots 1.
    const int p = kMaxSplineDegree + 1;
    std::string spline = "0\nSPLINE\n8\n0\n71\n" + std::to_string(p) + "\n";
    for (int i = 0; i < 2 * (p + 1); ++i)
        spline += "40\n" + std::string(i <= p ? "0" : "1") + "\n";
    for (int i = 0; i <= p; ++i)
        spline += "10\n" + std::to_string(i) + "\n20\n0\n";
    const auto part = std::get<PartSummary>(ReadPartBytes("p.dxf", Entities(kSquare + spline)));
    ASSERT_EQ(part.warnings.size(), 1u);
    EXPECT_EQ(FindingText(part.warnings[0]), "1 SPLINE (degree " + std::to_string(p) + " is above the supported " +
                                                 std::to_string(kMaxSplineDegree) + ") skipped");
}

struct ErrorCase {
    std::string text;
    PartErrorCode code;
    std::string message;
};

TEST(Dxf, RefusesWhatIsNotAnAsciiDxfSayingWhereAndWhat) {
    const ErrorCase cases[] = {
        {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(2, '\0'), PartErrorCode::BinaryDxf,
         "d.dxf: expected an ASCII DXF; binary DXF is not supported"},
        {Entities("0\nLINE\nx\n0\n"), PartErrorCode::BadDxf,
         "d.dxf:7: expected a group code (an integer from -5 to 1071), found \"x\""},
        {Entities("0\nLINE\n10\n1e999\n"), PartErrorCode::BadDxf, "d.dxf:8: expected a number for group code 10"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", PartErrorCode::BadDxf,
         "d.dxf:8: expected a value for group code 10, found the end of the file"},
        {"0\nSECTION\n2\nENTITIES\n10\n5\n", PartErrorCode::BadDxf,
         "d.dxf:5: expected a group code 0 starting an entity"},
    };
    for (const ErrorCase& c : cases) {
        const auto read = ReadPartBytes("d.dxf", c.text);
        ASSERT_TRUE(std::holds_alternative<PartError>(read)) << c.message;
        EXPECT_EQ(std::get<PartError>(read).code, c.code);
        EXPECT_EQ(PartErrorText(std::get<PartError>(read)).substr(0, c.message.size()), c.message);
    }
}

} // namespace
} // namespace kio::drawing
