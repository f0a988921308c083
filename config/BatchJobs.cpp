/*
 * Turns the text of a jobs file into jobs and per-line errors. The text is decoded first, and its
 * first non-blank line may be a header that sets the layout; each later line is split into fields,
 * placed under its columns and converted. A BatchFields is scratch space reused from line to line:
 * it holds views of the current line or of its own unquoting buffer, so its contents last only
 * until the next line is parsed. Jobs and findings copy the text they keep. A bad header ends the
 * reading, while a bad line is recorded and the next one is read.
 */
#include "BatchJobs.h"
#include "EntryText.h"

#include "FieldText.h"
#include "FindingText.h"
#include "TextLines.h"

#include "NumberText.h"
#include "OpeningName.h"
#include "RateFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <span>
#include <utility>

namespace kio {
namespace {

using enum BatchColumn;

// Indexed by the BatchColumn value, so the order must follow the enumeration. The names must stay
// in lower case, because EqualsIgnoringCase lowers only the text it compares with them.
constexpr std::array<std::string_view, kBatchColumnKinds> kColumnNames = {
    "machine", "wire", "material", "trim", "opening", "thickness", "length", "corners", "holes", "quantity", "part"};
constexpr std::string_view kColumnList =
    "machine, wire, material, trim, opening, thickness, length, part, corners, holes, quantity";

// Batch columns of the selections, in StartupList order.
constexpr std::array<BatchColumn, kListKeyCount> kSelectionColumns = {Machine, Wire, Material, Trim, Thickness};

// Unnamed has no place in the tables: callers test for it before they ask for an index.
std::size_t Index(BatchColumn column) {
    return static_cast<std::size_t>(column);
}

// The column is left out for problems of the whole line, such as a wrong field count.
Finding Problem(FindingCode code, std::vector<std::string> values, std::string_view column = {}) {
    Finding finding{code, std::move(values), {}};
    finding.position.field = column;
    return finding;
}

// Splits the line into fields.split, or says what makes it unreadable as CSV. A field is a view
// of the line, or of fields.unquoted when it was quoted: no copy of a plain field.
std::optional<Finding> SplitFields(std::string_view line, BatchFields& fields) {
    // The split vector keeps its size and old entries from longer lines, so readers must go by
    // splitCount and not by split.size().
    fields.splitCount = 0;
    fields.unquoted.clear();
    // Unquoted, the fields are never longer than the line: no view into the buffer moves.
    fields.unquoted.reserve(line.size());
    std::size_t pos = 0;
    while (true) {
        if (fields.splitCount == fields.split.size())
            fields.split.emplace_back();
        // Taken after the vector may have grown, since growth would leave the reference dangling.
        std::string_view& field = fields.split[fields.splitCount++];
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos < line.size() && line[pos] == '"') {
            // Counted from 1, at the opening quote, because the closing one is what is missing.
            const std::size_t column = pos + 1;
            const std::size_t start = fields.unquoted.size();
            ++pos;
            while (true) {
                const std::size_t quote = line.find('"', pos);
                if (quote == std::string_view::npos)
                    return Problem(FindingCode::QuoteNotClosed, {std::to_string(column)});
                fields.unquoted.append(line.substr(pos, quote - pos));
                pos = quote + 1;
                // Two quotes in a row stand for one and the field goes on; a single one closes it.
                // For "a""b" the buffer gets a, then a quote, then b.
                if (pos < line.size() && line[pos] == '"') {
                    fields.unquoted += '"';
                    ++pos;
                } else {
                    break;
                }
            }
            // The buffer is only appended to within a line, so everything from start on belongs to
            // this field and earlier views keep their text.
            field = std::string_view(fields.unquoted).substr(start);
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
            // After the closing quote only blanks may come before the comma. In "a"x the x is
            // reported at position 4.
            if (pos < line.size() && line[pos] != ',')
                return Problem(FindingCode::TextAfterQuote, {std::to_string(pos + 1)});
        } else {
            std::size_t comma = pos; // fields are short: a loop, not a call to memchr
            while (comma < line.size() && line[comma] != ',')
                ++comma;
            // The leading blanks are skipped already: only the trailing ones are left out.
            std::size_t end = comma;
            while (end > pos && IsBlank(line[end - 1]))
                --end;
            field = line.substr(pos, end - pos);
            pos = comma;
        }
        // Tested before the comma is passed, so a trailing comma opens one more, empty field: "a,"
        // gives two fields, and an empty line gives one.
        if (pos >= line.size())
            return std::nullopt;
        ++pos; // the comma
    }
}

// Puts the split fields under their columns; refuses a line whose fields do not match the
// layout, so that no field is read as another column's.
std::optional<Finding> PlaceFields(const BatchLayout& layout, BatchFields& fields) {
    const std::size_t expected = layout.fields.size();
    if (fields.splitCount > expected)
        return Problem(FindingCode::TooManyColumns, {std::to_string(fields.splitCount), std::to_string(expected)});
    if (fields.splitCount < expected)
        return Problem(FindingCode::TooFewColumns, {std::to_string(fields.splitCount), std::to_string(expected)});
    for (std::size_t i = 0; i < expected; ++i) {
        // A header may have empty names, as a spreadsheet writes for spare columns. Blank cells
        // under them are accepted.
        if (layout.fields[i] == Unnamed && !fields.split[i].empty()) {
            // Something under no name: the columns have shifted, as with one field too many.
            std::size_t named = expected;
            while (named > 0 && layout.fields[named - 1] == Unnamed)
                --named;
            std::size_t used = expected;
            while (used > 0 && fields.split[used - 1].empty())
                --used;
            // Reports the count up to the last filled field against the count up to the last named
            // column. With the header "length,holes,," the line "10,2,x," gives 3 against 2. When
            // the unnamed column lies between named ones, as in "length,,holes" with "10,x,2",
            // both counts are 3, and named + 1 makes the message say 4 against 3.
            return Problem(FindingCode::TooManyColumns,
                           {std::to_string(std::max(used, named + 1)), std::to_string(named)});
        }
    }
    // A separate pass, so that a refused line places nothing.
    for (std::size_t i = 0; i < expected; ++i) {
        if (layout.fields[i] != Unnamed)
            fields.text[Index(layout.fields[i])] = fields.split[i];
    }
    fields.placed = true;
    return std::nullopt;
}

// Decides whether a length field is a number or a part file's name, without checking that the
// number is well formed. "12.5" passes; "10.dxf" fails at the x and is taken as a file name.
// Something like "1-2" passes too, and is left to ReadNumber to judge.
bool LooksLikeNumber(std::string_view text) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
                          text.front() == '-' || text.front() == '.'))
        return false;
    // A plain scan: find_first_not_of looks each character up in the set, a call per character.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' || c == 'd' ||
               c == 'D' || c == ' ' || c == '\t';
    });
}

