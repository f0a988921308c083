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
#include <utility>

namespace kio {
namespace {

enum Column { Machine, Wire, Material, Trim, Opening, Thickness, Length, Corners, Holes, Quantity };

constexpr std::array<std::string_view, kBatchColumnCount> kColumnNames = {
    "machine", "wire", "material", "trim", "opening", "thickness", "length", "corners", "holes", "quantity"};
constexpr std::string_view kLengthAlias = "part";

// Batch columns of the selections, in StartupList order.
constexpr std::array<Column, kListKeyCount> kSelectionColumns = {Machine, Wire, Material, Trim, Thickness};

Finding Problem(FindingCode code, std::vector<std::string> values, std::string_view column = {}) {
    Finding finding{code, std::move(values), {}};
    finding.position.field = column;
    return finding;
}

// The fields of one line, or what makes the line unreadable as CSV.
std::variant<std::vector<std::string>, Finding> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            const std::size_t column = pos + 1;
            ++pos;
            while (true) {
                const std::size_t quote = line.find('"', pos);
                if (quote == std::string_view::npos)
                    return Problem(FindingCode::QuoteNotClosed, {std::to_string(column)});
                field.append(line.substr(pos, quote - pos));
                pos = quote + 1;
                if (pos < line.size() && line[pos] == '"') {
                    field += '"';
                    ++pos;
                } else {
                    break;
                }
            }
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
            if (pos < line.size() && line[pos] != ',')
                return Problem(FindingCode::TextAfterQuote, {std::to_string(pos + 1)});
        } else {
            const std::size_t comma = std::min(line.find(',', pos), line.size());
            field = StripBlanks(line.substr(pos, comma - pos));
            pos = comma;
        }
        fields.push_back(std::move(field));
        if (pos >= line.size())
            return fields;
        ++pos; // the comma
    }
}

// The used fields: refuses a line that is too short or has something beyond the last column.
std::optional<Finding> CheckFieldCount(std::vector<std::string>& fields) {
    while (fields.size() > kBatchColumnCount && fields.back().empty())
        fields.pop_back();
    if (fields.size() > kBatchColumnCount)
        return Problem(FindingCode::TooManyColumns, {std::to_string(fields.size()), std::to_string(kBatchColumnCount)});
    if (fields.size() < kBatchRequiredColumns)
        return Problem(FindingCode::TooFewColumns,
                       {std::to_string(fields.size()), std::to_string(kBatchRequiredColumns)});
    fields.resize(kBatchColumnCount);
    return std::nullopt;
}

bool LooksLikeNumber(std::string_view text) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '+' ||
                          text.front() == '-' || text.front() == '.'))
        return false;
    return text.find_first_not_of("0123456789+-.eEdD \t") == std::string_view::npos;
}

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

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
    });
}

} // namespace

bool IsBatchHeader(std::string_view line) {
    auto split = SplitFields(line);
    auto* fields = std::get_if<std::vector<std::string>>(&split);
    if (!fields || CheckFieldCount(*fields))
        return false;
    for (std::size_t column = 0; column < kBatchColumnCount; ++column) {
        const std::string& field = (*fields)[column];
        const bool named = EqualsIgnoringCase(field, kColumnNames[column]) ||
                           (column == Length && EqualsIgnoringCase(field, kLengthAlias));
        // Trailing columns may be left out of the header as of a job.
        if (!named && !(column >= kBatchRequiredColumns && field.empty()))
            return false;
    }
    return true;
}

BatchLine ParseBatchLine(std::string_view line, int number) {
    const auto atLine = [number](std::vector<Finding> problems) {
        for (Finding& problem : problems)
            problem.position.line = static_cast<std::size_t>(number);
        return BatchLineError{number, std::move(problems)};
    };
    auto split = SplitFields(line);
    if (auto* problem = std::get_if<Finding>(&split))
        return atLine({std::move(*problem)});
    auto& fields = std::get<std::vector<std::string>>(split);
    if (auto problem = CheckFieldCount(fields))
        return atLine({std::move(*problem)});

    BatchJob job;
    job.line = number;
    std::vector<Finding> problems;
    for (std::size_t list = 0; list < kSelectionColumns.size(); ++list) {
        std::string& field = fields[kSelectionColumns[list]];
        if (!field.empty())
            job.selections[list] = std::move(field);
    }
    if (const std::string& field = fields[Opening]; !field.empty()) {
        if (const auto opening = ParseOpeningName(field))
            job.opening = *opening;
        else
            problems.push_back(
                Problem(FindingCode::OpeningUnknown, {field, std::string(kOpeningNamesText)}, kColumnNames[Opening]));
    }
    if (std::string& field = fields[Length]; field.empty())
        problems.push_back(Problem(FindingCode::LengthMissing, {}, kColumnNames[Length]));
    else if (LooksLikeNumber(field))
        job.length = ReadNumber(kColumnNames[Length], field, problems);
    else
        job.partFile = std::move(field);
    if (const std::string& field = fields[Corners]; !field.empty())
        job.corners = ReadNumber(kColumnNames[Corners], field, problems);
    if (const std::string& field = fields[Holes]; !field.empty())
        job.holes = ReadNumber(kColumnNames[Holes], field, problems);
    if (const std::string& field = fields[Quantity]; !field.empty()) {
        if (const auto quantity = ReadQuantity(field))
            job.quantity = *quantity;
        else
            problems.push_back(Problem(FindingCode::QuantityNotWhole, {field}, kColumnNames[Quantity]));
    }

    if (problems.empty())
        return job;
    return atLine(std::move(problems));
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
    if (DecideTextEncoding(text) == TextEncoding::Gb18030) {
        decoded = DecodeText(text, TextEncoding::Gb18030);
        text = decoded;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    read.jobs.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    bool first = true;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const auto number = static_cast<int>(lines.Number());
        if (StripBlanks(line).empty())
            continue;
        if (std::exchange(first, false) && IsBatchHeader(line)) {
            read.header = true;
            continue;
        }
        auto parsed = ParseBatchLine(line, number);
        if (auto* job = std::get_if<BatchJob>(&parsed))
            read.jobs.push_back(std::move(*job));
        else
            read.errors.push_back(std::get<BatchLineError>(std::move(parsed)));
    }
    return read;
}

} // namespace kio
