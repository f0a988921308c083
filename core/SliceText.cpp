/*
 * Writes one trim and opening of a speed table as tab-separated rows, reads such text back into a
 * block, and lists what the block would change in a table. Parsing works on views into the
 * caller's text and copies only what goes into the result. It stops at the first problem and
 * returns that instead of a partly filled block. None of these functions changes the table;
 * ChangedSliceRows only compares.
 */
#include "SliceText.h"

#include "ExactNumber.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace kio {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further line end, end is npos and substr takes all the rest, so a last line
        // needs no LF.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // Only blank lines at the end go. One in the middle stays as a row, and a line of nothing but
    // tabs isn't empty, so it counts too.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// A line with n tabs gives n + 1 cells. Empty cells are kept, so columns hold their places, and an
// empty line gives one empty cell.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    for (;;) {
        const std::size_t tab = line.find('\t');
        cells.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return cells;
        line.remove_prefix(tab + 1);
    }
}

// A header is a first row whose first speed cell is not a number.
bool IsHeader(std::string_view line) {
    const auto cells = SplitCells(line);
    // The size test comes first because cells[1] exists only from two cells on. A first row
    // without a second cell counts as a header and is left to the column check.
    return cells.size() < 2 || !ReadExactNumber(cells[1]).value;
}

} // namespace

std::optional<std::string> FormatSliceText(const SpeedTable& table, int trim, int opening,
                                           std::span<const std::string> thicknessEntries) {
    if (!SpeedTable::IsRecordIndex(trim, opening, 0))
        return std::nullopt;
    std::string text = "thickness";
    for (int pass = 1; pass <= kPassCount; ++pass)
        text += "\tpass" + std::to_string(pass);
    text += '\n';
    for (int row = 0; row < kThicknessCount; ++row) {
        const auto index = static_cast<std::size_t>(row);
        text += index < thicknessEntries.size() ? thicknessEntries[index] : std::string();
        // Dereferenced without a test: trim and opening were checked above with thickness 0, and
        // row stays below kThicknessCount.
        const PassSpeeds speeds = *table.Record(trim, opening, row);
        for (const double speed : speeds)
            text += '\t' + FormatExactNumber(speed);
        text += '\n';
    }
    return text;
}

std::variant<SliceBlock, SliceTextProblem> ParseSliceText(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    const bool header = !lines.empty() && IsHeader(lines.front());
    const std::size_t first = header ? 1 : 0;
    // With a header 21 lines are needed, without one 20. Past this check, i - first can't run
    // beyond the block's rows.
    if (lines.size() != first + kThicknessCount)
        return SliceTextProblem{SliceTextError::RowCount, static_cast<int>(lines.size()), 0, {}};
    SliceBlock block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const auto cells = SplitCells(lines[i]);
        // Checked before the header is skipped, so a header must have ten cells as well.
        if (cells.size() != kSliceColumns)
            return SliceTextProblem{SliceTextError::ColumnCount, line, static_cast<int>(cells.size()),
                                    std::string(lines[i])};
        if (i < first)
            continue;
        const std::size_t row = i - first;
        block.thicknessEntries[row] = cells[0];
        for (std::size_t pass = 0; pass < kPassCount; ++pass) {
            const ExactNumberRead read = ReadExactNumber(cells[pass + 1]);
            // Line and cell are given as a person counts them, with the header included. The first
            // cell holds the thickness, so pass 0 is cell 2 and pass 8 is cell 10.
            if (!read.value)
                return SliceTextProblem{read.error == NumberTextError::OutOfRange ? SliceTextError::OutOfRange
                                                                                  : SliceTextError::NotANumber,
                                        line, static_cast<int>(pass) + 2, std::string(cells[pass + 1])};
            block.speeds[row][pass] = *read.value;
        }
    }
    return block;
}

std::vector<SliceRowChange> ChangedSliceRows(const SpeedTable& table, int trim, int opening, const SliceBlock& block) {
    std::vector<SliceRowChange> changes;
    if (!SpeedTable::IsRecordIndex(trim, opening, 0))
        return changes;
    for (int row = 0; row < kThicknessCount; ++row) {
        const PassSpeeds current = *table.Record(trim, opening, row);
        const PassSpeeds& pasted = block.speeds[static_cast<std::size_t>(row)];
        SliceRowChange change{row, {}};
        for (int pass = 0; pass < kPassCount; ++pass) {
            const auto index = static_cast<std::size_t>(pass);
            // Comparing with == would report a NaN as changed every time and would miss a change
            // of sign on zero.
            if (std::bit_cast<std::uint64_t>(current[index]) != std::bit_cast<std::uint64_t>(pasted[index]))
                change.passes.push_back(pass);
        }
        if (!change.passes.empty())
            changes.push_back(std::move(change));
    }
    return changes;
}

} // namespace kio
