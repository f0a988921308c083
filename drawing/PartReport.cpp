/*
 * Turns a part's summary into text lines, a contour table and JSON. The functions keep no state
 * and only read what they are given, so they can be called in any order. PartTextLines ends with
 * the lines PartLeftOutLines builds, and PartJson gives each warning twice, as words and through
 * FindingJson. Lengths pass through FormatMm in text and through RoundToMicrometre in JSON.
 */
#include "PartReport.h"

#include "FindingText.h"
#include "Length.h"

#include <cmath>
#include <cstdio>

namespace kio::drawing {

// A value that rounds to zero is replaced by plain 0.0 because %.3f keeps the sign of a small
// negative number: -0.0002 would otherwise print as "-0.000".
std::string FormatMm(double mm) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", RoundToMicrometre(mm) == 0 ? 0.0 : mm);
    return text;
}

std::vector<std::string> PartTextLines(const PartSummary& part) {
    std::vector<std::string> lines{"part: " + part.file, "length: " + FormatMm(part.length),
                                   "corners: " + std::to_string(part.corners), "holes: " + std::to_string(part.holes)};
    // Stays empty until the first cut path is found, which picks the opening " (" over ", (" and
    // later tells whether the line is wanted at all. Two paths give " (0.000, 0.000), (5.000,
    // 2.500)".
    std::string starts;
    for (const Contour& c : part.contours)
        if (c.cutPath)
            starts += (starts.empty() ? " (" : ", (") + FormatMm(c.start.x) + ", " + FormatMm(c.start.y) + ")";
    if (!starts.empty())
        lines.push_back("start holes: one per cut path, at" + starts);
    // The strings belong to a temporary vector that lives until the loop ends, so they can be
    // moved out.
    for (std::string& line : PartLeftOutLines(part))
        lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> PartLeftOutLines(const PartSummary& part) {
    const PartLeftOut& left = part.leftOut;
    const auto entities = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " entity" : " entities");
    };
    std::vector<std::string> lines;
    if (left.paperSpace > 0)
        lines.push_back("paper space: " + entities(left.paperSpace) + ", not cut");
    if (left.notDrawn > 0)
        lines.push_back("not drawn: " + entities(left.notDrawn) +
                        " (invisible, or on a layer that is off or frozen), not cut");
    // Unlike the other kinds, gapped linetypes may have been cut. The line appears either way, and
    // gappedCut picks its last word.
    if (left.gapped > 0)
        lines.push_back("gapped linetypes: " + entities(left.gapped) + ", " + FormatMm(left.gappedLength) + " mm, " +
                        (left.gappedCut ? "cut" : "not cut"));
    if (left.neverCut > 0)
        lines.push_back("never cut: " + entities(left.neverCut) + " (text, dimensions, hatches and the like)");
    return lines;
}

std::vector<std::string> PartWarningLines(const PartSummary& part) {
    std::vector<std::string> lines;
    for (const Finding& w : part.warnings)
        lines.push_back("warning: " + FindingText(w));
    return lines;
}

std::string PartErrorText(const PartError& error) {
    return FindingLine(error.finding);
}

nlohmann::json FindingJson(const Finding& finding) {
    nlohmann::json json = {{"code", FindingName(finding.code)}, {"values", finding.values}};
    // Zero marks an unknown position. Line and column are tested apart, so a reader must look for
    // each key by itself.
    if (finding.position.line > 0)
        json["line"] = finding.position.line;
    if (finding.position.column > 0)
        json["column"] = finding.position.column;
    return json;
}

std::vector<std::string> ContourTableLines(const PartSummary& part) {
    std::vector<std::string> lines;
    char row[200];
    // The heading and the rows below share these column widths; change them together. A row longer
    // than the buffer is cut short by snprintf, not written past its end.
    std::snprintf(row, sizeof row, "%7s  %-6s  %12s  %7s  %s", "contour", "closed", "length(mm)", "corners",
                  "start(mm)");
    lines.emplace_back(row);
    for (std::size_t i = 0; i < part.contours.size(); ++i) {
        const Contour& c = part.contours[i];
        std::snprintf(row, sizeof row, "%7zu  %-6s  %12s  %7d  %s, %s", i + 1, c.closed ? "yes" : "no",
                      FormatMm(c.length).c_str(), c.corners, FormatMm(c.start.x).c_str(), FormatMm(c.start.y).c_str());
        lines.emplace_back(row);
        // The pieces of a contour are a run of indexes into pieceSources. With firstPiece 3 and
        // pieces 2 the loop reads 3 and 4, so at least 5 sources are needed; if there are fewer,
        // the contour gets no such line.
        if (c.firstPiece + c.pieces <= part.pieceSources.size() && c.pieces > 0) {
            std::string joined = "         lines:";
            for (std::size_t p = c.firstPiece; p < c.firstPiece + c.pieces; ++p)
                joined += " " + std::to_string(part.pieceSources[p]);
            lines.push_back(std::move(joined));
        }
    }
    // The total row has no closed or open state, so the number of holes stands in that column.
    std::snprintf(row, sizeof row, "%7s  %-6d  %12s  %7d", "total", part.holes, FormatMm(part.length).c_str(),
                  part.corners);
    lines.emplace_back(row);
    return lines;
}

nlohmann::json PartJson(const PartSummary& part) {
    // Made as an array from the start: a part without contours then gives [], where a default json
    // value would give null.
    nlohmann::json contours = nlohmann::json::array();
    for (const Contour& c : part.contours)
        contours.push_back({{"closed", c.closed},
                            {"length", RoundToMicrometre(c.length)},
                            {"corners", c.corners},
                            {"start", {RoundToMicrometre(c.start.x), RoundToMicrometre(c.start.y)}}});
    nlohmann::json warnings = nlohmann::json::array();
    nlohmann::json findings = nlohmann::json::array();
    // One pass fills both arrays, so entry i of each describes the same warning.
    for (const Finding& w : part.warnings) {
        warnings.push_back(FindingText(w));
        findings.push_back(FindingJson(w));
    }
    // nlohmann reads a braced list of pairs that each begin with a string as an object. The
    // "start" list above holds two numbers and so becomes an array.
    return {{"file", part.file},
            {"format", FormatName(part.format)},
            {"unit_scale", part.unitScale},
            {"length", RoundToMicrometre(part.length)},
            {"corners", part.corners},
            {"holes", part.holes},
            {"contours", contours},
            {"warnings", warnings},
            {"findings", findings},
            {"left_out",
             {{"paper_space", part.leftOut.paperSpace},
              {"not_drawn", part.leftOut.notDrawn},
              {"never_cut", part.leftOut.neverCut},
              {"gapped_linetypes", part.leftOut.gapped},
              {"gapped_length", RoundToMicrometre(part.leftOut.gappedLength)},
              {"gapped_cut", part.leftOut.gappedCut}}}};
}

} // namespace kio::drawing
