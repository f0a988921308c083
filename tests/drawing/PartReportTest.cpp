// What the estimate prints of a part: text lines, the contour table and the JSON object.

#include "PartReport.h"

#include <gtest/gtest.h>

namespace kio::drawing {
namespace {

// The length and the start's x carry digits beyond the third decimal, so the tests below see the
// rounding. The length is already in millimetres: the reports print 304.8 and do not apply the
// unit scale again.
PartSummary Sample() {
    PartSummary part;
    part.file = "plate.dxf";
    part.unitScale = 25.4;
    part.length = 304.80000000004;
    part.corners = 4;
    part.holes = 1;
    part.contours = {{true, 304.80000000004, 4, {1.0004, -2}, 4}};
    part.warnings = {{FindingCode::DxfSkippedUnsupported, {"1", "TEXT"}, {}}};
    return part;
}

TEST(PartReport, TextLinesAndTable) {
    EXPECT_EQ(PartTextLines(Sample()),
              (std::vector<std::string>{"part: plate.dxf", "length: 304.800", "corners: 4", "holes: 1"}));
    EXPECT_EQ(PartWarningLines(Sample()), std::vector<std::string>{"warning: 1 TEXT (not supported) skipped"});
    // Without piece sources the table has no "lines:" rows.
    EXPECT_EQ(ContourTableLines(Sample()),
              (std::vector<std::string>{"contour  closed    length(mm)  corners  start(mm)",
                                        "      1  yes          304.800        4  1.000, -2.000",
                                        "  total  1            304.800        4"}));
}

TEST(PartReport, TableListsThePiecesOfEachContourByTheirLines) {
    PartSummary part = Sample();
    part.contours.push_back({false, 10, 0, {5, 5}, 2, 4});
    part.pieceSources = {12, 40, 13, 11, 7, 8};
    const std::vector<std::string> lines = ContourTableLines(part);
    // Header, two rows for each of the two contours, and the total. The lines keep the order of
    // the pieces and are not sorted.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "         lines: 12 40 13 11");
    EXPECT_EQ(lines[4], "         lines: 7 8");
}

TEST(PartReport, JsonHasExactlyTheNamedKeys) {
    const nlohmann::json json = PartJson(Sample());
    // Whole objects are compared, so an extra key fails as a missing one does. Unlike the text
    // lines, left_out is there even when its counts are zero.
    EXPECT_EQ(json, nlohmann::json::parse(R"({"file": "plate.dxf", "format": "dxf", "unit_scale": 25.4,
        "length": 304.8, "corners": 4, "holes": 1,
        "contours": [{"closed": true, "length": 304.8, "corners": 4, "start": [1.0, -2.0]}],
        "warnings": ["1 TEXT (not supported) skipped"],
        "findings": [{"code": "dxf_skipped_unsupported", "values": ["1", "TEXT"]}],
        "left_out": {"paper_space": 0, "not_drawn": 0, "never_cut": 0, "gapped_linetypes": 0,
                     "gapped_length": 0.0, "gapped_cut": false}})"));
}

TEST(PartReport, WhatIsNotCutHasALineForEachKindThereIs) {
    PartSummary part = Sample();
    // The 12 is the never-cut count and the 3 the gapped one, though the gapped line is printed
    // first.
    part.leftOut = {2, 1, 12, 3, 80.0004, false};
    EXPECT_EQ(PartLeftOutLines(part),
              (std::vector<std::string>{"paper space: 2 entities, not cut",
                                        "not drawn: 1 entity (invisible, or on a layer that is off or frozen), not cut",
                                        "gapped linetypes: 3 entities, 80.000 mm, not cut",
                                        "never cut: 12 entities (text, dimensions, hatches and the like)"}));
    // Kinds with a count of zero get no line, a count of 1 takes the singular, and the last flag
    // turns "not cut" into "cut".
    part.leftOut = {0, 0, 0, 1, 5, true};
    EXPECT_EQ(PartLeftOutLines(part), std::vector<std::string>{"gapped linetypes: 1 entity, 5.000 mm, cut"});
    EXPECT_EQ(PartTextLines(part).back(), "gapped linetypes: 1 entity, 5.000 mm, cut");
}

} // namespace
} // namespace kio::drawing
