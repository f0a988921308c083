#pragma once
// A part's summary in the words and shapes the estimate prints: text lines, a table of contours
// for checking, and a JSON object.

#include "Part.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kio::drawing {

// "part: FILE", "length: 123.456", "corners: 8", "holes: 2"; for a program also where its start
// holes are: "start holes: one per cut path, at (X, Y), ..."; then what the drawing holds that is
// not cut, a line for each kind it has (PartLeftOutLines).
std::vector<std::string> PartTextLines(const PartSummary& part);
// "paper space: 2 entities, not cut", "not drawn: ...", "gapped linetypes: 4 entities, 80.000 mm,
// not cut" (or "cut"), "never cut: 12 entities (...)": only the kinds the drawing has.
std::vector<std::string> PartLeftOutLines(const PartSummary& part);
// "warning: ..." lines, one per warning.
std::vector<std::string> PartWarningLines(const PartSummary& part);
// "FILE:LINE:COLUMN: expected ..." or "FILE: ...".
std::string PartErrorText(const PartError& error);
// {"code", "values", "line", "column"}, the last two when known: a finding for scripts.
nlohmann::json FindingJson(const Finding& finding);
// One row per contour: number, closed or open, length, corners, start point, then the file lines
// of its pieces in their order when known; a total row.
std::vector<std::string> ContourTableLines(const PartSummary& part);
// {"file", "format", "unit_scale", "length", "corners", "holes",
//  "contours": [{"closed", "length", "corners", "start": [x, y]}], "warnings": [...],
//  "findings": [...], "left_out": {"paper_space", "not_drawn", "never_cut", "gapped_linetypes",
//  "gapped_length", "gapped_cut"}}: a finding (FindingJson) for each warning, in the same order.
nlohmann::json PartJson(const PartSummary& part);

// Lengths in mm to the micrometre.
std::string FormatMm(double mm);

} // namespace kio::drawing
