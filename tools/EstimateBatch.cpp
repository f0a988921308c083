#include "BatchJobs.h"
#include "EntryText.h"
#include "Estimate.h"
#include "FileIo.h"
#include "FindingText.h"
#include "NumberText.h"
#include "OpeningName.h"
#include "Part.h"
#include "PartReport.h"
#include "ReadFile.h"
#include "TableFile.h"
#include "Utf8Path.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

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
    bool missing = false; // no such file
    double length = 0;
    double corners = 0;
    double holes = 0;
};

// What a job that could be estimated gives.
struct Estimated {
    const Selected* selected = nullptr;
    double length = 0;
    double corners = 0;
    double holes = 0;
    MachiningTimes times;
    Quote quote;
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

constexpr std::string_view kHeader =
    "line,status,machine,wire,material,trim,opening,thickness,part,length,corners,holes,quantity,table,time1,time2,"
    "time3,time4,time5,time6,time7,time8,time9,total,unit,price,price_per_part,currency,minimum_charged\n";
// The columns after the echo: table, nine times, total, unit, price, price per part, currency,
// minimum charged.
constexpr int kResultColumns = 16;

// The rows not written yet, written in pieces of about 64 KiB: one write for many rows. Its
// appends are inline, a bounds check and a copy; a string's are calls, several a field.
class Rows {
public:
    explicit Rows(std::ostream& out) : m_out(out), m_buffer(2 * kPiece) {}

    void Put(char c) {
        Room(1);
        m_buffer[m_size++] = c;
    }
    void Put(std::string_view text) {
        if (text.empty()) { // an empty field's text may have no characters at all
            return;
        }
        Room(text.size());
        std::memcpy(m_buffer.data() + m_size, text.data(), text.size());
        m_size += text.size();
    }
    // A comma and a CSV field, in quotes when it holds a comma, a quote or a line end.
    void PutField(std::string_view text) {
        Put(',');
        const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
        if (std::none_of(text.begin(), text.end(), special)) {
            Put(text);
            return;
        }
        Put('"');
        for (const char c : text) {
            if (c == '"') {
                Put('"');
            }
            Put(c);
        }
        Put('"');
    }
    // A comma and a number as the text output writes it, which never needs quotes.
    void PutNumber(double value) {
        ScreenNumberBuffer text;
        const std::size_t size = ScreenNumberText(value, text).size();
        // The whole buffer, a copy of a constant size without a call; only the text counts.
        Room(1 + text.size());
        m_buffer[m_size] = ',';
        std::memcpy(m_buffer.data() + m_size + 1, text.data(), text.size());
        m_size += 1 + size;
    }
    void PutWhole(std::int64_t value) {
        std::array<char, 24> digits{}; // the 20 characters of any 64-bit number and more
        Put(std::string_view(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr));
    }
    // A comma and an amount of money without its currency.
    void PutMoney(double amount) {
        m_money.clear();
        AppendMoney(m_money, amount);
        Put(',');
        Put(m_money);
    }

    // At the end of a row: writes the rows when there are enough of them.
    void EndRow() {
        if (m_size >= kPiece) {
            Write();
        }
    }
    void Write() {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_size));
        m_size = 0;
    }

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 16;

    void Room(std::size_t size) {
        if (m_buffer.size() - m_size < size) {
            Grow(size);
        }
    }
    // Only a row longer than a piece grows the buffer: its size follows the longest row, not
    // the number of rows.
    void Grow(std::size_t size) { m_buffer.resize(std::max(2 * m_buffer.size(), m_size + size)); }

    std::ostream& m_out;
    std::vector<char> m_buffer;
    std::size_t m_size = 0;
    std::string m_money; // the amount's text, a buffer kept from row to row
};

// The echo's selection columns, in the order of the output.
constexpr std::array<BatchColumn, 6> kEchoSelections = {BatchColumn::Machine,  BatchColumn::Wire,
                                                        BatchColumn::Material, BatchColumn::Trim,
                                                        BatchColumn::Opening,  BatchColumn::Thickness};

