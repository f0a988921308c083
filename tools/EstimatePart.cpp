/*
 * Turns the part options of the command line into a measured part and writes what was measured.
 * The options are first kept as text in PartArguments, which MakePartOptions converts to an
 * EstimatePart after parsing. ReadEstimatePart gives that to the drawing reader and gets a
 * PartSummary, from which the text, table, JSON and picture writers all work. Validators run
 * during parsing, so the later steps convert text without checking it again.
 */
#include "EstimatePart.h"
#include "CliSupport.h"
#include "FileSave.h"
#include "JsonOutput.h"
#include "Length.h"
#include "PartPicture.h"
#include "PartReport.h"

#include <cstdint>
#include <span>
#include <system_error>

namespace kio {
namespace {

// The tolerance bridges drawing slop, not real gaps: beyond a millimetre, separate contours
// would be joined silently.
constexpr double kMaxTolerance = 1.0;

// Builds a check that returns an empty string for accepted text and the complaint otherwise, as
// CLI11 expects. The upper bound is always included, the lower one only with lowIncluded: a
// tolerance of 0 is refused and 1 accepted, while a corner angle may be both 0 and 180. The lambda
// copies its bounds and words because it runs long after this call has returned.
CLI::Validator RangeArgument(double low, double high, bool lowIncluded, const std::string& words) {
    return {[=](const std::string& text) -> std::string {
                // Text that is no number must be turned away before it is converted for the range
                // test.
                if (const auto problem = NumberArgumentProblem(text)) {
                    return *problem;
                }
                const double value = ReadNumberArgument(text);
                const bool aboveLow = lowIncluded ? value >= low : value > low;
                return aboveLow && value <= high ? std::string() : "'" + text + "' is not " + words;
            },
            "NUMBER"};
}

// Large enough to tell a part's details, small enough for a report page.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

// The parser's check and WritePartPicture both ask this, so they agree on which names mean PNG.
bool PictureIsPng(const std::string& path) {
    return drawing::FileExtension(path) == "png";
}

bool PictureIsSvg(const std::string& path) {
    return drawing::FileExtension(path) == "svg";
}

} // namespace

// CLI11 keeps references to the fields of arguments, so that object must stay in place until
// parsing is done. The option pointers are stored because MakePartOptions needs to know whether an
// option was given, not just its text.
void AddPartOptions(CLI::App& app, PartArguments& arguments) {
    arguments.fileOption = app.add_option("--part", arguments.file)->check([](const std::string& text) {
        return text.empty() ? "'' names no file" : std::string();
    });
    arguments.unitsOption = app.add_option("--units", arguments.units)->check([](const std::string& text) {
        return drawing::UnitScaleFromName(text) ? std::string() : "'" + text + "' is none of mm, cm, m, in, ft";
    });
    // Repeated --layer options add up instead of conflicting. No option pointer is kept, since an
    // empty list already tells that none was given.
    app.add_option("--layer", arguments.layers)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    arguments.linetypesOption = app.add_option("--linetypes", arguments.linetypes)->check([](const std::string& text) {
        return text == "solid" || text == "all" ? std::string() : "'" + text + "' is none of solid, all";
    });
    arguments.toleranceOption =
        app.add_option("--tolerance", arguments.tolerance)
            ->check(RangeArgument(0, kMaxTolerance, false, "a tolerance above 0 and up to 1 mm"));
    arguments.cornerAngleOption = app.add_option("--corner-angle", arguments.cornerAngle)
                                      ->check(RangeArgument(0, 180, true, "an angle from 0 to 180 degrees"));
    // Keeps the flag from being given a value, as in --contours=false.
    app.add_flag("--contours", arguments.contours)->disable_flag_override();
    arguments.pictureOption = app.add_option("--picture", arguments.picture)->check([](const std::string& text) {
        return PictureIsPng(text) || PictureIsSvg(text) ? std::string() : "'" + text + "' does not end in .svg or .png";
    });
}

// Needs the option pointers set by AddPartOptions and a finished parse. Without --part it returns
// an EstimatePart with no file, or a message if some other part option was given, as in --units mm
// alone. The lengthGiven, cornersGiven and holesGiven fields are left false here.
std::variant<EstimatePart, std::string> MakePartOptions(const PartArguments& arguments) {
    EstimatePart part;
    part.contours = arguments.contours;
    const bool partOnly = arguments.contours || arguments.unitsOption->count() > 0 || !arguments.layers.empty() ||
                          arguments.linetypesOption->count() > 0 || arguments.toleranceOption->count() > 0 ||
                          arguments.cornerAngleOption->count() > 0 || arguments.pictureOption->count() > 0;
    if (arguments.fileOption->count() == 0) {
        if (partOnly) {
            return std::string(
                "options --contours, --picture, --units, --layer, --linetypes, --tolerance and --corner-angle need "
                "--part");
        }
        return part;
    }
    part.file = arguments.file;
    // Settings are copied only when given, so the defaults of PartOptions hold for the rest.
    if (arguments.unitsOption->count() > 0) {
        part.reading.unitScale = drawing::UnitScaleFromName(arguments.units);
    }
    part.reading.layers = arguments.layers;
    // The path and the reader's flag go together: the path says where to write, the flag asks the
    // reader for the picture that WritePartPicture draws.
    if (arguments.pictureOption->count() > 0) {
        part.picture = arguments.picture;
        part.reading.picture = true;
    }
    // Both "solid" and a missing option leave the default in place.
    if (arguments.linetypes == "all") {
        part.reading.linetypes = drawing::PartLinetypes::All;
    }
    if (arguments.toleranceOption->count() > 0) {
        part.reading.tolerance = ReadNumberArgument(arguments.tolerance);
    }
    if (arguments.cornerAngleOption->count() > 0) {
        part.reading.cornerAngle = ReadNumberArgument(arguments.cornerAngle);
    }
    return part;
}

// Any name that is not PNG is written as SVG, which relies on the parser having refused other
// extensions. Both encoders deliver their bytes in a string, so one save path serves both.
std::optional<std::string> WritePartPicture(const std::string& path, const drawing::PartSummary& part) {
    const std::string bytes =
        PictureIsPng(path) ? drawing::EncodePng(drawing::RenderPicture(part.picture, kPictureWidth, kPictureHeight))
                           : drawing::PictureSvg(part.picture, kPictureWidth, kPictureHeight);
    // The span only points into bytes, which therefore has to live until SaveFile returns.
    const FileSaveOutcome saved =
        SaveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (saved.result == FileSaveResult::Saved)
        return std::nullopt;
    return "cannot write the picture '" + path + "': " + std::generic_category().message(saved.error);
}

// The file is dereferenced without a test, so call this only when --part was given. An error ends
// the reading with nothing, while warnings are printed and the summary is still returned.
std::optional<drawing::PartSummary> ReadEstimatePart(const EstimatePart& part, std::ostream& err) {
    auto read = drawing::ReadPart(*part.file, part.reading);
    if (const auto* error = std::get_if<drawing::PartError>(&read)) {
        err << "kio-estimate: " << drawing::PartErrorText(*error) << '\n';
        return std::nullopt;
    }
    auto summary = std::get<drawing::PartSummary>(std::move(read));
    for (const std::string& line : drawing::PartWarningLines(summary)) {
        err << "kio-estimate: " << summary.file << ": " << line << '\n';
    }
    return summary;
}

double PartLength(const drawing::PartSummary& part) {
    return RoundToMicrometre(part.length);
}

void WritePartText(std::ostream& out, const drawing::PartSummary& part) {
    for (const std::string& line : drawing::PartTextLines(part)) {
        out << line << '\n';
    }
}

void WriteContourTable(std::ostream& out, const drawing::PartSummary& part) {
    for (const std::string& line : drawing::ContourTableLines(part)) {
        out << line << '\n';
    }
}

// Copies the listed keys in the listed order, so "file" comes first although the sorted source
// object would start with "contours". A key missing from the source makes at() throw, and a new
// key appears only once it is added to the list. Invalid UTF-8, for instance in a file name, is
// replaced while dumping instead of throwing.
Json PartJsonObject(const drawing::PartSummary& part) {
    const nlohmann::json plain = drawing::PartJson(part);
    Json object = Json::object();
    for (const char* key : {"file", "format", "unit_scale", "length", "corners", "holes", "contours", "warnings",
                            "findings", "left_out"}) {
        // Through text: the two JSON types differ only in key order, which the tools keep as documented.
        object[key] = Json::parse(plain.at(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return object;
}

} // namespace kio
