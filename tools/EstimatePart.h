#pragma once
// kio-estimate's part options: length, corners and holes taken from a drawing or a wire program
// (DXF, 3B, ISO) instead of being typed.

#include "Part.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace kio {

struct EstimatePart {
    std::optional<std::string> file; // --part
    drawing::PartOptions reading;
    bool contours = false;              // --contours: the contours table instead of the estimate
    std::optional<std::string> picture; // --picture: where the picture of what was measured goes
    // --length, --corners, --holes given: they override the part's value.
    bool lengthGiven = false;
    bool cornersGiven = false;
    bool holesGiven = false;
};

// The arguments as given, checked by the parser.
struct PartArguments {
    std::string file;
    std::string units;
    std::vector<std::string> layers;
    std::string linetypes;
    std::string tolerance;
    std::string cornerAngle;
    bool contours = false;
    std::string picture;
    CLI::Option* fileOption = nullptr;
    CLI::Option* pictureOption = nullptr;
    CLI::Option* unitsOption = nullptr;
    CLI::Option* linetypesOption = nullptr;
    CLI::Option* toleranceOption = nullptr;
    CLI::Option* cornerAngleOption = nullptr;
};

void AddPartOptions(CLI::App& app, PartArguments& arguments);
// The checked arguments as options, or what is wrong with their combination.
std::variant<EstimatePart, std::string> MakePartOptions(const PartArguments& arguments);

// Reads the part; a reader error goes to err and gives nothing. Warnings go to err as well.
std::optional<drawing::PartSummary> ReadEstimatePart(const EstimatePart& part, std::ostream& err);

// The length as the estimate uses it, to the micrometre like every output shows it.
double PartLength(const drawing::PartSummary& part);

// Writes the picture (SVG or PNG, by the name's extension) as a whole file; what went wrong, or
// nothing.
std::optional<std::string> WritePartPicture(const std::string& path, const drawing::PartSummary& part);

void WritePartText(std::ostream& out, const drawing::PartSummary& part);
void WriteContourTable(std::ostream& out, const drawing::PartSummary& part);
// {"file", "format", "unit_scale", "length", "corners", "holes", "contours", "warnings", "findings",
//  "left_out"}.
nlohmann::ordered_json PartJsonObject(const drawing::PartSummary& part);

} // namespace kio
