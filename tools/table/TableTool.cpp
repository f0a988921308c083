/*
 * Carries out the kio-table commands: parsing fills one Options, and the chosen command works from
 * it. A command returns an exit status or a Failure, which RunTableTool prints and turns into the
 * status, so the helpers below hand failures up instead of printing them. Import and calibrate
 * with --apply read the table together with its file stamp, show what would change, and then go
 * through ProtectedSave, which asks for the password and writes only if the file is still the one
 * that was read. Export, diff and check write no table.
 */
#include "TableTool.h"

#include "Calibrate.h"
#include "EntryText.h"
#include "ExactNumber.h"
#include "FileIo.h"
#include "FindingText.h"
#include "ReadFile.h"
#include "TableChecks.h"
#include "TableFile.h"
#include "TableFormats.h"
#include "Utf8Path.h"
#include "Version.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>
#include <variant>

namespace kio {
namespace {

using Json = nlohmann::ordered_json;

// A CSV of 540 records is a few hundred kilobytes; anything far larger is not one.
constexpr std::size_t kMaxTextFileBytes = std::size_t{16} * 1024 * 1024;

// Ends a command early. The message has no "kio-table: " in front and no line end, because
// RunTableTool adds both; the status is the exit status of the process.
struct Failure {
    int status;
    std::string message;
};

// One set of fields serves all commands, which is possible because exactly one command runs per
// call. Fields that a command has no option for keep the defaults given here.
struct Options {
    std::string table;
    std::string other; // diff: the second table; import: the CSV file; calibrate: the jobs file
    // For export, import, check and calibrate this is the folder of the labels, empty meaning the
    // table's own. For set-password it is the folder whose password is set.
    std::string dir;
    std::string format = "csv";
    bool json = false;
    bool passwordStdin = false;
    bool apply = false;
    bool allowUnusual = false;
    // The limit above which a speed is reported: import applies it to the cells of the CSV, check
    // to the table, and calibrate to the table before and after.
    double absurd = kDefaultAbsurdSpeed;
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// For reading, not for reading back: digits counts significant digits, so 1234.5678 with 6 becomes
// "1234.57". Values that are not finite take the same texts as in the CSV instead of whatever
// printf would give.
std::string Number(double value, int digits) {
    if (!std::isfinite(value))
        return FormatExactNumber(value);
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, value);
    return buffer.data();
}

// The library writes a NaN or infinity as null. As a text the value stays visible and cannot be
// mistaken for an absent one.
Json JsonSpeed(double value) {
    return std::isfinite(value) ? Json(value) : Json(FormatExactNumber(value));
}

// A table file given as a path: the folder it is in (empty: the current one) and its name.
struct TablePath {
    // For messages only. Files are opened by folder and name, since the shown text may have been
    // decoded and need not lead back to the file.
    std::string shown;
    std::string folder;
    std::string name;
};

// Splits "data/a.dat" into the folder "data" and the name "a.dat". The name is checked here,
// before a file is touched, so a bad one counts as wrong usage and not as a table that cannot be
// read.
std::variant<TablePath, Failure> SplitTablePath(const std::string& path) {
    const std::filesystem::path p = PathFromUtf8(path);
    // Shown as read: a table named in GBK by an older installation is not printed as raw bytes.
    TablePath split{NameText(path), Utf8FromPath(p.parent_path()), Utf8FromPath(p.filename())};
    if (!IsValidDataFileName(split.name))
        return Failure{kTableExitUsage, Quoted(split.shown) + " does not name a table file"};
    return split;
}

// Callers append "/" and a file name to this. An empty folder would turn that into a path at the
// root of the file system, so the current folder is spelled ".".
std::string FolderOf(const TablePath& path) {
    return path.folder.empty() ? "." : path.folder;
}

// Keeps the speeds together with the outcome of reading them. The stamp in the outcome is what
// ProtectedSave compares with the file later, so it must come from the same read as the table.
struct LoadedTable {
    SpeedTable table;
    LoadOutcome outcome;
};

// A table that must be there; a short file is read as far as it goes when allowed.
std::variant<LoadedTable, Failure> LoadExisting(const TablePath& path, bool allowShort) {
    LoadedTable loaded;
    loaded.outcome = LoadTable(path.name, loaded.table, MissingFile::Leave, path.folder);
    const LoadResult result = loaded.outcome.result;
    // Allowing a short file suits check, which reports the shortage itself. Export, diff and
    // calibrate refuse one, because speeds past its end were never in the file.
    if (result == LoadResult::Loaded || (allowShort && result == LoadResult::Short))
        return loaded;
    return Failure{kTableExitData, path.shown + ": " + Describe(loaded.outcome)};
}

// The whole file as UTF-8 text: a spreadsheet in Chinese saves GBK, decided for the whole file.
std::variant<std::string, Failure> ReadTextFile(const std::string& path) {
    // The size limit is 16 MiB; a larger file comes back as a read error and ends the command.
    auto text = ReadFile(path, kMaxTextFileBytes);
    if (const auto* error = std::get_if<ReadError>(&text))
        return Failure{kTableExitData, FindingLine(ReadErrorFinding(*error, NameText(path), kMaxTextFileBytes))};
    auto& bytes = std::get<std::string>(text);
    const TextEncoding encoding = DecideTextEncoding(bytes);
    // UTF-8 text is moved out unchanged and other text is decoded, so the CSV readers get the same
    // kind of text either way.
    return encoding == TextEncoding::Utf8 ? std::move(bytes) : DecodeText(bytes, encoding);
}

// The CSV readers see only text and cannot know its file, so the name is added here. The problem
// is taken by value for that reason.
Failure CsvFailure(const std::string& path, CsvProblem problem) {
    problem.position.file = NameText(path);
    return {kTableExitData, FindingLine(problem)};
}

// The labels of a data folder; none when it has no kio.ini.
std::optional<StartupSettings> ReadLabels(const std::string& dir) {
    const std::string path = dir + "/kio.ini";
    std::error_code error;
    // The overload with an error code does not throw. A folder that cannot be looked into
    // therefore counts as one without labels, and the command goes on with plain indices.
    if (!std::filesystem::exists(PathFromUtf8(path), error))
        return std::nullopt;
    return ReadStartupFile(path);
}

// --dir replaces the source of the labels only; the table is still read and written where its own
// path says.
std::string LabelFolder(const Options& options, const TablePath& path) {
    return options.dir.empty() ? FolderOf(path) : options.dir;
}

// The password always comes from the table's own folder: a folder of one's own given with
// --dir must not open a way around it.
std::optional<Failure> CheckPassword(const TablePath& path, const Options& options, const TableToolIo& io) {
    // The stored setting is examined before anything is asked, so nobody types a password that
    // could not be compared with anything. Every return of a Failure below leaves the table
    // unwritten, because ProtectedSave calls this first.
    const AdminPasswordSetting setting = ReadAdminPasswordSetting(FolderOf(path) + "/" + kAdminPasswordFileName);
    const std::string folder = NameText(FolderOf(path));
    switch (setting.state) {
    case AdminPasswordState::Set:
        break;
    case AdminPasswordState::Missing:
        return Failure{kTableExitPassword, "no administrator password is set for " + folder +
                                               "; nothing written (set one with: kio-table set-password " + folder +
                                               ")"};
    case AdminPasswordState::Unreadable:
        return Failure{kTableExitPassword, "cannot read " + folder + "/" + kAdminPasswordFileName + ": " +
                                               std::strerror(setting.error) + "; nothing written"};
    case AdminPasswordState::Malformed:
        return Failure{kTableExitPassword, folder + "/" + kAdminPasswordFileName +
                                               " holds no password hash; nothing written (set a new password with: "
                                               "kio-table set-password " +
                                               folder + ")"};
    }
    // Without a terminal, standard input might be a pipe meant for something else, so it is read
    // for a password only when --password-stdin says so.
    if (!options.passwordStdin && !io.terminal)
        return Failure{kTableExitPassword,
                       "the administrator password is asked on a terminal; give it on standard input with "
                       "--password-stdin. Nothing written"};
    SecretBuffer password;
    const std::string prompt = "administrator password for " + folder + ": ";
    if (!io.readPassword(prompt.c_str(), password.Text()))
        return Failure{kTableExitPassword, "no password given; nothing written"};
    if (!VerifyAdminPassword(setting, password.Text()))
        return Failure{kTableExitPassword, "wrong password; nothing written"};
    return std::nullopt;
}

// Writes after the password, unless someone else has written the file since it was read.
std::optional<Failure> ProtectedSave(const TablePath& path, const SpeedTable& table, const LoadOutcome& read,
                                     const Options& options, const TableToolIo& io) {
    // The password comes before the save and may take a person a while to type. A change made to
    // the file in that time is still noticed, because the stamp dates from the reading of the
    // table and is compared afterwards.
    if (auto failure = CheckPassword(path, options, io))
        return failure;
    // The check and the write are one locked step, so no other save can come between them.
    const SaveOutcome saved = SaveTableIfUnchanged(path.name, table, read.stamp, path.folder);
    if (saved.result == SaveResult::Changed || saved.result == SaveResult::Deleted)
        return Failure{kTableExitData,
                       path.shown + " was changed by someone else meanwhile; nothing written, run the command again"};
    // Other results are failures to write, with the output status. They are kept apart from a file
    // that changed meanwhile, where running the command again helps.
    if (saved.result != SaveResult::Saved)
        return Failure{kTableExitOutput, path.shown + ": " + Describe(saved) + "; the file is unchanged"};
    return std::nullopt;
}

// Compares bits, as DiffTables does, so a NaN equals the same NaN and -0 differs from +0.
// Comparing the numbers would call a table with a NaN different from itself.
bool SameBits(const SpeedTable& a, const SpeedTable& b) {
    return a.Image() == b.Image();
}

// Steps through both images one record at a time, 9 passes of 8 bytes, which is 72 bytes. A record
// counts once however many of its passes differ: changes in pass 1 and pass 4 of the same record
// add 1, not 2.
int CountChangedRecords(const SpeedTable& a, const SpeedTable& b) {
    const TableImage x = a.Image();
    const TableImage y = b.Image();
    int changed = 0;
    constexpr std::size_t kRecordBytes = std::size_t{kPassCount} * 8;
    for (std::size_t at = 0; at < x.size(); at += kRecordBytes)
        changed += std::memcmp(x.data() + at, y.data() + at, kRecordBytes) != 0 ? 1 : 0;
    return changed;
}

using Result = std::variant<int, Failure>;

// The table must load whole before anything is written, so a failed export leaves standard output
// empty instead of holding part of a table.
Result Export(const Options& options, const TableToolIo& io) {
    auto split = SplitTablePath(options.table);
    if (auto* failure = std::get_if<Failure>(&split))
        return *failure;
    const auto& path = std::get<TablePath>(split);
    auto loaded = LoadExisting(path, false);
    if (auto* failure = std::get_if<Failure>(&loaded))
        return *failure;
    const auto labels = ReadLabels(LabelFolder(options, path));
    const SpeedTable& table = std::get<LoadedTable>(loaded).table;
    io.out << (options.format == "json" ? WriteTableJson(table, labels ? &*labels : nullptr)
                                        : WriteTableCsv(table, labels ? &*labels : nullptr));
    return kTableExitOk;
}

// Checks in the order of what the keeper can mend: the table's name, the CSV's form, its unusual
// speeds, then the table now in place. The password is asked last, when there is really something
// to write.
Result Import(const Options& options, const TableToolIo& io) {
    auto split = SplitTablePath(options.table);
    if (auto* failure = std::get_if<Failure>(&split))
        return *failure;
    const auto& path = std::get<TablePath>(split);
    auto text = ReadTextFile(options.other);
    if (auto* failure = std::get_if<Failure>(&text))
        return *failure;
    std::vector<CsvProblem> unusual;
    // With --allow-unusual the reader gets no list, so unusual stays empty and the refusal below
    // does not apply. Cells that are not numbers are refused in both cases.
    auto read = ReadTableCsv(std::get<std::string>(text), {options.allowUnusual ? nullptr : &unusual, options.absurd});
    if (auto* problem = std::get_if<CsvProblem>(&read))
        return CsvFailure(options.other, *problem);
    // Speeds that are almost surely typing errors come in only when the keeper means them.
    if (!unusual.empty()) {
        for (CsvProblem& cell : unusual) {
            cell.position.file = NameText(options.other);
            io.err << "kio-table: " << FindingLine(cell) << '\n';
        }
        const std::string count =
            unusual.size() == 1 ? "an unusual speed" : std::to_string(unusual.size()) + " unusual speeds";
        return Failure{kTableExitData, NameText(options.other) + ": " + count +
                                           "; nothing written (import them on purpose with --allow-unusual)"};
    }
    const SpeedTable& imported = std::get<SpeedTable>(read);

    LoadedTable old;
    old.outcome = LoadTable(path.name, old.table, MissingFile::Leave, path.folder);
    const LoadResult result = old.outcome.result;
    // A missing or short table may be replaced, since the CSV brings every record. Other failures
    // stop here, because what is in the file is not known and would be overwritten.
    if (result != LoadResult::Loaded && result != LoadResult::Short && result != LoadResult::Missing)
        return Failure{kTableExitData, path.shown + ": " + Describe(old.outcome)};
    // Equal speeds do not suffice to skip the write: a short file or one with bytes past the table
    // can give the same speeds. Only a file of exactly the image size is left alone; others are
    // written again as a whole table.
    const bool whole = result == LoadResult::Loaded && old.outcome.stamp && old.outcome.stamp->size == kImageSize;
    if (whole && SameBits(old.table, imported)) {
        io.out << path.shown << ": the CSV holds the same speeds; nothing written\n";
        return kTableExitOk;
    }
    if (result == LoadResult::Missing)
        io.out << path.shown << ": a new table file\n";
    else
        io.out << path.shown << ": " << CountChangedRecords(old.table, imported) << " of " << kValueCount / kPassCount
               << " records change" << (whole ? "" : " (the file is not a whole table)") << '\n';
    // Puts the count of changed records in front of the keeper before the password is asked, while
    // the import can still be given up.
    io.out.flush();
    if (auto failure = ProtectedSave(path, imported, old.outcome, options, io))
        return *failure;
    io.out << path.shown << ": saved\n";
    return kTableExitOk;
}

// Both tables must be whole. The result is in the status too: 0 when no speed differs, 1
// otherwise, with --json as without, so a script need not read the list.
Result Diff(const Options& options, const TableToolIo& io) {
    std::array<LoadedTable, 2> tables;
    const std::array<const std::string*, 2> paths = {&options.table, &options.other};
    for (std::size_t i = 0; i < 2; ++i) {
        auto split = SplitTablePath(*paths[i]);
        if (auto* failure = std::get_if<Failure>(&split))
            return *failure;
        auto loaded = LoadExisting(std::get<TablePath>(split), false);
        if (auto* failure = std::get_if<Failure>(&loaded))
            return *failure;
        tables[i] = std::get<LoadedTable>(std::move(loaded));
    }
    const auto differences = DiffTables(tables[0].table, tables[1].table);
    const auto relative = [](const SpeedDifference& d) -> std::optional<double> {
        // The base is the size of a without its sign, so a plus means that b is larger: 200 to 210
        // gives 10 / 200 = 0.05, shown as +5%, and -200 to -190 also gives +5%. From zero, or
        // where the result is not finite, there is no relative change; JSON then has null and the
        // text leaves out the parentheses.
        const double change = (d.b - d.a) / std::fabs(d.a);
        return d.a != 0.0 && std::isfinite(change) ? std::optional(change) : std::nullopt;
    };
    if (options.json) {
        Json list = Json::array();
        for (const auto& d : differences) {
            const auto change = relative(d);
            list.push_back({{"trim", d.trim},
                            {"opening", d.opening},
                            {"thickness", d.thickness},
                            {"pass", d.pass + 1},
                            {"a", JsonSpeed(d.a)},
                            {"b", JsonSpeed(d.b)},
                            {"relative", change ? Json(*change) : Json()}});
        }
        io.out << Json{{"equal", differences.empty()}, {"differences", std::move(list)}}.dump() << '\n';
    } else {
        for (const auto& d : differences) {
            const auto change = relative(d);
            // Records are named without labels here, as the two tables may come from folders with
            // different kio.ini files. The pass is shown from 1 although it is stored from 0.
            io.out << RecordName(d.trim, d.opening, d.thickness, nullptr) << ", pass " << d.pass + 1 << ": "
                   << FormatExactNumber(d.a) << " -> " << FormatExactNumber(d.b);
            if (change)
                io.out << " (" << (*change >= 0 ? "+" : "") << Number(*change * 100, 4) << "%)";
            io.out << '\n';
        }
    }
    return differences.empty() ? kTableExitOk : kTableExitFindings;
}

// Joins findings about the file's size with those of CheckTable, size first, and answers 1 if
// there is at least one. A short table is checked as well, since its length is itself a finding.
Result Check(const Options& options, const TableToolIo& io) {
    auto split = SplitTablePath(options.table);
    if (auto* failure = std::get_if<Failure>(&split))
        return *failure;
    const auto& path = std::get<TablePath>(split);
    auto loaded = LoadExisting(path, true);
    if (auto* failure = std::get_if<Failure>(&loaded))
        return *failure;
    const auto& [table, outcome] = std::get<LoadedTable>(loaded);
    const auto labels = ReadLabels(LabelFolder(options, path));

    std::vector<TableFinding> findings;
    // The stamp gives the size of the file, while bytesRead tells only how much was read and
    // stands in when there is no stamp.
    const std::uint64_t size = outcome.stamp ? outcome.stamp->size : outcome.bytesRead;
    if (size < kImageSize)
        findings.push_back({"short-file", -1, -1, -1, -1,
                            "short file: " + std::to_string(size) + " of " + std::to_string(kImageSize) +
                                " bytes; the form keeps the previous table's values past its end"});
    else if (size > kImageSize)
        findings.push_back({"long-file", -1, -1, -1, -1,
                            "long file: " + std::to_string(size) + " bytes, " + std::to_string(kImageSize) +
                                " expected; the bytes past the table are ignored and lost on the next save"});
    for (auto& finding : CheckTable(table, labels ? &*labels : nullptr, options.absurd))
        findings.push_back(std::move(finding));

    if (options.json) {
        Json list = Json::array();
        // Findings use -1 for a place that does not apply, and JSON gets null for it, so that -1
        // is not taken for an index.
        const auto index = [](int value) { return value >= 0 ? Json(value) : Json(); };
        for (const auto& f : findings)
            list.push_back({{"kind", f.kind},
                            {"trim", index(f.trim)},
                            {"opening", index(f.opening)},
                            {"thickness", index(f.thickness)},
                            {"pass", f.pass >= 0 ? Json(f.pass + 1) : Json()},
                            {"message", JsonText(f.message)}});
        // Names and messages pass through JsonText because dump() throws on bytes that are not
        // valid UTF-8, and a file name or an entry may hold such bytes.
        io.out << Json{{"table", JsonText(path.shown)}, {"findings", std::move(list)}}.dump() << '\n';
    } else {
        for (const auto& f : findings)
            io.out << path.shown << ": " << f.message << '\n';
    }
    return findings.empty() ? kTableExitOk : kTableExitFindings;
}

// Writes the jobs first, then the spread of each slice of trim and opening, then the overall one.
// In JSON the parts are gathered into one object and written in a single step, so the output is
// one JSON text.
void WriteCalibration(const Calibration& calibration, const StartupSettings* labels, bool json, std::ostream& out) {
    const auto spreadJson = [](const FactorSpread& s) {
        return Json{{"jobs", s.count}, {"median", s.median}, {"min", s.min}, {"max", s.max}};
    };
    const auto spreadText = [](const FactorSpread& s) {
        return "factor median " + Number(s.median, 4) + ", min " + Number(s.min, 4) + ", max " + Number(s.max, 4) +
               ", " + std::to_string(s.count) + (s.count == 1 ? " job" : " jobs");
    };
    if (json) {
        Json jobs = Json::array();
        for (const auto& r : calibration.jobs) {
            Json job{{"line", r.job.line},
                     {"trim", r.job.trim},
                     {"opening", r.job.opening},
                     {"thickness", r.job.thickness},
                     {"estimated", JsonSpeed(r.estimated)},
                     {"measured", r.job.minutes}};
            // The key is there for every job, null when the job gives no factor. The problem key
            // is added only in that case and says why the job was not used.
            job["factor"] = r.factor ? Json(*r.factor) : Json();
            if (!r.factor)
                job["problem"] = r.problem;
            jobs.push_back(std::move(job));
        }
        Json slices = Json::array();
        for (const auto& [key, spread] : calibration.slices) {
            Json slice = spreadJson(spread);
            slice["trim"] = key.first;
            slice["opening"] = key.second;
            slices.push_back(std::move(slice));
        }
        out << Json{{"jobs", std::move(jobs)},
                    {"slices", std::move(slices)},
                    {"overall", calibration.overall ? spreadJson(*calibration.overall) : Json()}}
                   .dump()
            << '\n';
        return;
    }
    for (const auto& r : calibration.jobs) {
        out << "line " << r.job.line << ": " << RecordName(r.job.trim, r.job.opening, r.job.thickness, labels)
            << ": estimated " << Number(r.estimated, 6) << " min, measured " << Number(r.job.minutes, 6) << " min, ";
        out << (r.factor ? "factor " + Number(*r.factor, 4) : "not used: " + r.problem) << '\n';
    }
    for (const auto& [key, spread] : calibration.slices) {
        // A slice covers all thicknesses, but RecordName wants one, so 0 is passed and its part
        // cut off again: "trim 2, open U, thickness 0" becomes "trim 2, open U".
        const std::string name = RecordName(key.first, key.second, 0, labels);
        out << name.substr(0, name.rfind(", thickness")) << ": " << spreadText(spread) << '\n';
    }
    if (calibration.overall)
        out << "overall: " << spreadText(*calibration.overall) << '\n';
}

// What check finds in after and not in before, findings told apart by kind and place (their
// texts carry the values, which calibration changes).
std::vector<TableFinding> NewFindings(const SpeedTable& before, const SpeedTable& after, const StartupSettings* labels,
                                      double absurd) {
    // The message is left out of the comparison. An absurd speed of 1200 that calibration turns
    // into 1300 is the same finding, not a new one, while an absurd speed in another pass is new.
    const auto place = [](const TableFinding& f) { return std::tie(f.kind, f.trim, f.opening, f.thickness, f.pass); };
    const std::vector<TableFinding> old = CheckTable(before, labels, absurd);
    std::vector<TableFinding> added;
    for (TableFinding& finding : CheckTable(after, labels, absurd))
        if (std::none_of(old.begin(), old.end(), [&](const TableFinding& o) { return place(o) == place(finding); }))
            added.push_back(std::move(finding));
    return added;
}

// Reports first and changes later: the factors are printed even when nothing can be applied, and
// without --apply the command ends there. With it, the changed speeds are listed and checked
// before the password is asked.
Result RunCalibrate(const Options& options, const TableToolIo& io) {
    auto split = SplitTablePath(options.table);
    if (auto* failure = std::get_if<Failure>(&split))
        return *failure;
    const auto& path = std::get<TablePath>(split);
    auto loaded = LoadExisting(path, false);
    if (auto* failure = std::get_if<Failure>(&loaded))
        return *failure;
    const auto& [table, outcome] = std::get<LoadedTable>(loaded);
    const auto settings = ReadLabels(LabelFolder(options, path));
    const StartupSettings* labels = settings ? &*settings : nullptr;
    auto text = ReadTextFile(options.other);
    if (auto* failure = std::get_if<Failure>(&text))
        return *failure;
    auto jobs = ReadJobsCsv(std::get<std::string>(text), labels);
    if (auto* problem = std::get_if<CsvProblem>(&jobs))
        return CsvFailure(options.other, *problem);

    const Calibration calibration = Calibrate(table, std::get<std::vector<Job>>(jobs));
    WriteCalibration(calibration, labels, options.json, io.out);
    // No overall spread means that no job gave a factor. The report above has by then told the
    // reason for each job, so this message need not repeat them.
    if (!calibration.overall)
        return Failure{kTableExitData, options.other + ": no job gives a factor; nothing to calibrate"};
    if (!options.apply)
        return kTableExitOk;

    // Works on a copy. The loaded table stays as it was read, because the list of changes, the
    // check for new findings and the count of records all compare the two.
    const SpeedTable calibrated = ApplyCalibration(table, calibration);
    const auto changes = DiffTables(table, calibrated);
    // What will change goes to standard error with --json, so standard output stays one JSON text.
    std::ostream& shown = options.json ? io.err : io.out;
    if (changes.empty()) {
        shown << path.shown << ": the factors change no speed; nothing written\n";
        return kTableExitOk;
    }
    for (const auto& d : changes)
        shown << RecordName(d.trim, d.opening, d.thickness, labels) << ", pass " << d.pass + 1 << ": " << Number(d.a, 6)
              << " -> " << Number(d.b, 6) << '\n';
    // A calibration must not make the table worse than it was: what check would newly find
    // refuses the write.
    if (const auto added = NewFindings(table, calibrated, labels, options.absurd); !added.empty()) {
        for (const auto& finding : added)
            io.err << "kio-table: " << path.shown << ": after calibration: " << finding.message << '\n';
        const std::string count = added.size() == 1 ? "a finding" : std::to_string(added.size()) + " findings";
        return Failure{kTableExitData, path.shown + ": the calibrated table would have " + count +
                                           " that check does not report now; nothing written"};
    }
    // Goes to the same stream as the list of changes and is flushed, so the keeper sees what will
    // be saved before the password is asked.
    shown << path.shown << ": " << CountChangedRecords(table, calibrated) << " records change\n";
    shown.flush();
    if (auto failure = ProtectedSave(path, calibrated, outcome, options, io))
        return *failure;
    shown << path.shown << ": saved\n";
    return kTableExitOk;
}

// The same command as kio --set-admin-password, for a folder kio-table keeps (and for Windows,
// where it is the program at hand). It tells its outcome itself.
int SetPassword(const Options& options, const TableToolIo& io) {
    // The first group of results has no usable password entered and gives the password status; in
    // the second the password could not be turned into a hash or stored, which is an output
    // failure. A plain status is returned and not a Failure, since the outcome has been told and
    // would otherwise be printed twice.
    switch (
        SetAdminPassword(InFolder(options.dir, kAdminPasswordFileName), io.readPassword, "kio-table", io.out, io.err)) {
    case SetPasswordResult::Saved:
        return kTableExitOk;
    case SetPasswordResult::NoInput:
    case SetPasswordResult::Empty:
    case SetPasswordResult::Mismatch:
        return kTableExitPassword;
    case SetPasswordResult::HashFailed:
    case SetPasswordResult::Busy:
    case SetPasswordResult::WriteFailed:
        break;
    }
    return kTableExitOutput;
}

constexpr const char* kFooter = R"(Exit status: 0 success, 1 differences (diff) or findings (check), 2 usage,
3 a table, CSV or jobs file that cannot be read, 4 wrong or missing password
(set-password: none given, empty, or the two entries differ), 5 output that cannot
be written (standard output, the table file or the password setting).
Run 'kio-table COMMAND --help' for the options of a command.)";

void AddPasswordOption(CLI::App& command, Options& options) {
    command.add_flag("--password-stdin", options.passwordStdin,
                     "read the administrator password from the first line of standard input (without it, the "
                     "password is asked on the terminal without echo)");
}

// The folder is checked while parsing, so a mistyped --dir is a usage error. Otherwise it would
// look like a folder without kio.ini and the labels would silently be missing.
void AddDirOption(CLI::App& command, Options& options) {
    command
        .add_option("--dir", options.dir,
                    "data folder whose kio.ini gives the entries (default: the folder that holds TABLE)")
        ->check(CLI::ExistingDirectory);
}

} // namespace

