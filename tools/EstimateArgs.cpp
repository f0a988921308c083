#include "Estimate.h"
#include "NumberText.h"
#include "SpeedTable.h"

#include <string_view>

namespace kio {
namespace {

constexpr std::array<std::string_view, kOpeningCount> kOpeningNames = {"close", "open-U", "open-all"};

std::optional<int> ParseOpening(std::string_view text) {
    for (int opening = 0; opening < kOpeningCount; ++opening) {
        if (text == kOpeningNames[opening] || text == std::to_string(opening)) {
            return opening;
        }
    }
    return std::nullopt;
}

std::optional<StartupList> SelectionOption(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, StartupList>, kListKeyCount> kOptions = {{
        {"machine", MachineList},
        {"wire", WireList},
        {"material", MaterialList},
        {"trim", TrimList},
        {"thickness", ThicknessList},
    }};
    for (const auto& [option, list] : kOptions) {
        if (name == option) {
            return list;
        }
    }
    return std::nullopt;
}

double* NumberOption(std::string_view name, EstimateOptions& options) {
    if (name == "length") {
        return &options.length;
    }
    if (name == "corners") {
        return &options.corners;
    }
    if (name == "holes") {
        return &options.holes;
    }
    return nullptr;
}

std::optional<EstimateOutput> OutputFlag(std::string_view name) {
    if (name == "json") {
        return EstimateOutput::Json;
    }
    if (name == "slice") {
        return EstimateOutput::Slice;
    }
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

std::variant<EstimateOptions, UsageError> ParseEstimateArgs(std::span<const std::string> args) {
    EstimateOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            options.output = EstimateOutput::Help;
            return options;
        }
        if (!arg.starts_with("--") || arg.size() == 2) {
            return UsageError{"unexpected argument " + Quoted(arg)};
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
        const std::string option = "--" + std::string(name);

        const auto flag = OutputFlag(name);
        if (flag || name == "hours") {
            if (equals != std::string_view::npos) {
                return UsageError{"option " + option + " takes no value"};
            }
            if (!flag) {
                options.hours = true;
            } else if (options.output != EstimateOutput::Text && options.output != *flag) {
                return UsageError{"options --json and --slice cannot be used together"};
            } else {
                options.output = *flag;
            }
            continue;
        }

        const auto selection = SelectionOption(name);
        double* const number = NumberOption(name, options);
        if (!selection && !number && name != "opening" && name != "dir") {
            return UsageError{"unknown option " + Quoted(option)};
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return UsageError{"option " + option + " needs a value"};
        }

        if (selection) {
            options.selections[*selection] = std::string(value);
        } else if (number) {
            const auto read = ReadScreenNumber(value);
            if (!read) {
                return UsageError{"option " + option + ": " + Quoted(value) + " is not a number"};
            }
            *number = *read;
        } else if (name == "opening") {
            const auto opening = ParseOpening(value);
            if (!opening) {
                return UsageError{"option --opening: " + Quoted(value) +
                                  " is none of close, open-U, open-all, 0, 1, 2"};
            }
            options.opening = *opening;
        } else {
            if (value.empty()) {
                return UsageError{"option --dir needs a folder"};
            }
            options.dir = value;
        }
    }
    return options;
}

std::string EstimateHelp() {
    return R"(Usage: kio-estimate [OPTION]...
Estimates the machining time of a wire-cut job from kio's speed tables, for scripts,
quotes and checks. Reads kio.ini and the speed table file named by the selected machine,
material and wire diameter (machine + material + wire + ".dat") from the current folder,
or from DIR. It never creates or writes a file.

Selections, each an entry's exact text or #N for entry N of the list, counted from 0
(#N is always an index; a text listed twice picks its first entry):
  --machine ENTRY     machine list (default #0)
  --wire ENTRY        wire diameter list (default #2)
  --material ENTRY    material list (default #0)
  --trim ENTRY        trim cuts list; its index picks the table's trim rows (default #2)
  --thickness ENTRY   thickness list; its index picks the thickness row (default #5)
  --opening KIND      close, open-U or open-all, or 0, 1, 2 (default open-U)

Job:
  --length NUMBER     cut length, in the length unit of the speeds (default 0)
  --corners NUMBER    number of corners, 0.5 min each on pass 1 (default 0)
  --holes NUMBER      number of holes, 2.0 min each on pass 1 (default 0)
  --hours             give the total in hours instead of minutes
A NUMBER is read as the window reads its edits: blanks, an optional sign, digits with at
most one '.', an optional exponent (e, E, d or D), blanks; at most 31 characters are read.
A pass whose speed is 0 is not made and takes no time.

Output:
  (default)           one item a line, numbers as the window shows them:
                        table: FILE NAME
                        speeds: S1 ... S9
                        times: T1 ... T9
                        total: TOTAL
                        unit: min (or h)
  --json              one JSON object with table, selection (text and index of machine,
                      wire, material, trim, thickness, opening), speeds, times, total and
                      unit; numbers as shortest round-trip decimals, non-finite ones as
                      null; a text byte that is not part of valid UTF-8 as \u00XX
  --slice             instead, the 20 rows of the window's list for the selected trim and
                      opening: the thickness entry, then the nine speeds with one decimal,
                      separated by tabs (the thickness selection is not needed)
  --dir DIR           read the files in DIR instead of the current folder
  -h, --help          show this help
Options take their value as --option VALUE or --option=VALUE; the last one given counts.

Exit status:
  0  success
  1  the output could not be written
  2  usage error: an unknown option or argument, a missing value, an entry text or #N
     that the list does not have, an opening or number that cannot be read
  3  data error: kio.ini missing or unreadable, a list too short for a default selection,
     a trim entry beyond the table's 9 or a thickness entry beyond its 20, a table file
     name that is not a plain file name, a table file missing, short or unreadable
)";
}

} // namespace kio
