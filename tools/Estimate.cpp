/*
 * Estimates machining time, and on request a price, from the speed table that the entries of
 * kio.ini select. RunEstimateTool parses the arguments and hands them to RunEstimate, which reads
 * a drawing if one is given, resolves the selections, loads the table, computes the times and
 * writes text, JSON or a slice of the table. Results go to one stream, problems and warnings to
 * the other, and the return value is the exit status. Entries travel as the bytes of kio.ini and
 * are converted with the settings' Text where they are shown. SelectJob offers the selection step
 * alone.
 */
#include "Estimate.h"
#include "EntryText.h"
#include "ExactNumber.h"
#include "FileIo.h"
#include "JsonOutput.h"
#include "MachiningTime.h"
#include "NumberText.h"
#include "OpeningName.h"
#include "Rules.h"
#include "TableFile.h"
#include "UnusualSpeed.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kio {
namespace {

// One row per selection list. kLists, the settings' lists and the options' selections are all
// indexed by the same list number, so the rows must stay in that order.
struct ListInfo {
    const char* json;   // key in the JSON selection
    const char* option; // command-line option
    const char* words;  // name in messages
    int defaultIndex;
};

// The window's default selections.
constexpr std::array<ListInfo, kListKeyCount> kLists = {{
    {"machine", "--machine", "machine", kDefaultMachine},
    {"wire", "--wire", "wire diameter", kDefaultWire},
    {"material", "--material", "material", kDefaultMaterial},
    {"trim", "--trim", "trim cuts", kDefaultTrim},
    {"thickness", "--thickness", "thickness", kDefaultThickness},
}};

// The text is the entry's bytes as kio.ini has them, since file names are built from them; convert
// it before showing it.
struct Choice {
    int index = -1;
    std::string text;
};

// The status is the exit code the program ends with if this problem decides it.
struct Problem {
    int status;
    std::string message;
};

using Choices = std::array<std::optional<Choice>, kListKeyCount>;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// An entry's bytes as the window shows them, in quotes.
std::string QuotedEntry(const StartupSettings& settings, std::string_view bytes) {
    return Quoted(settings.Text(bytes));
}

// "#N" with decimal digits only; a number too large for the list gives an index past its end.
std::optional<std::size_t> EntryIndex(std::string_view argument) {
    // A lone "#" is no index and is later compared with the entries as ordinary text.
    if (argument.size() < 2 || argument.front() != '#') {
        return std::nullopt;
    }
    std::size_t index = 0;
    const auto* first = argument.data() + 1;
    const auto* last = argument.data() + argument.size();
    const auto [end, error] = std::from_chars(first, last, index);
    // Anything after the digits makes the argument plain text: "#12" gives 12, but "#3x" and "#-1"
    // give no index. An overflowing number still has all its digits consumed, so it passes this
    // test and becomes SIZE_MAX below.
    if (end != last) {
        return std::nullopt;
    }
    return error == std::errc::result_out_of_range ? SIZE_MAX : index;
}

// Turns one command-line selection into an entry: no argument takes the default, "#N" takes a
// position counted from 0, and other text has to equal an entry. An empty default list is a data
// problem, while a selection that fits no entry is a usage problem.
std::variant<Choice, Problem> Resolve(const StartupSettings& settings, const std::vector<std::string>& entries,
                                      const ListInfo& info, const std::optional<std::string>& argument) {
    const std::string count = std::to_string(entries.size());
    if (!argument) {
        // A list shorter than its default position starts on its last entry, as the window does.
        const int index = DefaultIndex(info.defaultIndex, static_cast<int>(entries.size()));
        // A negative index means the list is empty; cast to size_t below, it would point far past
        // the end.
        if (index < 0) {
            return Problem{kExitData, std::string("kio.ini lists no ") + info.words + " entries"};
        }
        return Choice{index, entries[static_cast<std::size_t>(index)]};
    }
    if (const auto index = EntryIndex(*argument)) {
        // Compared before the cast to int, so that SIZE_MAX from an overflowing number is refused
        // here. With 5 entries, "#4" is the last one accepted.
        if (*index >= entries.size()) {
            return Problem{kExitUsage, std::string(info.option) + ": kio.ini lists " + count + " " + info.words +
                                           " entries, there is no " + *argument};
        }
        return Choice{static_cast<int>(*index), entries[*index]};
    }
    // Typed text matches an entry's bytes or, for entries in GBK, the text shown for them.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The first match wins, so a later entry with the same text can be reached only as "#N".
        // An entry that itself reads like "#5" cannot be chosen by its text, because the index
        // form is tried first.
        if (entries[i] == *argument || settings.Text(entries[i]) == *argument) {
            return Choice{static_cast<int>(i), entries[i]};
        }
    }
    return Problem{kExitUsage,
                   std::string(info.option) + ": kio.ini has no " + info.words + " entry " + Quoted(*argument)};
}

