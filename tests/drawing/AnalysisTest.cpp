// Chaining, corners, holes and warnings on pieces made in code.

#include "Analysis.h"
#include "FindingText.h"

#include "support/ChordLength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace kio::drawing {
namespace {

Piece L(Vec2 a, Vec2 b, int path = -1) {
    return Piece{Line{a, b}, 0, path};
}

std::vector<Piece> Polygon(int sides, double radius, double gap = 0) {
    std::vector<Piece> pieces;
    for (int i = 0; i < sides; ++i) {
        const double a0 = 2 * std::numbers::pi * i / sides, a1 = 2 * std::numbers::pi * (i + 1) / sides;
        const Vec2 p0{radius * std::cos(a0), radius * std::sin(a0)}, p1{radius * std::cos(a1), radius * std::sin(a1)};
        const Vec2 d = (1 / Distance(p0, p1)) * (p1 - p0);
        pieces.push_back(L(p0, p1 - gap * d));
    }
    return pieces;
}

bool Warned(const Analysis& a, const std::string& text) {
    return std::any_of(a.warnings.begin(), a.warnings.end(),
                       [&text](const Finding& w) { return FindingText(w).find(text) != std::string::npos; });
}

TEST(Analysis, CornerAngleDecidesWhichTurnsAreCorners) {
    const std::vector<Piece> hexagon = Polygon(6, 20); // turns of 60 degrees
    const std::pair<double, int> cases[] = {{kDefaultCornerAngle, 6}, {59.9, 6}, {60.1, 0}, {1, 6}};
    for (const auto& [angle, corners] : cases)
        EXPECT_EQ(Analyse(hexagon, {kDefaultTolerance, angle}).corners, corners) << angle;
    // A curve drawn as 72 chords turns 5 degrees a chord: no corners at the default.
    EXPECT_EQ(Analyse(Polygon(72, 20), {}).corners, 0);
}

TEST(Analysis, ToleranceBridgesGapsWithoutLengthAndWarnsOfTheOthers) {
    const std::vector<Piece> square = Polygon(4, 10, 0.05);
    const Analysis tight = Analyse(square, {0.01, kDefaultCornerAngle});
    EXPECT_EQ(tight.holes, 0);
    EXPECT_EQ(tight.contours.size(), 4u);
    EXPECT_TRUE(Warned(tight, "gap of 0.050 mm at"));
    const Analysis loose = Analyse(square, {0.1, kDefaultCornerAngle});
    EXPECT_EQ(loose.holes, 1);
    EXPECT_EQ(loose.corners, 4);
    EXPECT_NEAR(loose.length, 4 * (std::sqrt(200.0) - 0.05), 1e-9);
    EXPECT_FALSE(Warned(loose, "gap"));
}

TEST(Analysis, PiecesShorterThanTheToleranceAreDroppedBeforeCornerCounting) {
    // A 0.004 mm notch at a corner would otherwise add two corners.
    std::vector<Piece> pieces{L({0, 0}, {10, 0}),           L({10, 0}, {10, 0.004}), L({10, 0.004}, {10.004, 0.004}),
                              L({10.004, 0.004}, {10, 10}), L({10, 10}, {0, 10}),    L({0, 10}, {0, 0})};
    const Analysis a = Analyse(pieces, {});
    EXPECT_EQ(a.holes, 1);
    EXPECT_EQ(a.corners, 4);
    EXPECT_TRUE(Warned(a, "2 pieces shorter than the tolerance skipped"));
}

TEST(Analysis, OrderAndDirectionOfLoosePiecesChangeNothing) {
    // Two squares, an open zigzag and a T: branches make the order matter unless it is fixed.
    std::vector<Piece> pieces = Polygon(4, 10);
    for (const Piece& p : Polygon(4, 3))
        pieces.push_back(Transformed(p, Affine::Translate(40, 0)));
    pieces.push_back(L({0, 20}, {5, 25}));
    pieces.push_back(L({5, 25}, {10, 20}));
    pieces.push_back(L({5, 25}, {5, 30}));
    const Analysis first = Analyse(pieces, {});
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(pieces.begin(), pieces.end(), random);
        for (Piece& p : pieces)
            if (random() % 2)
                p = Reversed(p);
        const Analysis again = Analyse(pieces, {});
        ASSERT_EQ(again.contours.size(), first.contours.size());
        for (std::size_t i = 0; i < first.contours.size(); ++i) {
            EXPECT_EQ(again.contours[i].closed, first.contours[i].closed);
            EXPECT_NEAR(again.contours[i].length, first.contours[i].length, 1e-9);
            EXPECT_EQ(again.contours[i].corners, first.contours[i].corners);
            EXPECT_NEAR(Distance(again.contours[i].start, first.contours[i].start), 0, 1e-9);
        }
    }
    EXPECT_EQ(first.holes, 2);
}

