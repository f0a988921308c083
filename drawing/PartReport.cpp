#include "PartReport.h"

#include "Length.h"

#include <cstdio>

namespace kio::drawing {

std::string FormatMm(double mm) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", RoundToMicrometre(mm) == 0 ? 0.0 : mm);
    return text;
}

std::vector<std::string> PartTextLines(const PartSummary& part) {
    return {"part: " + part.file, "length: " + FormatMm(part.length), "corners: " + std::to_string(part.corners),
            "holes: " + std::to_string(part.holes)};
}

std::vector<std::string> PartWarningLines(const PartSummary& part) {
    std::vector<std::string> lines;
    for (const std::string& w : part.warnings)
        lines.push_back("warning: " + w);
    return lines;
}

std::vector<std::string> ContourTableLines(const PartSummary& part) {
    std::vector<std::string> lines;
    char row[200];
    std::snprintf(row, sizeof row, "%7s  %-6s  %12s  %7s  %s", "contour", "closed", "length(mm)", "corners",
                  "start(mm)");
    lines.emplace_back(row);
    for (std::size_t i = 0; i < part.contours.size(); ++i) {
        const Contour& c = part.contours[i];
        std::snprintf(row, sizeof row, "%7zu  %-6s  %12s  %7d  %s, %s", i + 1, c.closed ? "yes" : "no",
                      FormatMm(c.length).c_str(), c.corners, FormatMm(c.start.x).c_str(), FormatMm(c.start.y).c_str());
        lines.emplace_back(row);
    }
    std::snprintf(row, sizeof row, "%7s  %-6d  %12s  %7d", "total", part.holes, FormatMm(part.length).c_str(),
                  part.corners);
    lines.emplace_back(row);
    return lines;
}

nlohmann::json PartJson(const PartSummary& part) {
    nlohmann::json contours = nlohmann::json::array();
    for (const Contour& c : part.contours)
        contours.push_back({{"closed", c.closed},
                            {"length", RoundToMicrometre(c.length)},
                            {"corners", c.corners},
                            {"start", {RoundToMicrometre(c.start.x), RoundToMicrometre(c.start.y)}}});
    return {{"file", part.file},
            {"format", FormatName(part.format)},
            {"unit_scale", part.unitScale},
            {"length", RoundToMicrometre(part.length)},
            {"corners", part.corners},
            {"holes", part.holes},
            {"contours", contours},
            {"warnings", part.warnings}};
}

} // namespace kio::drawing