// Every selection the run needs, or every problem with them.
std::variant<Choices, std::vector<Problem>> ResolveAll(const StartupSettings& settings,
                                                       const EstimateOptions& options) {
    Choices choices;
    std::vector<Problem> problems;
    for (int list = 0; list < kListKeyCount; ++list) {
        // A slice prints the rows of all thicknesses and needs none chosen. One that is given is
        // still resolved, so a wrong value is reported and not ignored.
        const bool needed =
            list != ThicknessList || options.output != EstimateOutput::Slice || options.selections[list].has_value();
        if (!needed) {
            continue;
        }
        auto resolved = Resolve(settings, settings.lists[list], kLists[list], options.selections[list]);
        // Problems are collected, not returned at once, so that the user sees all wrong selections
        // in one run.
        if (auto* problem = std::get_if<Problem>(&resolved)) {
            problems.push_back(std::move(*problem));
        } else {
            choices[list] = std::get<Choice>(std::move(resolved));
        }
    }
    // kio.ini may list more entries than a speed table has records. With 20 thickness rows, entry
    // #19 is the last usable one and #20 is refused. A list without a choice is skipped. Trim and
    // thickness are checked because they address records; the other three lists only form the file
    // name.
    const auto beyond = [&](int list, int rows) {
        const auto& choice = choices[list];
        if (choice && choice->index >= rows) {
            problems.push_back({kExitData, std::string(kLists[list].words) + " entry #" +
                                               std::to_string(choice->index) + " " +
                                               QuotedEntry(settings, choice->text) +
                                               " addresses no record: a speed table has records for entries #0 to #" +
                                               std::to_string(rows - 1)});
        }
    };
    beyond(TrimList, kTrimCount);
    beyond(ThicknessList, kThicknessCount);
    if (!problems.empty()) {
        return problems;
    }
    return choices;
}

const char* TotalUnit(bool hours) {
    return hours ? "h" : "min";
}

// The single times are labelled as minutes even when the total is in hours, so the times and the
// total need not add up as printed.
void WriteText(std::ostream& out, const std::string& table, const std::optional<drawing::PartSummary>& part,
               const PassSpeeds& speeds, const MachiningTimes& times, bool hours, const std::optional<Quote>& quote) {
    out << "table: " << table << '\n';
    if (part) {
        WritePartText(out, *part);
    }
    out << "speeds:";
    for (const double speed : speeds) {
        out << ' ' << FormatScreenNumber(speed);
    }
    out << "\ntimes (min):";
    for (const double time : times.times) {
        out << ' ' << FormatScreenNumber(time);
    }
    out << "\ntotal: " << FormatScreenNumber(times.total) << "\nunit: " << TotalUnit(hours) << '\n';
    if (quote) {
        for (const auto& line : QuoteTextLines(*quote)) {
            out << line << '\n';
        }
    }
}

Json JsonChoice(int index, std::string_view text, TextEncoding encoding) {
    Json choice = Json::object();
    SetJsonText(choice, "text", text, encoding);
    choice["index"] = index;
    return choice;
}

Json JsonArray(const std::array<double, kPassCount>& values) {
    Json array = Json::array();
    for (const double value : values) {
        array.push_back(JsonNumber(value));
    }
    return array;
}

