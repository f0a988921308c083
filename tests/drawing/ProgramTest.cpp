// 3B and ISO programs: the same two parts (a hole cut from its centre with a lead-in and a
// lead-out, and a three-quarter disc) must give the same answer in every form.

#include "FindingText.h"
#include "Part.h"
#include "PartReport.h"
#include "ThreeBReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace kio::drawing {
namespace {

constexpr double kPi = std::numbers::pi;

// Circle: 10 + 20 pi + 10, corners at both ends of the circle and the 180-degree turn where the
// lead-out meets the lead-in. Three-quarter disc: 10 + 15 pi + 10, three right angles.
constexpr double kLength = 40 + 35 * kPi;
constexpr int kCorners = 6;
constexpr int kHoles = 2;

const char* const kThreeB = "B10000B0B10000GXL1\r\n"
                            "B10000 B0 B40000 GY NR1\n"
                            "B 10000 B 0 B 10000 GX L3\n"
                            "D\n"
                            "B50000B0B50000GXL1\n" // the jump, wire cut: not cut length
                            "D\n"
                            "N7: B8000 B6000 B8000 GX L1 B8000 B6000 B34000 GX NR1\n"
                            "b6000 b8000 b8000 gy l2\n"
                            "DD\n";

const char* const kIsoAbsolute = "%\n"
                                 "O0001 (PART)\n"
                                 "N10 G92 X0 Y0\n"
                                 "N20 G90 G01 X10. Y0 ; lead-in\n"
                                 "N30 G03 X10. Y0 I-10. J0 (full circle)\n"
                                 "N40 G01 X0 Y0\n"
                                 "N50 M00\n"
                                 "N60 G00 X50. Y0\n"
                                 "N70 G01 X58. Y6.\n"
                                 "/N80 G03 X56. Y-8. I-8. J-6.\n"
                                 "N90 G01 X50000 Y0\n"
                                 "N100 M02\n"
                                 "G01 X999. Y999.\n"
                                 "%\n";

// The disc cut the other way round, with R (negative: more than half a circle).
const char* const kIsoIncremental = "G92 X0 Y0\n"
                                    "G91 G01 X10. Y0.\n"
                                    "G03 I-10. J0\n"
                                    "G01 X-10. Y0\n"
                                    "G00 X50. Y0\n"
                                    "G01 X6. Y-8.\n"
                                    "G02 X2. Y14. R-10.\n"
                                    "G01 X-8. Y-6.\n"
                                    "M30\n";

TEST(Programs, ThreeBAndIsoFormsOfOnePartAgree) {
    const std::pair<const char*, const char*> programs[] = {
        {"part.3b", kThreeB}, {"part.nc", kIsoAbsolute}, {"part.txt", kIsoIncremental}};
    for (const auto& [name, text] : programs) {
        const auto read = ReadPartBytes(name, text);
        ASSERT_TRUE(std::holds_alternative<PartSummary>(read)) << PartErrorText(std::get<PartError>(read));
        const auto& part = std::get<PartSummary>(read);
        EXPECT_STREQ(FormatName(part.format), std::string(name).ends_with(".3b") ? "3b" : "iso") << name;
        EXPECT_NEAR(part.length, kLength, 1e-6) << name;
        EXPECT_EQ(part.corners, kCorners) << name;
        EXPECT_EQ(part.holes, kHoles) << name;
        ASSERT_EQ(part.contours.size(), 2u) << name;
        EXPECT_NEAR(part.contours[1].start.x, 50, 1e-9) << name;
        EXPECT_TRUE(part.warnings.empty()) << name << ": " << FindingText(part.warnings.front());
    }
}

TEST(Programs, ThreeBArcEndsWhereItsCountRunsOut) {
    struct Case {
        Vec2 start;
        bool ccw;
        bool countX;
        double count;
        double sweep;
    };
    const Case cases[] = {
        {{10, 0}, true, false, 40, 2 * kPi}, // full circle counted along Y
        {{10, 0}, true, true, 40, 2 * kPi},  // and along X
        {{8, 6}, true, true, 34, 1.5 * kPi}, // across four quadrants, ending inside the fourth
        {{8, 6}, true, false, 26, 1.5 * kPi},
        {{8, 6}, false, true, 6, -0.5 * kPi}, // clockwise through the +X axis
        {{8, 6}, false, false, 14, -0.5 * kPi},
        {{0, -10}, false, true, 10, -0.5 * kPi},                             // starting on an axis
        {{10, 0}, true, true, 41, -std::numeric_limits<double>::infinity()}, // longer than the circle
    };
    for (const Case& c : cases) {
        const double sweep = ThreeBArcSweep(c.start, c.ccw, c.countX, c.count);
        if (std::isinf(c.sweep))
            EXPECT_EQ(sweep, c.sweep);
        else
            EXPECT_NEAR(sweep, c.sweep, 1e-9) << c.start.x << "," << c.start.y << " J " << c.count;
    }
}

TEST(Programs, InchesAndTheLeastInputIncrement) {
    const std::pair<const char*, double> cases[] = {
        {"G01 X12345 Y0", 12.345},  {"G20 G01 X1. Y0", 25.4},  {"G20 G01 X10000", 25.4},
        {"G01 X.5\nG01 X-.5", 1.5}, {"G01 X10.\nG04 X5.", 10}, {"G18 G02 X10. Z5. I5. K0", 10},
    };
    for (const auto& [text, length] : cases) {
        const auto read = ReadPartBytes("p.nc", text);
        ASSERT_TRUE(std::holds_alternative<PartSummary>(read)) << text;
        EXPECT_NEAR(std::get<PartSummary>(read).length, length, 1e-9) << text;
    }
    const auto taper = std::get<PartSummary>(ReadPartBytes("p.nc", "G01 X10. U0.5"));
    EXPECT_EQ(FindingText(taper.warnings.front()), "taper moves (U/V) counted by their XY path");
}

// Three holes, each cut from its centre: a 1 mm lead-in, a circle of radius 1 and the lead-out.
// `move` takes the wire to each centre: a rapid move (G00) or a new origin (G92).
std::string ThreeHoles(const std::string& move) {
    std::string text = "G90 G92 X0 Y0\n";
    for (int i = 0; i < 3; ++i) {
        const std::string x = std::to_string(20 * i);
        text.append(move).append(" X").append(x).append(". Y0\nG01 X").append(std::to_string(20 * i + 1));
        text.append(". Y0\nG03 I-1. J0\nG01 X").append(x).append(". Y0\n");
    }
    return text + "M02\n";
}

TEST(Programs, EveryCutPathIsOneThreadingAndOneStartHole) {
    const double each = 2 + 2 * kPi;
    const struct {
        const char* name;
        std::string text;
        double length;
        int holes;
        std::string starts;
    } cases[] = {
        {"rapid moves", ThreeHoles("G00"), 3 * each, 3, "(0.000, 0.000), (20.000, 0.000), (40.000, 0.000)"},
        {"G92", ThreeHoles("G92"), 3 * each, 3, "(0.000, 0.000), (20.000, 0.000), (40.000, 0.000)"},
        // One hole cut three times, the machine stopped in between.
        {"stops",
         "G92 X0 Y0\nG01 X1.\nG03 I-1. J0\nG01 X0\nM00\nG01 X1.\nG03 I-1. J0\nG01 X0\nM01\n"
         "G01 X1.\nG03 I-1. J0\nG01 X0\nM30\n",
         3 * each, 3, "(0.000, 0.000), (0.000, 0.000), (0.000, 0.000)"},
        // Two open cuts from the edge of the blank: threaded twice, closed or not.
        {"open cuts", "G92 X0 Y0\nG01 X10.\nG00 X0 Y5.\nG01 X10.\nM30\n", 20, 2, "(0.000, 0.000), (0.000, 5.000)"},
        // 3B: D stops the wire; the moves up to the next D are the jump to the next hole.
        {"3B",
         "B1000B0B1000GXL1\nD\nB9000B0B9000GXL1\nD\nB1000B0B1000GXL1\nD\nB9000B0B9000GXL1\nD\n"
         "B1000B0B1000GXL1\nDD\n",
         3, 3, "(0.000, 0.000), (10.000, 0.000), (20.000, 0.000)"},
        // Twelve moves of 0.010 mm, the tolerance, are all kept.
        {"0.010 mm moves",
         "G92 X123.456 Y7.\nG91 G01 X.01\nX.01\nX.01\nX.01\nX.01\nX.01\nX.01\nX.01\nX.01\n"
         "X.01\nX.01\nX.01\nM02\n",
         0.12, 1, "(123.456, 7.000)"},
    };
    for (const auto& c : cases) {
        const auto read = ReadPartBytes(c.name, c.text);
        ASSERT_TRUE(std::holds_alternative<PartSummary>(read))
            << c.name << ": " << PartErrorText(std::get<PartError>(read));
        const auto& part = std::get<PartSummary>(read);
        EXPECT_NEAR(part.length, c.length, 1e-9) << c.name;
        EXPECT_EQ(part.holes, c.holes) << c.name;
        EXPECT_TRUE(part.warnings.empty()) << c.name << ": " << FindingText(part.warnings.front());
        EXPECT_EQ(PartTextLines(part).back(), "start holes: one per cut path, at " + c.starts) << c.name;
    }
}

TEST(Programs, RefuseGarbageSayingWhereAndWhat) {
    const std::pair<const char*, const char*> cases[] = {
        {"B10 B20 BXX GX L1", "p:1:10: expected the count direction GX or GY, found \"XX GX L1\""},
        {"B1 B1 B1 GX L5", "p:1:14: expected a quadrant 1 to 4, found \"5\""},
        {"B1000 B0 B1000 GX L1\nhello", "p:2:1: expected B (a 3B command), D or DD, found \"hello\""},
        {"B10 B0 B41 GX NR1", "p:1:1: expected a count length J no longer than the whole circle"},
        {"G01 X10 @", "p:1:9: expected a word (a letter and a number), found \"@\""},
        {"G01 X", "p:1:5: expected a number of 1 to 15 digits after X"},
        {"G01 X1. (unclosed", "p:1:9: expected a comment closed with ')'"},
        {"G02 X10. Y0 R2.", "p:1:1: expected an arc radius R at least half the distance"},
        {"G02 X10. Y0", "p:1:1: expected an arc's centre (I, J) or radius (R)"},
        {"hello", "p: expected a DXF drawing, a 3B program or an ISO (G-code) program"},
    };
    for (const auto& [text, message] : cases) {
        const auto read = ReadPartBytes("p", text);
        ASSERT_TRUE(std::holds_alternative<PartError>(read)) << text;
        EXPECT_EQ(PartErrorText(std::get<PartError>(read)).substr(0, std::string(message).size()), message);
    }
}

} // namespace
} // namespace kio::drawing