// The key of a job's selections in key, whose buffer is kept from job to job.
void SelectionKey(const BatchJob& job, std::string& key) {
    // Sized once and filled in place: an append a character was most of the time here.
    std::size_t size = 0;
    for (const auto& selection : job.selections) {
        size += 2 + (selection ? selection->size() : 0);
    }
    key.resize(size);
    char* out = key.data();
    for (const auto& selection : job.selections) {
        *out++ = selection ? '1' : '0';
        if (selection) {
            out = std::copy(selection->begin(), selection->end(), out);
        }
        *out++ = '\0';
    }
}

class Batch {
public:
    Batch(const EstimateOptions& options, const StartupSettings& settings, std::ostream& err)
        : m_options(options), m_settings(settings), m_err(err), m_rates(options.dir, options.quote, err),
          m_folder(PathFromUtf8(options.batch).parent_path()) {}

    bool RatesRefused() const { return m_rates.Refused(); }

    // The estimate and quote of one job into estimated (kept from job to job), or what is wrong
    // with the job.
    std::optional<std::string> Run(const BatchJob& job, Estimated& estimated) {
        const Selected& selected = Select(job);
        if (!selected.problem.empty()) {
            return selected.problem;
        }
        estimated.selected = &selected;
        estimated.length = job.length.value_or(0);
        estimated.corners = job.corners.value_or(0);
        estimated.holes = job.holes.value_or(0);
        if (!job.partFile.empty()) {
            const PartRead& part = Part(job.partFile);
            if (part.missing && job.lengthNamesPart) {
                return "length: " + Quoted(job.partFile) + " is not a number and no such file";
            }
            if (!part.problem.empty()) {
                return part.problem;
            }
            // As --part with --length: a value the line gives replaces the part's.
            estimated.length = job.length.value_or(part.length);
            estimated.corners = job.corners.value_or(part.corners);
            estimated.holes = job.holes.value_or(part.holes);
        }
        const PassSpeeds speeds =
            *selected.table->Record(selected.selection.trim, job.opening, selected.selection.thickness);
        estimated.times = EstimateTimes(speeds, estimated.length, estimated.corners, estimated.holes, m_options.hours);
        const double minutes =
            m_options.hours ? EstimateTimes(speeds, estimated.length, estimated.corners, estimated.holes, false).total
                            : estimated.times.total;
        estimated.quote = ComputeQuote(minutes, job.quantity, selected.rates);
        return std::nullopt;
    }

private:
    const Selected& Select(const BatchJob& job) {
        SelectionKey(job, m_key);
        if (const auto known = m_selections.find(m_key); known != m_selections.end()) {
            return known->second;
        }
        Selected& selected = m_selections[m_key];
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
        const std::filesystem::path where = m_folder / PathFromUtf8(file);
        const std::string path = Utf8FromPath(where);
        std::error_code error;
        part.missing = !std::filesystem::exists(where, error) && !error;
        const auto read = drawing::ReadPart(path);
        if (const auto* failed = std::get_if<drawing::PartError>(&read)) {
            part.problem = drawing::PartErrorText(*failed);
        } else {
            const auto& summary = std::get<drawing::PartSummary>(read);
            part.length = PartLength(summary);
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
    std::string m_key; // the last job's selection key, a buffer kept from job to job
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

// The lines of a stream as getline gives them, read in large pieces: no stream call and no
// string a line. The buffer holds a piece and the longest line's start: constant memory.
class LineReader {
public:
    explicit LineReader(std::istream& in) : m_in(in), m_buffer(kPiece) {}

    // The next line without its '\n', valid until the next call; false at the end.
    bool Next(std::string_view& line) {
        while (true) {
            const std::string_view rest(m_buffer.data() + m_start, m_end - m_start);
            if (const std::size_t end = rest.find('\n'); end != std::string_view::npos) {
                line = rest.substr(0, end);
                m_start += end + 1;
                return true;
            }
            if (m_ended) {
                line = rest;
                m_start = m_end;
                return !rest.empty();
            }
            Fill();
        }
    }

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 16;

    // Moves the unfinished line to the front and reads after it.
    void Fill() {
        std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start),
                  m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end), m_buffer.begin());
        m_end -= m_start;
        m_start = 0;
        if (m_buffer.size() - m_end < kPiece) {
            m_buffer.resize(m_end + kPiece);
        }
        m_in.read(m_buffer.data() + m_end, static_cast<std::streamsize>(m_buffer.size() - m_end));
        m_end += static_cast<std::size_t>(m_in.gcount());
        m_ended = !m_in;
    }