// The returned words are values in the JSON output, so programs that read it depend on their
// spelling.
const char* UnusualSpeedKind(UnusualSpeed kind) {
    switch (kind) {
    case UnusualSpeed::NotFinite:
        return "not-finite";
    case UnusualSpeed::Negative:
        return "negative";
    case UnusualSpeed::AboveLimit:
        return "above-limit";
    }
    return "";
}

Json UnusualSpeedsJson(const std::vector<UnusualSpeedAt>& unusual) {
    Json list = Json::array();
    for (const UnusualSpeedAt& u : unusual) {
        // The pass is stored from 0 and written from 1, so pass 2 goes out as 3; the other
        // positions go out as stored. JSON has no number for infinity or NaN, so such a speed is
        // written as text.
        list.push_back(
            Json{{"kind", UnusualSpeedKind(u.kind)},
                 {"trim", u.trim},
                 {"opening", u.opening},
                 {"thickness", u.thickness},
                 {"pass", u.pass + 1},
                 {"speed", std::isfinite(u.speed) ? JsonNumber(u.speed) : Json(FormatExactNumber(u.speed))}});
    }
    return list;
}

// Needs a choice for each of the lists, thickness included. RunEstimate keeps to this by returning
// before this point for a slice, the one output that may lack a thickness.
void WriteJson(std::ostream& out, const std::string& table, TextEncoding encoding, const Choices& choices, int opening,
               const std::optional<drawing::PartSummary>& part, const PassSpeeds& speeds, const MachiningTimes& times,
               bool hours, const std::optional<Quote>& quote, const std::vector<UnusualSpeedAt>& unusual) {
    Json json = Json::object();
    SetJsonText(json, "table", table, encoding);
    // The reference is used up before json gets its next key, so it does not matter whether adding
    // keys moves earlier ones.
    Json& selection = json["selection"] = Json::object();
    for (int list = 0; list < kListKeyCount; ++list) {
        selection[kLists[list].json] = JsonChoice(choices[list]->index, choices[list]->text, encoding);
    }
    // Opening names come from the program and not from kio.ini, so their encoding does not follow
    // the settings.
    selection["opening"] = JsonChoice(opening, OpeningName(opening), TextEncoding::Utf8);
    json["speeds"] = JsonArray(speeds);
    json["times"] = JsonArray(times.times);
    json["total"] = JsonNumber(times.total);
    json["unit"] = TotalUnit(hours); // the total's unit; kept for one release beside total_unit
    json["times_unit"] = "min";
    json["total_unit"] = TotalUnit(hours);
    json["unusual_speeds"] = UnusualSpeedsJson(unusual);
    if (part) {
        json["part"] = PartJsonObject(*part);
    }
    if (quote) {
        json["quote"] = QuoteJson(*quote);
    }
    out << JsonLine(json);
}

// Writes one line per thickness row, with the thickness text first and a tab before each further
// cell, so that the columns line up when pasted into a spreadsheet.
void WriteSlice(std::ostream& out, const SpeedTable& table, const StartupSettings& settings, int trim, int opening) {
    const std::vector<std::string>& thicknesses = settings.lists[ThicknessList];
    for (int row = 0; row < kThicknessCount; ++row) {
        // The window's list has 20 rows whatever the thickness list holds; a row without an
        // entry has an empty first cell.
        out << (static_cast<std::size_t>(row) < thicknesses.size() ? settings.Text(thicknesses[row]) : std::string());
        const auto cells = table.SliceRowTexts(trim, opening, row);
        for (const auto& cell : *cells) {
            out << '\t' << cell;
        }
        out << '\n';
    }
}

} // namespace

