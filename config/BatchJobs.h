#pragma once
// Jobs for a batch run, one CSV line each: machine, wire, material, trim, opening, thickness,
// length or part file, corners, holes, quantity.
//
// The file is UTF-8 or GBK, decided once for the whole file (EntryText.h); its texts (entries,
// part file names) are read as UTF-8 text either way.
// A line is one job (a quoted field cannot run on to the next line); lines end with LF or
// CR LF; blank lines and a byte-order mark at the start are skipped. Fields are separated by
// commas and may be put in double quotes ("" inside stands for one quote); blanks and tabs
// around a field do not count. The first line may name the columns instead of being a job.
// A line with fewer than the first seven columns, or with something in an eleventh or later
// one, is refused. An empty field takes the default: the default selection, the opening
// open U, quantity 1, and the corners and holes of the part file, or 0 with a length.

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

inline constexpr int kBatchColumnCount = 10;
inline constexpr int kBatchRequiredColumns = 7;
// Far more jobs than a day's work; a file named by mistake is not read whole.
inline constexpr std::size_t kMaxBatchFileBytes = 64u << 20;

struct BatchJob {
    int line = 0; // counted from 1
    // Selections as written (an entry's text or "#N"), indexed by StartupList; unset: default.
    std::array<std::optional<std::string>, kListKeyCount> selections;
    int opening = kDefaultOpening;
    // A field that reads as a number is the length; anything else names a part file.
    std::optional<double> length;
    std::string partFile;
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

// "column: problem; column: problem" in English, for standard error.
std::string BatchLineErrorText(const BatchLineError& error);

// True for a line that names the columns: machine, wire, material, trim, opening, thickness,
// length (or part), corners, holes, quantity, in this order, in any case, the trailing ones
// optional.
bool IsBatchHeader(std::string_view line);

// One line without its line end; the line number goes into the result.
BatchLine ParseBatchLine(std::string_view line, int number);

struct BatchRead {
    std::vector<BatchJob> jobs;
    std::vector<BatchLineError> errors;
    bool header = false;
};

// A whole file's text: every job and every refused line, in line order within each list.
BatchRead ParseBatchText(std::string_view text);

} // namespace kio