// A failure is added to problems and gives no value, so the caller goes on and one pass over the
// line collects every bad field.
std::optional<double> ReadNumber(std::string_view column, std::string_view text, std::vector<Finding>& problems) {
    if (text.size() > kScreenNumberMaxChars) {
        problems.push_back(
            Problem(FindingCode::ValueTooLong, {std::string(text), std::to_string(kScreenNumberMaxChars)}, column));
        return std::nullopt;
    }
    const auto number = ReadScreenNumber(text);
    if (!number)
        problems.push_back(Problem(FindingCode::NotANumber, {std::string(text)}, column));
    return number;
}

// Lowers ASCII letters of a only, whatever the locale; b must be in lower case already. The
// four-iterator form of equal also makes texts of different length unequal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
    });
}

std::optional<BatchColumn> ColumnNamed(std::string_view name) {
    for (std::size_t column = 0; column < kBatchColumnKinds; ++column) {
        if (EqualsIgnoringCase(name, kColumnNames[column]))
            return static_cast<BatchColumn>(column);
    }
    return std::nullopt;
}

std::vector<Finding> AtLine(std::vector<Finding> problems, int number) {
    for (Finding& problem : problems)
        problem.position.line = static_cast<std::size_t>(number);
    return problems;
}

} // namespace

std::string_view BatchColumnName(BatchColumn column) {
    return column == Unnamed ? std::string_view() : kColumnNames[Index(column)];
}