// The order matters: help, version and batch runs branch off first, then the drawing is handled,
// and only then is kio.ini read. A contour listing or a part picture therefore does not depend on
// a usable start-up file. Each failing step returns its status at once, before any of the estimate
// itself is written.
int RunEstimate(const EstimateOptions& options, std::ostream& out, std::ostream& err) {
    // Prints the problem and hands back its status, so that a caller can report and return in one
    // statement.
    const auto fail = [&](const Problem& problem) {
        err << "kio-estimate: " << problem.message << '\n';
        return problem.status;
    };
    if (options.output == EstimateOutput::Help) {
        out << EstimateHelp();
        return kExitOk;
    }
    if (options.output == EstimateOutput::Version) {
        out << EstimateVersion() << '\n';
        return kExitOk;
    }
    if (!options.batch.empty()) {
        return RunEstimateBatch(options, out, err);
    }
    std::optional<drawing::PartSummary> part;
    if (options.part.file) {
        part = ReadEstimatePart(options.part, err);
        if (!part) {
            return kExitData;
        }
        if (options.part.picture) {
            // A value here is a problem, not a result; an empty optional means the picture was
            // written.
            if (const auto problem = WritePartPicture(*options.part.picture, *part)) {
                return fail({kExitOutputFailed, *problem});
            }
        }
        // The contour listing is a complete answer in itself, so the run ends without a speed
        // table.
        if (options.part.contours) {
            WritePartText(out, *part);
            WriteContourTable(out, *part);
            return kExitOk;
        }
    }

    const std::string startupPath = InFolder(options.dir, "kio.ini");
    const auto settings = ReadStartupFile(startupPath);
    if (!settings) {
        return fail({kExitData, "cannot read the start-up file " + Quoted(startupPath)});
    }
    const auto resolved = ResolveAll(*settings, options);
    if (const auto* problems = std::get_if<std::vector<Problem>>(&resolved)) {
        // All problems are printed, and the lowest of their statuses is returned, at most
        // kExitData. The order in which they were found does not change the result.
        int status = kExitData;
        for (const auto& problem : *problems) {
            status = std::min(status, fail(problem));
        }
        return status;
    }
    const auto& choices = std::get<Choices>(resolved);

    // This name is made of the entries' bytes and serves for the check and the messages. The file
    // is opened under fileName below, which the settings derive from the same three entries.
    const std::string name =
        DataFileName(choices[MachineList]->text, choices[WireList]->text, choices[MaterialList]->text);
    // Checked before any path is built from the entries, since the table has to be a file directly
    // in the data folder.
    if (!IsValidDataFileName(name)) {
        return fail({kExitData, "the machine, material and wire diameter entries make " + QuotedEntry(*settings, name) +
                                    ", which is not a plain file name"});
    }
    const std::string fileName =
        settings->TableFileName(choices[MachineList]->text, choices[WireList]->text, choices[MaterialList]->text);
    SpeedTable table;
    const LoadOutcome loaded = LoadTable(fileName, table, MissingFile::Leave, options.dir);
    // Any other result ends the run, so no estimate is made from a table that was not read.
    if (loaded.result != LoadResult::Loaded) {
        return fail({kExitData, "speed table file " + Quoted(InFolder(options.dir, settings->Text(name))) + ": " +
                                    Describe(loaded)});
    }

    const std::vector<UnusualSpeedAt> unusual = FindUnusualSpeeds(table);
    // Unusual speeds do not stop the run. The warning goes to the error stream, which leaves the
    // output readable for other programs; the JSON output carries the full list as well.
    if (!unusual.empty()) {
        err << "kio-estimate: warning: " << UnusualSpeedsWarning(InFolder(options.dir, settings->Text(name)), unusual)
            << '\n';
    }

    const int trim = choices[TrimList]->index;
    // Has to come before the record is looked up, because a slice may have no thickness choice to
    // dereference.
    if (options.output == EstimateOutput::Slice) {
        WriteSlice(out, table, *settings, trim, options.opening);
        return kExitOk;
    }
    // ResolveAll has already kept trim and thickness within the table's records.
    const PassSpeeds speeds = *table.Record(trim, options.opening, choices[ThicknessList]->index);
    // A value given on the command line wins over the drawing's: with 8 corners in the drawing and
    // 5 given, 5 count. Without a drawing the option's value is used, given or not. The same rule
    // holds for corners and holes below.
    const double length = part && !options.part.lengthGiven ? PartLength(*part) : options.length;
    const double corners = part && !options.part.cornersGiven ? part->corners : options.corners;
    const double holes = part && !options.part.holesGiven ? part->holes : options.holes;
    const MachiningTimes times = EstimateTimes(speeds, length, corners, holes, options.hours);
    std::optional<Quote> quote;
    if (options.quote.wanted) {
        // A quote prices minutes, whatever unit the total is shown in.
        const double minutes = options.hours ? EstimateTimes(speeds, length, corners, holes, false).total : times.total;
        // Rates are read only when a quote is wanted, so a plain estimate cannot fail because of
        // them.
        const QuoteRates rates(options.dir, options.quote, err);
        if (rates.Refused()) {
            return kExitData;
        }
        // Rates are looked up by the machine's shown text, not by its bytes in kio.ini.
        quote =
            ComputeQuote(minutes, options.quote.quantity, rates.ForMachine(settings->Text(choices[MachineList]->text)));
    }
    if (options.output == EstimateOutput::JsonText) {
        // JSON receives the name's bytes together with their encoding, while the text output
        // receives the name already converted.
        WriteJson(out, name, settings->encoding, choices, options.opening, part, speeds, times, options.hours, quote,
                  unusual);
    } else {
        WriteText(out, settings->Text(name), part, speeds, times, options.hours, quote);
    }
    return kExitOk;
}

