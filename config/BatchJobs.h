#pragma once
// Jobs for a batch run, one CSV line each.
//
// The file is UTF-8 or GBK, decided once for the whole file (EntryText.h); its texts (entries,
// part file names) are read as UTF-8 text either way.
// A line is one job (a quoted field cannot run on to the next line); lines end with LF or
// CR LF; blank lines and a byte-order mark at the start are skipped. Fields are separated by
// commas and may be put in double quotes ("" inside stands for one quote); blanks and tabs
// around a field do not count.
//
// The first line may name the columns, in any order and case (a header); then every line has
// as many fields as the header, and a field under an empty header field stays empty. Without
// a header every line has exactly the ten documented columns: machine, wire, material, trim,
// opening, thickness, length, corners, holes, quantity. A line with another number of fields
// is refused rather than read shifted: a decimal comma (12,5) splits a field in two.
//
// The length column holds a number, or (when the line names no part) a part file; a header
// may add a part column for the part file. With both, the part gives corners and holes and the
// length column's number replaces the part's length, as --part with --length does. An empty
// field takes the default: the default selection, the opening open U, quantity 1, and the
// corners and holes of the part file, or 0 with a length.

#include "Finding.h"
#include "Rules.h"
#include "StartupFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kio {

// The columns a header may name, in the order of the documented line (part comes last: a line
// without a header has no part column).
enum class BatchColumn : std::uint8_t {
    Machine,
    Wire,
    Material,
    Trim,
    Opening,
    Thickness,
    Length,
    Corners,
    Holes,
    Quantity,
    Part,
    Unnamed, // under an empty header field: must stay empty
};
inline constexpr std::size_t kBatchColumnKinds = 11; // without Unnamed
inline constexpr int kBatchColumnCount = 10;         // the fields of a line without a header
// Far more jobs than a day's work; a file named by mistake is not read whole.
inline constexpr std::size_t kMaxBatchFileBytes = 64u << 20;

// A column's name in a header and in messages ("machine", ..., "part").
std::string_view BatchColumnName(BatchColumn column);

// Which column each field of a line holds.
struct BatchLayout {
    std::vector<BatchColumn> fields;
    bool header = false;

    // The ten documented columns of a line without a header.
    static BatchLayout Documented();
    friend bool operator==(const BatchLayout&, const BatchLayout&) = default;
};

struct BatchJob {
    int line = 0; // counted from 1
    // Selections as written (an entry's text or "#N"), indexed by StartupList; unset: default.
    std::array<std::optional<std::string>, kListKeyCount> selections;
    int opening = kDefaultOpening;
    std::optional<double> length;
    std::string partFile;
    bool lengthNamesPart = false; // the part file stands in the length column
    std::optional<double> corners;
    std::optional<double> holes;
    std::int64_t quantity = 1;

    friend bool operator==(const BatchJob&, const BatchJob&) = default;
};

struct BatchLineError {
    int line = 0;
    std::vector<Finding> problems; // every problem of the line, each at the line and its column

    friend bool operator==(const BatchLineError&, const BatchLineError&) = default;
};

using BatchLine = std::variant<BatchJob, BatchLineError>;

// A line's fields by column as written (unquoted, without the blanks around them), for the
// output to echo also a line that fails. The texts lie in the line or in unquoted: they hold
// while the line's text does, until the next line is parsed. Kept from line to line so a
// batch allocates nothing once its buffers have grown.
struct BatchFields {
    std::array<std::string_view, kBatchColumnKinds> text; // indexed by BatchColumn
    bool placed = false; // false: the line could not be split into its columns; text is empty

    std::string_view operator[](BatchColumn column) const { return text[static_cast<std::size_t>(column)]; }

    std::vector<std::string_view> split; // the line's fields in line order; only splitCount are used
    std::size_t splitCount = 0;
    std::string unquoted; // the quoted fields' texts without their quotes
};

// "column: problem; column: problem" in English, for standard error.
std::string BatchLineErrorText(const BatchLineError& error);

// The first line that is not blank, read as a header: the layout it names; nothing when it
// names no column (it is a job); or what makes it unusable (each problem at the line, and at
// the column's name where there is one): a name that is no column, a column named twice, no
// length or part column.
using BatchHeader = std::variant<std::monostate, BatchLayout, std::vector<Finding>>;
BatchHeader ReadBatchHeader(std::string_view line, int number);

// One line without its line end; the line number goes into the result, its fields into fields.
BatchLine ParseBatchLine(std::string_view line, int number, const BatchLayout& layout, BatchFields& fields);
// The same into job, whose strings keep their buffers from line to line: the line's error, or
// nothing when job is the line's job.
std::optional<BatchLineError> ParseBatchLine(std::string_view line, int number, const BatchLayout& layout,
                                             BatchFields& fields, BatchJob& job);
// A line of the documented columns.
BatchLine ParseBatchLine(std::string_view line, int number);

struct BatchRead {
    std::vector<BatchJob> jobs;
    std::vector<BatchLineError> errors;
    BatchLayout layout = BatchLayout::Documented();
    std::vector<Finding> headerProblems; // a header that cannot be used: no line is read
};

// A whole file's text: every job and every refused line, in line order within each list.
BatchRead ParseBatchText(std::string_view text);

} // namespace kio