// Takes the first kBatchColumnCount columns in enumeration order; this is the layout for a line
// parsed without a header.
BatchLayout BatchLayout::Documented() {
    BatchLayout layout;
    for (int column = 0; column < kBatchColumnCount; ++column)
        layout.fields.push_back(static_cast<BatchColumn>(column));
    return layout;
}

// The result has three forms: monostate when the line is not a header, a layout, or the header's
// problems. A line that cannot be split also gives monostate, so the caller parses it as a job and
// the CSV error is reported there.
BatchHeader ReadBatchHeader(std::string_view line, int number) {
    BatchFields fields;
    if (SplitFields(line, fields))
        return std::monostate{};
    const std::span<const std::string_view> names(fields.split.data(), fields.splitCount);
    // One known name is enough to make the line a header. Its unknown names are then reported as
    // such instead of being misread as job values.
    if (std::none_of(names.begin(), names.end(), [](std::string_view name) { return ColumnNamed(name); }))
        return std::monostate{};
    BatchLayout layout;
    layout.header = true;
    std::vector<Finding> problems;
    std::array<std::size_t, kBatchColumnKinds> seen{}; // the field number where each column is named
    for (const std::string_view name : names) {
        // Pushed before the name is examined, so the layout has one entry for each field even when
        // the name is empty or refused. PlaceFields compares counts on that basis.
        layout.fields.push_back(Unnamed);
        if (name.empty())
            continue;
        const auto column = ColumnNamed(name);
        if (!column) {
            problems.push_back(Problem(FindingCode::CsvUnknownColumn, {std::string(name), std::string(kColumnList)}));
        } else if (seen[Index(*column)] > 0) {
            problems.push_back(
                Problem(FindingCode::CsvColumnTwice, {std::string(name), std::to_string(seen[Index(*column)])}));
        } else {
            // The size after the push is the field's number from 1, which leaves 0 to mean not
            // seen. In "wire,,Wire" the third field is refused and the message points to field 1.
            seen[Index(*column)] = layout.fields.size();
            layout.fields.back() = *column;
        }
    }
    // Either column will do, since a job gets its length from a number or from a part file.
    if (seen[Index(Length)] == 0 && seen[Index(Part)] == 0)
        problems.push_back(Problem(FindingCode::CsvColumnMissing, {"length", "length or part"}));
    if (!problems.empty())
        return AtLine(std::move(problems), number);
    return layout;
}

BatchLine ParseBatchLine(std::string_view line, int number, const BatchLayout& layout, BatchFields& fields) {
    BatchJob job;
    if (auto error = ParseBatchLine(line, number, layout, fields, job))
        return std::move(*error);
    return job;
}

