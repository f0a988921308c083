// The batch job reader on any bytes: every line that is not blank (nor the header) gives one
// job or one error, unless the header cannot be used and no line is read; reading a line alone
// in the file's columns gives what reading the file gives, and a job written back as a CSV line
// of every column reads back as the same job.

#include "BatchJobs.h"
#include "EntryText.h"
#include "FuzzCheck.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string QuotedField(std::string_view text) {
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

// The shortest text that reads back as the same value; it stays within the 31 characters.
std::string NumberField(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

std::string OptionalNumber(const std::optional<double>& value) {
    return value ? NumberField(*value) : std::string();
}

// A line of every column: the documented ten, then part.
kio::BatchLayout EveryColumn() {
    kio::BatchLayout layout = kio::BatchLayout::Documented();
    layout.fields.push_back(kio::BatchColumn::Part);
    layout.header = true;
    return layout;
}

std::string WriteLine(const kio::BatchJob& job) {
    // CSV column order: machine, wire, material, trim, opening, thickness.
    const std::size_t lists[] = {kio::MachineList, kio::WireList, kio::MaterialList, kio::TrimList};
    std::string line;
    for (const std::size_t list : lists)
        line += (job.selections[list] ? QuotedField(*job.selections[list]) : std::string()) + ',';
    line += std::to_string(job.opening) + ',';
    const auto& thickness = job.selections[kio::ThicknessList];
    line += (thickness ? QuotedField(*thickness) : std::string()) + ',';
    line += (job.lengthNamesPart ? QuotedField(job.partFile) : OptionalNumber(job.length)) + ',';
    line += OptionalNumber(job.corners) + ',' + OptionalNumber(job.holes) + ',' + std::to_string(job.quantity) + ',';
    line += job.lengthNamesPart || job.partFile.empty() ? std::string() : QuotedField(job.partFile);
    return line;
}

bool IsFiniteOrUnset(const std::optional<double>& value) {
    return !value || std::isfinite(*value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kio::BatchRead read = kio::ParseBatchText(bytes);

    // Lines are the file's text, read as GBK when the whole file is taken for GBK.
    const bool gbk = kio::DecideTextEncoding(bytes) == kio::TextEncoding::Gb18030;
    const std::string decoded = gbk ? kio::DecodeText(bytes, kio::TextEncoding::Gb18030) : std::string(bytes);
    const std::string_view text = decoded;

    std::vector<std::string_view> lines;
    for (std::string_view rest = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;;) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    if (text.empty() || text.ends_with('\n'))
        lines.pop_back();

    std::size_t used = 0;
    for (const std::string_view line : lines)
        used += line.find_first_not_of(" \t") != std::string_view::npos ? 1 : 0;
    if (!read.headerProblems.empty()) {
        KIO_FUZZ_REQUIRE(read.jobs.empty() && read.errors.empty());
        return 0;
    }
    KIO_FUZZ_REQUIRE(read.jobs.size() + read.errors.size() + (read.layout.header ? 1 : 0) == used);
    KIO_FUZZ_REQUIRE(read.layout.header || read.layout == kio::BatchLayout::Documented());

    static const kio::BatchLayout everyColumn = EveryColumn();
    kio::BatchFields fields;

    int previous = 0;
    for (const kio::BatchJob& job : read.jobs) {
        KIO_FUZZ_REQUIRE(job.line > previous && static_cast<std::size_t>(job.line) <= lines.size());
        previous = job.line;
        KIO_FUZZ_REQUIRE(job.opening >= 0 && job.opening <= 2 && job.quantity >= 1);
        KIO_FUZZ_REQUIRE(job.length.has_value() || !job.partFile.empty());
        KIO_FUZZ_REQUIRE(!job.lengthNamesPart || (!job.length && !job.partFile.empty()));
        KIO_FUZZ_REQUIRE(IsFiniteOrUnset(job.length) && IsFiniteOrUnset(job.corners) && IsFiniteOrUnset(job.holes));

        const std::string_view line = lines[static_cast<std::size_t>(job.line - 1)];
        KIO_FUZZ_REQUIRE(kio::ParseBatchLine(line, job.line, read.layout, fields) == kio::BatchLine(job));
        KIO_FUZZ_REQUIRE(fields.placed);
        KIO_FUZZ_REQUIRE(kio::ParseBatchLine(WriteLine(job), job.line, everyColumn, fields) == kio::BatchLine(job));
    }
    previous = 0;
    for (const kio::BatchLineError& error : read.errors) {
        KIO_FUZZ_REQUIRE(error.line > previous && static_cast<std::size_t>(error.line) <= lines.size());
        previous = error.line;
        KIO_FUZZ_REQUIRE(!error.problems.empty());
        const std::string_view line = lines[static_cast<std::size_t>(error.line - 1)];
        KIO_FUZZ_REQUIRE(kio::ParseBatchLine(line, error.line, read.layout, fields) == kio::BatchLine(error));
    }
    return 0;
}