TEST(Analysis, ProgramPathsKeepTheirOrderAndCloseWhereTheyStarted) {
    // A lead-in, a square and the lead-out back along the lead-in; then an open cut.
    const std::vector<Piece> pieces{L({0, 0}, {5, 0}, 0),    L({5, 0}, {5, 5}, 0),    L({5, 5}, {15, 5}, 0),
                                    L({15, 5}, {15, -5}, 0), L({15, -5}, {5, -5}, 0), L({5, -5}, {5, 0}, 0),
                                    L({5, 0}, {0, 0}, 0),    L({30, 0}, {40, 0}, 1),  L({40, 0}, {40, 10}, 1)};
    const Analysis a = Analyse(pieces, {});
    ASSERT_EQ(a.contours.size(), 2u);
    EXPECT_TRUE(a.contours[0].closed);
    // Into the square, its four corners, out of it, and the 180-degree turn at the start hole.
    EXPECT_EQ(a.contours[0].corners, 7);
    EXPECT_FALSE(a.contours[1].closed);
    EXPECT_EQ(a.contours[1].corners, 1);
    // The wire is threaded once for each path, closed or not.
    EXPECT_EQ(a.holes, 2);
    EXPECT_TRUE(a.contours[0].cutPath && a.contours[1].cutPath);
}

