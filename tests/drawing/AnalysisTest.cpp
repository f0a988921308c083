// Chaining, corners, holes and warnings on pieces made in code.

#include "Analysis.h"
#include "FindingText.h"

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
    EXPECT_EQ(a.holes, 1);
}

TEST(Analysis, ImplausibleExtentsAreWarnedOf) {
    EXPECT_TRUE(Warned(Analyse(Polygon(4, 2000), {}), "implausible"));
    EXPECT_TRUE(Warned(Analyse(Polygon(4, 0.04), {0.001, 30}), "implausible"));
    EXPECT_FALSE(Warned(Analyse(Polygon(4, 100), {}), "implausible"));
}

} // namespace
} // namespace kio::drawing