    std::istream& m_in;
    std::vector<char> m_buffer;
    std::size_t m_start = 0; // the next line's first character
    std::size_t m_end = 0;   // the end of what was read
    bool m_ended = false;    // the stream has nothing more
};

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The row of an estimated job: the selections as the line writes them, the rest as estimated.
void WriteEstimated(Rows& rows, const BatchJob& job, const BatchFields& fields, const Estimated& estimated,
                    bool hours) {
    // The fields the program writes itself need no quotes and no scan for them.
    rows.Put(",ok");
    for (const BatchColumn column : kEchoSelections) {
        rows.PutField(column == BatchColumn::Opening ? OpeningName(job.opening) : fields[column]);
    }
    rows.PutField(job.partFile);
    for (const double value : {estimated.length, estimated.corners, estimated.holes}) {
        rows.PutNumber(value);
    }
    rows.Put(',');
    rows.PutWhole(job.quantity);
    rows.PutField(estimated.selected->selection.tableText);
    for (const double time : estimated.times.times) {
        rows.PutNumber(time);
    }
    rows.PutNumber(estimated.times.total);
    rows.Put(hours ? ",h" : ",min");
    const Quote& quote = estimated.quote;
    rows.PutMoney(quote.price);
    rows.PutMoney(quote.pricePerPart);
    rows.PutField(quote.currency);
    rows.Put(quote.minimumCharged ? ",yes\n" : ",no\n");
}

// The row of a line that failed: its fields as written (none when they could not be told
// apart), no result.
void WriteFailed(Rows& rows, const BatchFields& fields, std::string_view problem) {
    rows.PutField(problem);
    for (const BatchColumn column : kEchoSelections) {
        rows.PutField(fields[column]);
    }
    for (const BatchColumn column :
         {BatchColumn::Part, BatchColumn::Length, BatchColumn::Corners, BatchColumn::Holes, BatchColumn::Quantity}) {
        rows.PutField(fields[column]);
    }
    for (int column = 0; column < kResultColumns; ++column) {
        rows.Put(',');
    }
    rows.Put('\n');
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
    std::ifstream jobs(PathFromUtf8(options.batch), std::ios::binary);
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
    bool failed = false;
    bool first = true;
    BatchLayout layout = BatchLayout::Documented();
    // Kept from line to line, so that their strings keep their buffers.
    BatchFields fields;
    BatchJob job;
    Estimated estimated;
    LineReader lines(jobs);
    std::string_view text;
    std::string decoded;
    Rows rows(out);
    for (int number = 1; lines.Next(text); ++number) {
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
        if (IsBlankLine(line)) {
            continue;
        }
        if (std::exchange(first, false)) {
            BatchHeader header = ReadBatchHeader(line, number);
            if (const auto* problems = std::get_if<std::vector<Finding>>(&header)) {
                // Without its columns no line of the file can be read.
                for (const Finding& problem : *problems) {
                    err << "kio-estimate: " << options.batch << ':' << number << ": " << FindingText(problem) << '\n';
                }
                return kExitData;
            }
            rows.Put(kHeader);
            if (auto* named = std::get_if<BatchLayout>(&header)) {
                layout = std::move(*named);
                continue;
            }
        }
        std::optional<std::string> problem;
        if (auto error = ParseBatchLine(line, number, layout, fields, job)) {
            problem = BatchLineErrorText(*error);
        } else {
            problem = batch.Run(job, estimated);
        }
        if (problem) {
            // The rows before reach the output before the line's error does, so that the two
            // streams, taken together, stay in the order of the lines.
            rows.Write();
            err << "kio-estimate: " << options.batch << ':' << number << ": " << *problem << '\n';
            failed = true;
        }
        rows.PutWhole(number);
        if (!problem) {
            WriteEstimated(rows, job, fields, estimated, options.hours);
        } else {
            WriteFailed(rows, fields, *problem);
        }
        rows.EndRow();
    }
    if (first) {
        rows.Put(kHeader);
    }
    rows.Write();
    if (jobs.bad()) {
        err << "kio-estimate: cannot read the batch file " << Quoted(options.batch) << " to its end\n";
        return kExitData;
    }
    return failed ? kExitSomeJobsFailed : kExitOk;
}

} // namespace kio