// The list must not be empty, as its first element is described in detail. One element reads "an
// unusual speed", three read "3 unusual speeds".
std::string UnusualSpeedsWarning(const std::string& table, const std::vector<UnusualSpeedAt>& unusual) {
    const UnusualSpeedAt& first = unusual.front();
    const std::string count =
        unusual.size() == 1 ? "an unusual speed" : std::to_string(unusual.size()) + " unusual speeds";
    return "speed table file " + Quoted(table) + " holds " + count + " (negative, not finite or above " +
           FormatExactNumber(kSpeedLimit) + " mm/min), first trim " + std::to_string(first.trim) + ", opening " +
           std::string(OpeningName(first.opening)) + ", thickness " + std::to_string(first.thickness) + ", pass " +
           std::to_string(first.pass + 1) + ": " + FormatExactNumber(first.speed) +
           "; the estimate takes them as they are (kio-table check lists them all)";
}

// Times each pass with the program's fixed corner and hole times. The flag chooses hours or
// minutes for the total.
MachiningTimes EstimateTimes(const PassSpeeds& speeds, double length, double corners, double holes, bool hours) {
    MachiningInput input;
    input.length = length;
    input.corners = corners;
    input.holes = holes;
    input.speeds = speeds;
    input.hoursFlag = hours ? 1 : 0;
    return ComputeMachiningTimes(input, kCornerTime, kHoleTime);
}

// Resolves selections by the same rules as a full run, but prints nothing and loads no table. The
// result is either the selection or one message, with several problems joined by "; ".
std::variant<JobSelection, std::string>
SelectJob(const StartupSettings& settings, const std::array<std::optional<std::string>, kListKeyCount>& selections) {
    EstimateOptions options;
    options.selections = selections;
    const auto resolved = ResolveAll(settings, options);
    if (const auto* problems = std::get_if<std::vector<Problem>>(&resolved)) {
        std::string message;
        for (const auto& problem : *problems) {
            message += (message.empty() ? "" : "; ") + problem.message;
        }
        return message;
    }
    const auto& choices = std::get<Choices>(resolved);
    JobSelection selection;
    selection.machine = settings.Text(choices[MachineList]->text);
    const std::string name =
        DataFileName(choices[MachineList]->text, choices[WireList]->text, choices[MaterialList]->text);
    if (!IsValidDataFileName(name)) {
        return "the machine, material and wire diameter entries make " + QuotedEntry(settings, name) +
               ", which is not a plain file name";
    }
    // The first name is the one to open the table with, and tableText is the one to show; for
    // entries in GBK the two can differ.
    selection.table =
        settings.TableFileName(choices[MachineList]->text, choices[WireList]->text, choices[MaterialList]->text);
    selection.tableText = settings.Text(name);
    selection.trim = choices[TrimList]->index;
    selection.thickness = choices[ThicknessList]->index;
    return selection;
}

// Arguments that cannot be parsed end here with a hint at the help text, before any file is
// touched.
int RunEstimateTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseEstimateArgs(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "kio-estimate: " << usage->message << "\nTry 'kio-estimate --help' for more information.\n";
        return kExitUsage;
    }
    return RunEstimate(std::get<EstimateOptions>(parsed), out, err);
}

} // namespace kio
