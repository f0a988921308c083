#pragma once
// One slice of a speed table (the 20 thickness rows of one trim and opening) as tab-separated
// text, the shape a spreadsheet copies and pastes: an optional header row, then 20 rows of the
// thickness entry and the nine speeds, each speed as its exact text.

#include "SpeedTable.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kio {

inline constexpr int kSliceColumns = 1 + kPassCount;

struct SliceBlock {
    std::array<std::string, kThicknessCount> thicknessEntries; // the first cell of each row, as it stands
    std::array<PassSpeeds, kThicknessCount> speeds;
};

// The header row and the 20 rows, LF line ends. A row whose thickness entry is not in the
// list gets an empty first cell. Nothing when (trim, opening) addresses no slice.
std::optional<std::string> FormatSliceText(const SpeedTable& table, int trim, int opening,
                                           std::span<const std::string> thicknessEntries);

enum class SliceTextError {
    RowCount,    // not 20 rows besides the header; the line is the number of lines
    ColumnCount, // a row without exactly ten cells
    NotANumber,  // a speed cell that is not a number
    OutOfRange,  // a speed cell beyond the binary64 range
};

// Where and why a block was refused; line and cell count from 1.
struct SliceTextProblem {
    SliceTextError error = SliceTextError::RowCount;
    int line = 0;
    int cell = 0;
    std::string text; // the cell, or the row, as it stands
};

// 20 rows, after a header row when there is one (a first row whose second cell is not a number); CR LF or LF; a last
// line end and blank lines at the end are ignored.
std::variant<SliceBlock, SliceTextProblem> ParseSliceText(std::string_view text);

// A record of the slice that a block would change, and its passes (0-based) that differ.
struct SliceRowChange {
    int thickness = 0;
    std::vector<int> passes;
};

// The rows whose speeds differ from the block's, in thickness order, compared by their bits: the same NaN is
// no change, -0 over +0 is one. Nothing when (trim, opening) addresses no slice.
std::vector<SliceRowChange> ChangedSliceRows(const SpeedTable& table, int trim, int opening, const SliceBlock& block);

} // namespace kio