// Fills a job that the caller may reuse. If the line cannot be split or placed, job is left as it
// was; after a bad value it is partly filled. In both cases it must not be used when an error is
// returned.
std::optional<BatchLineError> ParseBatchLine(std::string_view line, int number, const BatchLayout& layout,
                                             BatchFields& fields, BatchJob& job) {
    // Cleared first, so that a line which fails early does not show the fields of the line before.
    fields.placed = false;
    fields.text.fill({});
    if (auto problem = SplitFields(line, fields))
        return BatchLineError{number, AtLine({std::move(*problem)}, number)};
    if (auto problem = PlaceFields(layout, fields)) {
        fields.text.fill({});
        return BatchLineError{number, AtLine({std::move(*problem)}, number)};
    }
    const auto field = [&fields](BatchColumn column) { return fields[column]; };
    const auto name = [](BatchColumn column) { return BatchColumnName(column); };

    // Every member set, into the strings' buffers of the last line.
    job.line = number;
    std::vector<Finding> problems;
    for (std::size_t list = 0; list < kSelectionColumns.size(); ++list) {
        // An existing string is assigned to instead of replaced, which keeps its buffer; an empty
        // field clears the selection.
        std::optional<std::string>& selection = job.selections[list];
        if (const std::string_view text = field(kSelectionColumns[list]); text.empty())
            selection.reset();
        else if (selection)
            selection->assign(text);
        else
            selection.emplace(text);
    }
    job.opening = kDefaultOpening;
    if (const std::string_view text = field(Opening); !text.empty()) {
        if (const auto opening = ParseOpeningName(text))
            job.opening = *opening;
        else
            problems.push_back(Problem(FindingCode::OpeningUnknown, {std::string(text), std::string(kOpeningNamesText)},
                                       name(Opening)));
    }
    const std::string_view part = field(Part);
    const std::string_view length = field(Length);
    job.partFile.assign(part);
    job.length.reset();
    job.lengthNamesPart = false;
    // With no part file, "250" is a length and "plate.dxf" names the part, noted in
    // lengthNamesPart. With a part file, an empty length is allowed and "abc" is reported as not a
    // number. Both fields empty is an error under the length column.
    if (length.empty()) {
        if (part.empty())
            problems.push_back(Problem(FindingCode::LengthMissing, {}, name(Length)));
    } else if (LooksLikeNumber(length) || !part.empty()) {
        // Beside a part file the length can only be a number.
        job.length = ReadNumber(name(Length), length, problems);
    } else {
        job.partFile.assign(length);
        job.lengthNamesPart = true;
    }
    // An empty field leaves corners, and holes below, without a value, which stays distinct from a
    // typed 0.
    job.corners.reset();
    if (const std::string_view text = field(Corners); !text.empty())
        job.corners = ReadNumber(name(Corners), text, problems);
    job.holes.reset();
    if (const std::string_view text = field(Holes); !text.empty())
        job.holes = ReadNumber(name(Holes), text, problems);
    job.quantity = 1;
    if (const std::string_view text = field(Quantity); !text.empty()) {
        if (const auto quantity = ReadQuantity(text))
            job.quantity = *quantity;
        else
            problems.push_back(Problem(FindingCode::QuantityNotWhole, {std::string(text)}, name(Quantity)));
    }

    if (problems.empty())
        return std::nullopt;
    return BatchLineError{number, AtLine(std::move(problems), number)};
}

// For a single line on its own. The layout is built once, at the first call; the fields may die on
// return because the job owns its strings.
BatchLine ParseBatchLine(std::string_view line, int number) {
    static const BatchLayout documented = BatchLayout::Documented();
    BatchFields fields;
    fields.split.reserve(kBatchColumnCount);
    return ParseBatchLine(line, number, documented, fields);
}

std::string BatchLineErrorText(const BatchLineError& error) {
    std::string text;
    for (const Finding& problem : error.problems)
        text += (text.empty() ? "" : "; ") + FindingText(problem);
    return text;
}

BatchRead ParseBatchText(std::string_view text) {
    BatchRead read;
    // A spreadsheet in Chinese saves GBK: the jobs are read as UTF-8 text either way.
    std::string decoded;
    // From here text may view decoded, which has to outlive the loop below.
    if (DecideTextEncoding(text) == TextEncoding::Gb18030) {
        decoded = DecodeText(text, TextEncoding::Gb18030);
        text = decoded;
    }
    // Removed after decoding and before the header is read: left in place, the mark would stick to
    // the first name and "machine" would not be recognised.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // The line feeds plus one, for a last line that ends without one.
    read.jobs.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    bool first = true;
    BatchFields fields;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const auto number = static_cast<int>(lines.Number());
        // Blank lines before the header are passed over too, while the numbers in messages still
        // count them.
        if (StripBlanks(line).empty())
            continue;
        // Cleared at the first non-blank line, so a later line of column names is parsed as a job.
        // When that first line is not a header, it goes on to be parsed as a job itself.
        if (std::exchange(first, false)) {
            BatchHeader header = ReadBatchHeader(line, number);
            if (auto* problems = std::get_if<std::vector<Finding>>(&header)) {
                read.headerProblems = std::move(*problems);
                // Without a usable layout no field can be assigned to a column, so no jobs are
                // read.
                return read;
            }
            if (auto* layout = std::get_if<BatchLayout>(&header)) {
                read.layout = std::move(*layout);
                continue;
            }
        }
        auto parsed = ParseBatchLine(line, number, read.layout, fields);
        if (auto* job = std::get_if<BatchJob>(&parsed))
            read.jobs.push_back(std::move(*job));
        else
            read.errors.push_back(std::get<BatchLineError>(std::move(parsed)));
    }
    return read;
}

} // namespace kio
