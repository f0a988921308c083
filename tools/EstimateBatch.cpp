#include "BatchJobs.h"
#include "EntryText.h"
#include "Estimate.h"
#include "FileIo.h"
#include "NumberText.h"
#include "Part.h"
#include "PartReport.h"
#include "ReadFile.h"
#include "TableFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>

namespace kio {
namespace {

// What the jobs of a batch share, worked out once: a selection with its table and rates, a
// table file, a part file.
struct Selected {
    std::string problem; // empty: the selection, its table and its rates are good
    JobSelection selection;
    const SpeedTable* table = nullptr;
    Rates rates;
};

struct PartRead {
    std::string problem;
    double length = 0;
    double corners = 0;
    double holes = 0;
};

struct JobResult {
    std::string line;
    std::string problem; // empty: the job was estimated
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A CSV field, in quotes when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string field = "\"";
    for (const char c : text) {
        field += c == '"' ? "\"\"" : std::string(1, c);
    }
    return field + '"';
}

std::string SelectionKey(const BatchJob& job) {
    std::string key;
    for (const auto& selection : job.selections) {
        key += selection ? '1' + *selection : std::string("0");
        key += '\0';
    }
    return key;
}

class Batch {
public:
    Batch(const EstimateOptions& options, const StartupSettings& settings, std::ostream& err)
        : m_options(options), m_settings(settings), m_err(err), m_rates(options.dir, options.quote, err),
          m_folder(std::filesystem::path(options.batch).parent_path()) {}

    bool RatesRefused() const { return m_rates.Refused(); }

    // The output line of one job, or what is wrong with it.
    JobResult Run(const BatchJob& job) {
        const Selected& selected = Select(job);
        if (!selected.problem.empty()) {
            return {{}, selected.problem};
        }
        double length = job.length.value_or(0);
        double corners = job.corners.value_or(0);
        double holes = job.holes.value_or(0);
        if (!job.partFile.empty()) {
            const PartRead& part = Part(job.partFile);
            if (!part.problem.empty()) {
                return {{}, part.problem};
            }
            length = part.length;
            corners = job.corners.value_or(part.corners);
            holes = job.holes.value_or(part.holes);
        }
        const PassSpeeds speeds =
            *selected.table->Record(selected.selection.trim, job.opening, selected.selection.thickness);
        const MachiningTimes times = EstimateTimes(speeds, length, corners, holes, m_options.hours);
        const double minutes =
            m_options.hours ? EstimateTimes(speeds, length, corners, holes, false).total : times.total;
        const Quote quote = ComputeQuote(minutes, job.quantity, selected.rates);

        std::string line = std::to_string(job.line) + ',' + CsvField(selected.selection.tableText);
        for (const double time : times.times) {
            line += ',' + FormatScreenNumber(time);
        }
        line += ',' + FormatScreenNumber(times.total) + (m_options.hours ? ",h," : ",min,");
        line += std::to_string(job.quantity) + ',' + FormatMoney(quote.price, "") + ',' +
                FormatMoney(quote.pricePerPart, "") + ',' + CsvField(quote.currency) + '\n';
        return {std::move(line), {}};
    }

private:
    const Selected& Select(const BatchJob& job) {
        auto [found, added] = m_selections.try_emplace(SelectionKey(job));
        Selected& selected = found->second;
        if (!added) {
            return selected;
        }
        auto resolved = SelectJob(m_settings, job.selections);
        if (auto* problem = std::get_if<std::string>(&resolved)) {
            selected.problem = std::move(*problem);
            return selected;
        }
        selected.selection = std::get<JobSelection>(std::move(resolved));
        auto [table, tableAdded] = m_tables.try_emplace(selected.selection.table);
        if (tableAdded) {
            table->second.table = std::make_unique<SpeedTable>();
            const LoadOutcome loaded =
                LoadTable(selected.selection.table, *table->second.table, MissingFile::Leave, m_options.dir);
            if (const auto unusual = FindUnusualSpeeds(*table->second.table);
                loaded.result == LoadResult::Loaded && !unusual.empty()) {
                m_err << "kio-estimate: warning: "
                      << UnusualSpeedsWarning(InFolder(m_options.dir, selected.selection.tableText), unusual) << '\n';
            }
            if (loaded.result != LoadResult::Loaded) {
                table->second.problem = "speed table file " +
                                        Quoted(InFolder(m_options.dir, selected.selection.tableText)) + ": " +
                                        Describe(loaded);
            }
        }
        selected.problem = table->second.problem;
        selected.table = table->second.table.get();
        selected.rates = m_rates.ForMachine(selected.selection.machine);
        return selected;
    }

