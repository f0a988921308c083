/*
 * Turns the command line of kio-estimate into an EstimateOptions, or into a UsageError with one
 * message. CLI11 first fills an Arguments struct with mostly raw text while small checks refuse
 * unreadable values. ParseEstimateArgs then applies the rules that span several options and
 * converts the texts that are left. Parsing has to be finished before app.count() or the stored
 * option pointers mean anything. No file is opened in the code here, so a missing folder or batch
 * file goes unnoticed at this stage. The help text is a plain literal that has to be kept in step
 * with the options by hand.
 */
#include "CliSupport.h"
#include "Estimate.h"
#include "OpeningName.h"
#include "SpeedTable.h"
#include "Version.h"

#include <string_view>

namespace kio {
namespace {

// The position of a name is its list index: AddOptions and ParseEstimateArgs use the same index
// for EstimateOptions::selections, which goes by StartupList. Swapping two names here would still
// compile, but would send one list's entry to another list.
constexpr std::array<const char*, kListKeyCount> kSelectionOptions = {"--machine", "--wire", "--material", "--trim",
                                                                      "--thickness"};

// Quotes inside the text are not escaped, so the result is meant for messages and not for parsing.
// The unnamed namespace keeps this function apart from others of the same name in the program.
std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The parsed arguments before they become options.
struct Arguments {
    // Stays an empty string when the option is absent, which looks the same as an option given
    // with empty text. selectionOptions tells the two apart.
    std::array<std::string, kListKeyCount> selections;
    // Not owned: the CLI::App owns the options, so these pointers are good only while that app
    // lives. They are null until AddOptions has run.
    std::array<CLI::Option*, kListKeyCount> selectionOptions{};
    // Goes through ParseOpeningName like a text from the command line. The checks added in
    // AddOptions run on given values only, so this default has to be readable by itself.
    std::string opening = "1";
    // The numbers are held as text so that ReadNumberArgument does the conversion and not CLI11,
    // whose own reading of a double would not take forms the help promises, such as d or D before
    // the exponent.
    std::string length = "0";
    std::string corners = "0";
    std::string holes = "0";
    std::string dir;
    bool hours = false;
    bool json = false;
    bool slice = false;
    // Filled through AddPartOptions and checked as a whole by MakePartOptions, after the parse.
    PartArguments part;
    std::string batch;
    QuoteArguments quote;
};

// CLI11 keeps references to the members of arguments and writes to them during the parse. The
// struct must therefore stay in place, neither moved nor destroyed, until app.parse() has
// returned.
void AddOptions(CLI::App& app, Arguments& arguments) {
    for (int list = 0; list < kListKeyCount; ++list) {
        arguments.selectionOptions[list] = app.add_option(kSelectionOptions[list], arguments.selections[list]);
    }
    // A CLI11 check returns an empty string for a good value and the error message otherwise. That
    // message ends the parse as a ParseError, so a bad opening never gets as far as the conversion
    // in ParseEstimateArgs.
    app.add_option("--opening", arguments.opening)->check([](const std::string& text) {
        return ParseOpeningName(text) ? std::string() : Quoted(text) + " is none of " + std::string(kOpeningNamesText);
    });
    app.add_option("--length", arguments.length)->check(NumberArgument());
    app.add_option("--corners", arguments.corners)->check(NumberArgument());
    app.add_option("--holes", arguments.holes)->check(NumberArgument());
    // An empty dir in EstimateOptions means the current folder. Without this check --dir "", as a
    // script with an unset variable would pass it, would quietly read the files of the wrong
    // folder.
    app.add_option("--dir", arguments.dir)->check([](const std::string& text) {
        return text.empty() ? "'' names no folder" : std::string();
    });
    // Without disable_flag_override CLI11 would take --hours=false as a way to switch the flag
    // off. With it, that form is a usage error, and the same goes for the two flags below.
    app.add_flag("--hours", arguments.hours)->disable_flag_override();
    app.add_flag("--json", arguments.json)->disable_flag_override();
    app.add_flag("--slice", arguments.slice)->disable_flag_override();
    AddPartOptions(app, arguments.part);
    // Refusing the empty name keeps an empty EstimateOptions::batch unambiguous: it means that
    // --batch was not given.
    app.add_option("--batch", arguments.batch)->check([](const std::string& text) {
        return text.empty() ? "'' names no file" : std::string();
    });
    AddQuoteOptions(app, arguments.quote);
}

// Options that describe one job and so have no place in a batch, whose jobs are its lines.
std::optional<std::string> BatchProblem(const CLI::App& app) {
    // The first match in the order of this list is reported, not the first on the command line:
    // --slice --wire #1 --batch jobs.csv names --wire. CLI11's count() throws for a name that was
    // never added, so each name must be registered by AddOptions or by the part and quote helpers
    // it calls. A new option for a single job has to be added here too, or a batch will accept it
    // without a word.
    for (const char* option : {"--machine", "--wire", "--material", "--trim", "--thickness", "--opening", "--length",
                               "--corners", "--holes", "--quantity", "--json", "--slice", "--part", "--contours"}) {
        if (app.count(option) > 0) {
            return std::string("option ") + option + " cannot be used with --batch";
        }
    }
    return std::nullopt;
}

} // namespace

// Problems are reported one at a time: the first one found returns at once. The order of the steps
// therefore decides which message a command line with several mistakes gets.
std::variant<EstimateOptions, UsageError> ParseEstimateArgs(std::span<const std::string> args) {
    CLI::App app("kio-estimate");
    SetUpParser(app, EstimateVersion());
    Arguments arguments;
    AddOptions(app, arguments);

    EstimateOptions options;
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 takes them last first
    try {
        // The checks from AddOptions run in here, and their failures arrive as ParseError.
        // CallForHelp and CallForVersion derive from ParseError as well, so their handlers must
        // stay before the general one, or --help would end as a usage error.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The other members keep their defaults, and none of the checks further down run. A
        // combination such as --help --json --slice still gives the help.
        options.output = EstimateOutput::Help;
        return options;
    } catch (const CLI::CallForVersion&) {
        options.output = EstimateOutput::Version;
        return options;
    } catch (const CLI::ParseError& error) {
        return UsageError{UsageMessage(error)};
    }
    // Arguments that matched no option are collected by the parser and turned into a usage error
    // here, before the rules on combinations.
    if (const auto problem = ExtrasProblem(app.remaining())) {
        return UsageError{*problem};
    }
    if (arguments.json && arguments.slice) {
        return UsageError{"options --json and --slice cannot be used together"};
    }
    auto part = MakePartOptions(arguments.part);
    if (const auto* problem = std::get_if<std::string>(&part)) {
        return UsageError{*problem};
    }
    // Replaces the whole of options.part, so anything set in it earlier would be lost. The three
    // given flags are filled in after this line for that reason.
    options.part = std::get<EstimatePart>(std::move(part));
    if (options.part.contours && (arguments.json || arguments.slice)) {
        return UsageError{"option --contours cannot be used with --json or --slice"};
    }
    // Counts the option and does not look at its value: --length 0 is given, while leaving it out
    // also yields 0 but is not. Only this flag lets an explicit zero replace a length read from a
    // part file.
    options.part.lengthGiven = app.count("--length") > 0;
    options.part.cornersGiven = app.count("--corners") > 0;
    options.part.holesGiven = app.count("--holes") > 0;
    const bool batch = app.count("--batch") > 0;
    if (batch) {
        if (const auto problem = BatchProblem(app)) {
            return UsageError{*problem};
        }
    } else if (arguments.quote.quote && arguments.slice) {
        // Needed only outside a batch, since BatchProblem has already refused --slice together
        // with --batch.
        return UsageError{"options --quote and --slice cannot be used together"};
    }
    // Writes its result into options.quote and returns a text only when something is wrong. It is
    // told whether this is a batch, so the call has to follow the line that sets batch.
    if (const auto problem = FinishQuoteArguments(arguments.quote, batch, options.quote)) {
        return UsageError{*problem};
    }
    options.batch = arguments.batch;

    // Only options that were really given are copied; the rest stay unset, which stands for the
    // list's default entry. An empty text that was given is passed on as a selection and does not
    // fall back to the default.
    for (int list = 0; list < kListKeyCount; ++list) {
        if (arguments.selectionOptions[list]->count() > 0) {
            options.selections[list] = arguments.selections[list];
        }
    }
    // A given text has already passed the same ParseOpeningName in its check, so value_or mainly
    // spares reading an empty optional.
    options.opening = ParseOpeningName(arguments.opening).value_or(kDefaultOpening);
    // NumberArgument has checked these texts during the parse, apart from the "0" defaults, so
    // there is no error path here. Loosening that check would let unreadable text through to this
    // point.
    options.length = ReadNumberArgument(arguments.length);
    options.corners = ReadNumberArgument(arguments.corners);
    options.holes = ReadNumberArgument(arguments.holes);
    options.hours = arguments.hours;
    options.dir = arguments.dir;
    // The order of the two tests does not matter, because --json and --slice together were refused
    // above. A batch ends up as Text, as BatchProblem refuses both flags.
    options.output = arguments.json    ? EstimateOutput::JsonText
                     : arguments.slice ? EstimateOutput::Slice
                                       : EstimateOutput::Text;
    return options;
}

// ParseEstimateArgs hands this same line to SetUpParser as the version text.
std::string EstimateVersion() {
    return std::string("kio-estimate ") + version::kVersion;
}

std::string EstimateHelp() {
    // The raw literal ends at the first closing parenthesis directly followed by a double quote,
    // so the text must not contain that pair. It starts on the line of the opening delimiter,
    // which avoids a blank first line, and its last line brings its own line end. Defaults quoted
    // in it, such as open U or a length of 0, are not taken from Arguments and have to be changed
    // in both places.
    return R"(Usage: kio-estimate [OPTION]...
Estimates the machining time of a wire-cut job from kio's speed tables, for scripts,
quotes and checks. Reads kio.ini and the speed table file named by the selected machine,
material and wire diameter (machine + material + wire + ".dat") from the current folder,
or from DIR. It never creates or writes a file.

Selections, each an entry's exact text or #N for entry N of the list, counted from 0
(#N is always an index; a text listed twice picks its first entry). The text may be given
as the entry's bytes in kio.ini or as the text shown for it (an entry that kio.ini holds in
GBK can be typed in UTF-8):
  --machine ENTRY     machine list (default #0)
  --wire ENTRY        wire diameter list (default #2)
  --material ENTRY    material list (default #0)
  --trim ENTRY        trim cuts list; its index picks the table's trim rows (default #2)
  --thickness ENTRY   thickness list; its index picks the thickness row (default #5)
  --opening KIND      close, open U or open all (also open-U, open-all), or 0, 1, 2
                      (default open U)

Job:
  --length NUMBER     cut length, in the length unit of the speeds (default 0)
  --corners NUMBER    number of corners, 0.5 min each on pass 1 (default 0)
  --holes NUMBER      number of holes, 2.0 min each on pass 1 (default 0)
  --hours             give the total in hours instead of minutes

Part (length, corners and holes read from a DXF drawing, a 3B or an ISO wire program; the
format is told by the content):
  --part FILE         take length, corners and holes from FILE; an explicit --length,
                      --corners or --holes overrides that one value; warnings about the
                      file go to standard error and keep the exit status
  --contours          with --part: instead of the estimate, list the part's contours
                      (closed, length, corners, start point); needs no kio.ini
  --picture OUT       with --part: also write a picture of what was measured to OUT, an
                      SVG or a PNG file by its extension (closed contours blue, open
                      paths orange, lines not cut grey, corners red, starts numbered)
  --units UNIT        the drawing's unit instead of its own: mm, cm, m, in or ft (DXF)
  --layer NAME        take only this layer (repeatable; DXF)
  --linetypes WHICH   solid (default): entities drawn with a linetype with gaps
                      (centre, hidden, dashed lines) are not cut; all: they are (DXF)
  --tolerance MM      end points closer than this meet (default 0.01, at most 1)
  --corner-angle DEG  a turn larger than this is a corner (default 30)
A NUMBER is read as the window reads its edits: blanks, an optional sign, digits with at
most one '.', an optional exponent (e, E, d or D), blanks; like the window's edits it has
at most 31 characters, and a longer one is refused.
A pass whose speed is 0 is not made and takes no time.

Output:
  (default)           one item a line, numbers as the window shows them, texts as the
                      window shows them (UTF-8; GBK entries decoded):
                        table: FILE NAME
                        part: FILE, length: MM, corners: N, holes: N (with --part,
                          one a line), then for a DXF what it holds that is not cut,
                          a line each when there are any: paper space: N entities,
                          not drawn: N entities (invisible, layers off or frozen),
                          gapped linetypes: N entities, MM mm, not cut (or cut),
                          never cut: N entities (text, dimensions, hatches...)
                        speeds: S1 ... S9
                        times (min): T1 ... T9
                        total: TOTAL
                        unit: min (or h), the unit of the total
  --json              one JSON object with table, selection (text and index of machine,
                      wire, material, trim, thickness, opening), speeds, times, total,
                      times_unit (always min) and total_unit (min or h); each text comes
                      with the raw bytes in hex beside it (table_hex, text_hex), so the
                      exact file name can be rebuilt; with --part a "part" object (file,
                      format, unit_scale, length, corners, holes, contours, warnings,
                      findings: the code and values of each warning; left_out:
                      paper_space, not_drawn, never_cut, gapped_linetypes,
                      gapped_length, gapped_cut); numbers as
                      shortest round-trip
                      decimals, non-finite ones as null. The key unit (the total's unit)
                      is kept for this release only: use total_unit.
  --slice             instead, the 20 rows of the window's list for the selected trim and
                      opening: the thickness entry, then the nine speeds with one decimal,
                      separated by tabs (the thickness selection is not needed)
  --dir DIR           read the files in DIR instead of the current folder

Quote (the rates come from kio-rates.ini in the folder; each option overrides its key):
  --quote             add the price of a lot: "quote:" lines, or a "quote" object in JSON
                      (quantity, minutes_per_part, machine_minutes, setup_minutes,
                      machine_cost, setup_cost, wire_metres, wire_cost, subtotal, price,
                      price_per_part, lead_time_hours, lead_time_days, currency; numbers
                      unrounded). The quote prices the total in minutes, also with --hours.
  --quantity Q        parts in the lot, a whole number of at least 1 (default 1)
  --machine-rate RATE     per machine hour        --labour-rate RATE   per set-up hour
  --setup MINUTES         set-up, once a lot      --wire-feed M_PER_MIN  wire used a minute
  --wire-price PER_M      per metre of wire       --margin PERCENT     on the subtotal
  --minimum AMOUNT        least price of a lot    --hours-per-day H    for the lead time
  --currency TEXT         the currency text after amounts
A missing kio-rates.ini gives rates of 0 and 8 hours a day, with a note on standard error;
a bad line in it is reported with its line number and its key keeps the default.

Batch:
  --batch JOBS.csv    estimate and quote every job of the file, one CSV line each. The
                      first line may name the columns, in any order: machine, wire,
                      material, trim, opening, thickness, length, part, corners, holes,
                      quantity (length or part at least); every line then has as many
                      fields as that header. Without a header every line has exactly
                      machine,wire,material,trim,opening,thickness,length,corners,holes,
                      quantity. A line with another number of fields fails (a decimal
                      comma, 12,5, splits a number in two). The selections take what the
                      options take (entry text or #N, the opening as --opening), an empty
                      field its default. part names a part file (DXF, 3B or ISO, relative
                      to the batch file's folder) whose length, corners and holes count
                      unless the line gives them, as --part with --length; a length that
                      is not a number names the part file when there is no part column
                      value ("not a number and no such file" when there is no such file).
                      Output: a header line, then one row per job line, in input order:
                      line,status (ok or why the line failed),machine,wire,material,
                      trim,opening,thickness,part,length,corners,holes,quantity (the
                      selections as written, the rest as estimated; a failed line's
                      fields as written),table,time1..time9,total,unit,price,
                      price_per_part,currency,minimum_charged (yes when the minimum
                      charge set the price); empty for a failed line. Times and total as
                      the text output writes them, prices with two decimals. A failed
                      line is also reported on standard error with its line number and
                      the batch goes on. A header naming an unknown column, a column
                      twice, or neither length nor part stops the batch (exit 3).
                      Takes --dir, --hours and the rate options.
  -h, --help          show this help
  --version           show the version
Options take their value as --option VALUE or --option=VALUE; the last one given counts.
"--" ends the options; kio-estimate takes no other arguments.

Exit status:
  0  success
  1  the output could not be written
  2  usage error: an unknown option or argument, a missing value, an entry text or #N
     that the list does not have, an opening or number that cannot be read, a number
     longer than 31 characters
  3  data error: kio.ini missing or unreadable, a list too short for a default selection,
     a trim entry beyond the table's 9 or a thickness entry beyond its 20, a table file
     name that is not a plain file name, a table file missing, short or unreadable;
     a part file that cannot be read or is none of the formats (the message names the
     file and the line or byte where reading stopped); a batch file that cannot be
     read, a batch header that cannot be used
  4  a batch ran, but some of its lines could not be estimated
)";
}

} // namespace kio