// A whole circle of radius 500 as a rational quadratic spline of four quarters.
Spline CircleSpline(double r) {
    const double w = std::sqrt(0.5);
    return Spline{2,
                  {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
                  {{r, 0}, {r, r}, {0, r}, {-r, r}, {-r, 0}, {-r, -r}, {0, -r}, {r, -r}, {r, 0}},
                  {1, w, 1, w, 1, w, 1, w, 1},
                  0,
                  4};
}

// A Bezier curve of degree 50: control points on a wave 2 m long.
Spline Degree50() {
    Spline s;
    s.degree = 50;
    for (int i = 0; i <= 50; ++i)
        s.points.push_back({40.0 * i, 300 * std::sin(i * 0.9)});
    s.knots.assign(51, 0);
    s.knots.resize(102, 1);
    s.t1 = 1;
    return s;
}

// 65536 chords, with Richardson's step on the sum of half as many.
double DenseLength(const Spline& s) {
    return testing::ChordLength(s, 1 << 16);
}

TEST(Analysis, CurvesMeasureToAMicrometreAtAnySize) {
    const struct {
        const char* name;
        Piece piece;
        double length;
    } cases[] = {
        {"circle as ellipse", Piece{Ellipse{{3, 4}, {500, 0}, {0, 500}, 0, 2 * std::numbers::pi}},
         1000 * std::numbers::pi},
        {"circle as ellipse, backwards", Piece{Ellipse{{0, 0}, {0, 500}, {-500, 0}, 2 * std::numbers::pi, 0}},
         1000 * std::numbers::pi},
        {"rational circle", Piece{CircleSpline(500)}, 1000 * std::numbers::pi},
        {"tiny rational circle", Piece{CircleSpline(0.002)}, 0.004 * std::numbers::pi},
        {"degree 50", Piece{Degree50()}, DenseLength(Degree50())},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Length(c.piece), c.length, 1e-6) << c.name;
}

TEST(Analysis, AWildSplineEndsInAMoment) {
    // Weights of wildly different size: the guard ends the work with a finite length.
    Spline s = Degree50();
    for (int i = 0; i <= 50; ++i)
        s.weights.push_back(i % 2 != 0 ? 1e-12 : 1e12);
    const double length = Length(Piece{s});
    EXPECT_TRUE(std::isfinite(length));
}

TEST(Analysis, APieceAsLongAsTheToleranceIsKept) {
    // Twelve moves of 0.010 mm at awkward coordinates: the sums come out a hair either side.
    std::vector<Piece> pieces;
    pieces.reserve(12);
    for (int i = 0; i < 12; ++i)
        pieces.push_back(L({123.456 + 0.01 * i, 77.7}, {123.456 + 0.01 * (i + 1), 77.7}, 0));
    const Analysis a = Analyse(pieces, {});
    EXPECT_NEAR(a.length, 0.12, 1e-9);
    EXPECT_FALSE(Warned(a, "shorter than the tolerance"));
}

TEST(Analysis, MovingTheDrawingChangesNothing) {
    // Near-duplicates (a line and a circle) 0.005 mm apart, a gap of 0.008 bridged, one of 0.012
    // not, a centre mark on a corner: on a grid some of these fall either side of a cell edge.
    std::vector<Piece> pieces = Polygon(4, 10);
    pieces.push_back(L({10.004, 0.003}, {0.003, 10.004}));
    pieces.push_back(L({10, 0}, {20, 0}));
    pieces.push_back(L({30, 30}, {40, 30}));
    pieces.push_back(L({40.008, 30}, {50, 30}));
    pieces.push_back(L({50.012, 30}, {60, 30}));
    pieces.push_back(Piece{Arc{{60, 0}, 5, 0, 2 * std::numbers::pi}});
    pieces.push_back(Piece{Arc{{60.003, 0.004}, 5, 0.0005, 2 * std::numbers::pi}});
    // Two whole ellipses on one major axis: the same ends and middles, but two different cuts.
    pieces.push_back(Piece{Ellipse{{0, -50}, {20, 0}, {0, 10}, 0, 2 * std::numbers::pi}});
    pieces.push_back(Piece{Ellipse{{0, -50}, {20, 0}, {0, 30}, 0, 2 * std::numbers::pi}});
    const Analysis first = Analyse(pieces, {});
    EXPECT_TRUE(Warned(first, "2 duplicate entities counted once"));
    EXPECT_TRUE(Warned(first, "gap of 0.012 mm"));
    EXPECT_TRUE(Warned(first, "3 ends meet"));
    for (const Vec2 shift : {Vec2{0.004, 0.003}, Vec2{0.0051, -0.0049}, Vec2{-0.00999, 0.00501}, Vec2{1000.005, -7.3},
                             Vec2{12345.6789, 9876.54321}, Vec2{-98765.4321, 0.0025}}) {
        std::vector<Piece> moved;
        moved.reserve(pieces.size());
        for (const Piece& p : pieces)
            moved.push_back(Transformed(p, Affine::Translate(shift.x, shift.y)));
        const Analysis a = Analyse(moved, {});
        EXPECT_NEAR(a.length, first.length, 1e-6) << shift.x << ", " << shift.y;
        EXPECT_EQ(a.corners, first.corners) << shift.x << ", " << shift.y;
        EXPECT_EQ(a.holes, first.holes) << shift.x << ", " << shift.y;
        EXPECT_EQ(a.contours.size(), first.contours.size()) << shift.x << ", " << shift.y;
        EXPECT_EQ(a.warnings.size(), first.warnings.size()) << shift.x << ", " << shift.y;
    }
}

TEST(Analysis, ThreeOrMoreEndsMeetingAreNamed) {
    std::vector<Piece> square = Polygon(4, 10);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i].source = 10 + i;
    EXPECT_FALSE(Warned(Analyse(square, {}), "ends meet"));
    // A centre line from the corner at (10, 0) outwards.
    std::vector<Piece> marked = square;
    marked.push_back(Piece{Line{{10, 0}, {20, 0}}, 30, -1});
    const Analysis a = Analyse(marked, {});
    EXPECT_TRUE(Warned(a, "3 ends meet at (10.000, 0.000) (pieces of lines 10, 13, 30)")) << FindingText(a.warnings[0]);
    // Each contour's pieces by their file lines, in the order they were joined.
    std::size_t listed = 0;
    for (const Contour& c : a.contours)
        listed += c.pieces;
    EXPECT_EQ(a.pieceSources.size(), listed);
}

TEST(Analysis, ImplausibleExtentsAreWarnedOf) {
    EXPECT_TRUE(Warned(Analyse(Polygon(4, 2000), {}), "implausible"));
    EXPECT_TRUE(Warned(Analyse(Polygon(4, 0.04), {0.001, 30}), "implausible"));
    EXPECT_FALSE(Warned(Analyse(Polygon(4, 100), {}), "implausible"));
}

} // namespace
} // namespace kio::drawing