    const PartRead& Part(const std::string& file) {
        auto [found, added] = m_parts.try_emplace(file);
        PartRead& part = found->second;
        if (!added) {
            return part;
        }
        // A relative part file is found beside the batch file, so that a batch can be moved
        // together with its drawings.
        const std::string path = (m_folder / file).string();
        const auto read = drawing::ReadPart(path);
        if (const auto* error = std::get_if<drawing::PartError>(&read)) {
            part.problem = drawing::PartErrorText(*error);
        } else {
            const auto& summary = std::get<drawing::PartSummary>(read);
            part.length = summary.length;
            part.corners = summary.corners;
            part.holes = summary.holes;
        }
        return part;
    }

    struct Table {
        std::unique_ptr<SpeedTable> table;
        std::string problem;
    };

    const EstimateOptions& m_options;
    const StartupSettings& m_settings;
    std::ostream& m_err;
    QuoteRates m_rates;
    std::filesystem::path m_folder;
    std::unordered_map<std::string, Selected> m_selections;
    std::unordered_map<std::string, Table> m_tables;
    std::unordered_map<std::string, PartRead> m_parts;
};

// Reads the stream to its end for the encoding, then puts it back at its start.
std::optional<TextEncoding> StreamEncoding(std::istream& in) {
    TextEncodingCheck check;
    std::array<char, 1 << 16> buffer{};
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        check.Add(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    in.clear();
    in.seekg(0);
    if (!in) {
        return std::nullopt;
    }
    return check.Decision();
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

int RunEstimateBatch(const EstimateOptions& options, std::ostream& out, std::ostream& err) {
    const std::string startupPath = InFolder(options.dir, "kio.ini");
    const auto settings = ReadStartupFile(startupPath);
    if (!settings) {
        err << "kio-estimate: cannot read the start-up file " << Quoted(startupPath) << '\n';
        return kExitData;
    }
    // A batch streams, so any number of jobs goes through in constant memory: the file reader's
    // checks (a regular file that can be read) without its size limit, then a stream.
    if (std::holds_alternative<ReadError>(OpenForReading(options.batch, SIZE_MAX))) {
        err << "kio-estimate: cannot read the batch file " << Quoted(options.batch) << '\n';
        return kExitData;
    }
    std::ifstream jobs(options.batch, std::ios::binary);
    if (!jobs) {
        err << "kio-estimate: cannot read the batch file " << Quoted(options.batch) << '\n';
        return kExitData;
    }
    // The file's encoding is decided on the whole file before its first job, in a pass of its
    // own, so the jobs still stream through in constant memory.
    const std::optional<TextEncoding> encoding = StreamEncoding(jobs);
    if (!encoding) {
        err << "kio-estimate: cannot read the batch file " << Quoted(options.batch) << " to its end\n";
        return kExitData;
    }
    Batch batch(options, *settings, err);
    if (batch.RatesRefused()) {
        return kExitData;
    }
    out << "line,table,time1,time2,time3,time4,time5,time6,time7,time8,time9,total,unit,quantity,price,"
           "price_per_part,currency\n";
    bool failed = false;
    bool first = true;
    std::string text;
    std::string decoded;
    for (int number = 1; std::getline(jobs, text); ++number) {
        std::string_view line = text;
        if (*encoding == TextEncoding::Gb18030) {
            decoded = DecodeText(line, TextEncoding::Gb18030);
            line = decoded;
        }
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        if (IsBlankLine(line) || (std::exchange(first, false) && IsBatchHeader(line))) {
            continue;
        }
        const BatchLine parsed = ParseBatchLine(line, number);
        const auto* job = std::get_if<BatchJob>(&parsed);
        const JobResult result =
            job ? batch.Run(*job) : JobResult{{}, BatchLineErrorText(std::get<BatchLineError>(parsed))};
        if (result.problem.empty()) {
            out << result.line;
        } else {
            err << "kio-estimate: " << options.batch << ':' << number << ": " << result.problem << '\n';
            failed = true;
        }
    }
    if (jobs.bad()) {
        err << "kio-estimate: cannot read the batch file " << Quoted(options.batch) << " to its end\n";
        return kExitData;
    }
    return failed ? kExitSomeJobsFailed : kExitOk;
}

} // namespace kio