// The options are bound by reference to the fields of one Options object, which therefore has to
// live until the command has run. The status is decided here alone: by the parser, by a Failure,
// by a failed flush, or by the command's own number.
int RunTableTool(std::span<const std::string> args, const TableToolIo& io) {
    Options options;
    CLI::App app{"Speed tables as data: export, import, compare, check and calibrate; set the administrator password.",
                 "kio-table"};
    // Exactly one command is required. The chain of tests further down relies on it, as its last
    // branch takes calibrate without asking.
    app.require_subcommand(1, 1);
    // CLI11 takes /word for an option on Windows; here it is a path, as on Linux.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string("kio-table ") + version::kVersion, "show the version");
    app.footer(kFooter);

    auto* exportCommand = app.add_subcommand("export", "write the whole table to standard output as CSV or JSON");
    exportCommand->add_option("TABLE", options.table, "speed table file (.dat)")->required();
    AddDirOption(*exportCommand, options);
    exportCommand->add_option("--format", options.format, "csv (default) or json")
        ->check(CLI::IsMember({"csv", "json"}));

    auto* importCommand = app.add_subcommand(
        "import", "replace the table by the speeds of a CSV file (needs the administrator password)");
    importCommand->add_option("CSV", options.other, "CSV file with a header line, as export writes it")->required();
    importCommand->add_option("TABLE", options.table, "speed table file (.dat) to write")->required();
    AddDirOption(*importCommand, options);
    importCommand->add_flag("--allow-unusual", options.allowUnusual,
                            "import negative and non-finite speeds and speeds above the limit too (refused without)");
    importCommand->add_option("--limit", options.absurd, "speeds above this are unusual, as for check (default 1000)")
        ->check(CLI::PositiveNumber);
    AddPasswordOption(*importCommand, options);

    auto* diffCommand = app.add_subcommand("diff", "list the speeds in which two tables differ (exit 1 when they do)");
    diffCommand->add_option("A", options.table, "first speed table file")->required();
    diffCommand->add_option("B", options.other, "second speed table file")->required();
    diffCommand->add_flag("--json", options.json, "write JSON");

    auto* checkCommand = app.add_subcommand("check", "look for likely typing errors and gaps (exit 1 on findings)");
    checkCommand->add_option("TABLE", options.table, "speed table file (.dat)")->required();
    AddDirOption(*checkCommand, options);
    checkCommand->add_option("--limit", options.absurd, "speeds above this are absurd (default 1000)")
        ->check(CLI::PositiveNumber);
    checkCommand->add_flag("--json", options.json, "write JSON");

    auto* calibrateCommand =
        app.add_subcommand("calibrate", "compare estimates with measured times of finished jobs; --apply corrects");
    calibrateCommand->add_option("TABLE", options.table, "speed table file (.dat)")->required();
    calibrateCommand->add_option("--jobs", options.other, "CSV of finished jobs")->required();
    AddDirOption(*calibrateCommand, options);
    calibrateCommand->add_flag("--apply", options.apply,
                               "divide the speeds of each (trim, opening) slice the jobs cover by its median factor "
                               "and save, unless check would then find more (needs the administrator password)");
    calibrateCommand->add_option("--limit", options.absurd, "speeds above this are absurd, as for check (default 1000)")
        ->check(CLI::PositiveNumber);
    AddPasswordOption(*calibrateCommand, options);
    calibrateCommand->add_flag("--json", options.json, "write JSON");

    auto* setPasswordCommand = app.add_subcommand(
        "set-password", "set the administrator password of a data folder: typed twice without echo on a terminal, "
                        "otherwise the first two lines of standard input");
    setPasswordCommand->add_option("DIR", options.dir, "data folder (default: the current folder)")
        ->check(CLI::ExistingDirectory);

    // The parser skips the first element as the program name, which args does not contain, so a
    // name is put in front. The pointers refer to the strings in args, which outlive the parsing.
    std::vector<const char*> argv{"kio-table"};
    for (const auto& arg : args)
        argv.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        // Help and version requests also arrive as exceptions, with exit code 0. For these
        // app.exit prints the text to the output; real mistakes get one short message and the
        // usage status instead of the library's own codes.
        if (error.get_exit_code() == 0) {
            app.exit(error, io.out, io.err);
            return kTableExitOk;
        }
        io.err << "kio-table: " << error.what() << "\nRun 'kio-table --help' for more information.\n";
        return kTableExitUsage;
    }

    Result result = kTableExitOk;
    if (*exportCommand)
        result = Export(options, io);
    else if (*importCommand)
        result = Import(options, io);
    else if (*diffCommand)
        result = Diff(options, io);
    else if (*checkCommand)
        result = Check(options, io);
    else if (*setPasswordCommand)
        result = SetPassword(options, io);
    else
        result = RunCalibrate(options, io);

    // A Failure is printed and returned before the output is flushed and tested, so the reason for
    // the failure keeps its status even if the output is broken too.
    if (const auto* failure = std::get_if<Failure>(&result)) {
        io.err << "kio-table: " << failure->message << '\n';
        return failure->status;
    }
    // A failed write leaves the stream in its failed state, so this one test also covers
    // everything the command wrote earlier. It overrides a status of 0 or 1, because a list that
    // was cut off must not pass for a complete answer.
    if (!io.out.flush()) {
        io.err << "kio-table: cannot write the output\n";
        return kTableExitOutput;
    }
    return std::get<int>(result);
}

} // namespace kio
