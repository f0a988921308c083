/*
 * Turns a whole speed table into CSV or JSON text and reads such a CSV back. The writer and the
 * header reader share one list of column names, so a written file is understood again. Writers
 * walk trim, opening and thickness in nested order and take the entry texts from optional labels.
 * The reader maps the header to columns first, then places every row by its own three indices,
 * whatever the row order. It stops at the first malformed cell or row and reports the place, while
 * unusual speeds are gathered for the caller to judge.
 */
#include "TableFormats.h"

#include "EntryText.h"
#include "ExactNumber.h"
#include "FieldText.h"
#include "OpeningName.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace kio {
namespace {

// The values are also positions in a written header: 0 to 2 are the indices, 3 to 11 the nine
// passes, 12 to 14 the labels. TrimEntry doubles as the number of columns that a CSV must have, so
// the label columns have to stay last.
enum Column { Trim, Opening, Thickness, Pass1, TrimEntry = Pass1 + kPassCount, OpeningLabel, ThicknessEntry, kColumns };

// Built once, on the first call. Passes count from 0 in code but from 1 in the names: pass 0 is at
// position 3 and is called "pass1". The label names must match what people already have in their
// files, because MapColumns refuses a name that is not in this list.
const std::array<std::string, kColumns>& ColumnNames() {
    static const std::array<std::string, kColumns> names = [] {
        std::array<std::string, kColumns> list{"trim", "opening", "thickness"};
        for (int pass = 0; pass < kPassCount; ++pass)
            list[Pass1 + static_cast<std::size_t>(pass)] = "pass" + std::to_string(pass + 1);
        list[TrimEntry] = "trim_entry";
        list[OpeningLabel] = "opening_name";
        list[ThicknessEntry] = "thickness_entry";
        return list;
    }();
    return names;
}

// An entry's bytes, as the CSV export has always written them.
std::string EntryBytes(const StartupSettings* labels, StartupList list, int index) {
    // Missing labels and an index past the end of the list both give an empty text, so callers can
    // ask for every row of the table even when kio.ini lists fewer entries.
    if (!labels || static_cast<std::size_t>(index) >= labels->lists[list].size())
        return {};
    return labels->lists[list][static_cast<std::size_t>(index)];
}

// An entry as people read it, in kio.ini's encoding.
std::string Entry(const StartupSettings* labels, StartupList list, int index) {
    return labels ? labels->Text(EntryBytes(labels, list, index)) : std::string();
}

using ColumnMap = std::array<std::optional<std::size_t>, kColumns>;

// Gives, for each column, the position of its cell in a row, so the header may list the columns in
// any order. An unknown name is refused rather than skipped: a misspelt "pas3" is reported as
// itself and not as a missing pass3.
std::variant<ColumnMap, CsvProblem> MapColumns(const CsvRow& header) {
    ColumnMap map;
    const auto& names = ColumnNames();
    for (std::size_t cell = 0; cell < header.cells.size(); ++cell) {
        const std::string name(StripBlanks(header.cells[cell].text));
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end())
            return CsvProblemAt(
                header.line, header.cells[cell].column, FindingCode::CsvUnknownColumn,
                {name, "trim, opening, thickness, pass1 … pass9, trim_entry, opening_name, thickness_entry"});
        auto& slot = map[static_cast<std::size_t>(found - names.begin())];
        // A filled slot means that the name came before. The message gives the earlier cell
        // counted from 1, while the map keeps it counted from 0.
        if (slot)
            return CsvProblemAt(header.line, header.cells[cell].column, FindingCode::CsvColumnTwice,
                                {name, std::to_string(*slot + 1)});
        slot = cell;
    }
    // Only the indices and passes are required. After this loop their map entries are known to be
    // set, and ReadTableCsv dereferences them without asking again.
    for (int column = Trim; column < TrimEntry; ++column)
        if (!map[static_cast<std::size_t>(column)])
            return CsvProblemAt(
                header.line, 1, FindingCode::CsvColumnMissing,
                {names[static_cast<std::size_t>(column)], "trim, opening, thickness and pass1 … pass9"});
    return map;
}

// Accepts a whole decimal number from 0 to count - 1, with blanks around it. Since the end of the
// parsed part must be the end of the text, "3.0" and "3x" are refused, as is "+3", which
// from_chars does not take. A number too large for int comes back as an error and is refused too.
std::optional<int> ReadIndex(std::string_view text, int count) {
    const std::string trimmed(StripBlanks(text));
    int value = -1;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || error != std::errc{} || end != trimmed.data() + trimmed.size() || value < 0 ||
        value >= count)
        return std::nullopt;
    return value;
}

} // namespace

std::string JsonText(std::string_view bytes) {
    return EntryDisplayText(bytes);
}

// A row without an entry is named by its index alone, so with null labels the example reads "trim
// 2, open U, thickness 5".
std::string RecordName(int trim, int opening, int thickness, const StartupSettings* labels) {
    const auto withEntry = [&](StartupList list, int index) {
        const std::string entry = Entry(labels, list, index);
        return std::to_string(index) + (entry.empty() ? "" : " (" + entry + ")");
    };
    return "trim " + withEntry(TrimList, trim) + ", " + std::string(OpeningName(opening)) + ", thickness " +
           withEntry(ThicknessList, thickness);
}

// Entries go out as the bytes that kio.ini holds, not decoded, so the label columns keep that
// file's encoding. CsvField wraps the label texts, which may hold anything; the indices and speeds
// are written directly.
std::string WriteTableCsv(const SpeedTable& table, const StartupSettings* labels) {
    const auto& names = ColumnNames();
    const int columns = labels ? kColumns : TrimEntry;
    std::string text;
    for (int column = 0; column < columns; ++column)
        text += (column > 0 ? "," : "") + names[static_cast<std::size_t>(column)];
    text += '\n';
    for (int trim = 0; trim < kTrimCount; ++trim)
        for (int opening = 0; opening < kOpeningCount; ++opening)
            for (int thickness = 0; thickness < kThicknessCount; ++thickness) {
                text += std::to_string(trim) + ',' + std::to_string(opening) + ',' + std::to_string(thickness);
                const PassSpeeds speeds = *table.Record(trim, opening, thickness);
                for (const double speed : speeds)
                    text += ',' + FormatExactNumber(speed);
                if (labels)
                    text += ',' + CsvField(EntryBytes(labels, TrimList, trim)) + ',' + CsvField(OpeningName(opening)) +
                            ',' + CsvField(EntryBytes(labels, ThicknessList, thickness));
                text += '\n';
            }
    return text;
}

// Unlike the CSV, this takes the decoded entries, because dump() throws on a string that is not
// valid UTF-8. The ordered JSON type keeps the keys in the order in which they are added here.
std::string WriteTableJson(const SpeedTable& table, const StartupSettings* labels) {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (int trim = 0; trim < kTrimCount; ++trim)
        for (int opening = 0; opening < kOpeningCount; ++opening)
            for (int thickness = 0; thickness < kThicknessCount; ++thickness) {
                nlohmann::ordered_json record{{"trim", trim}, {"opening", opening}, {"thickness", thickness}};
                if (labels) {
                    record["trim_entry"] = Entry(labels, TrimList, trim);
                    record["opening_name"] = OpeningName(opening);
                    record["thickness_entry"] = Entry(labels, ThicknessList, thickness);
                }
                nlohmann::ordered_json speeds = nlohmann::ordered_json::array();
                const PassSpeeds values = *table.Record(trim, opening, thickness);
                for (const double speed : values) {
                    // JSON has no number for NaN or infinity and the library would write null,
                    // which loses the value. The exact text keeps it.
                    if (std::isfinite(speed))
                        speeds.push_back(speed);
                    else
                        speeds.push_back(FormatExactNumber(speed));
                }
                record["speeds"] = std::move(speeds);
                records.push_back(std::move(record));
            }
    return nlohmann::ordered_json{{"records", std::move(records)}}.dump() + '\n';
}

// Returns a table only when all records were read, so a caller never gets a half-filled one. The
// list in unusual may already hold cells when a later row makes the result a problem; the returned
// problem then decides.
std::variant<SpeedTable, CsvProblem> ReadTableCsv(std::string_view bytes, const UnusualCells& unusual) {
    auto read = ReadCsv(bytes);
    if (auto* problem = std::get_if<CsvProblem>(&read))
        return std::move(*problem);
    const auto& rows = std::get<std::vector<CsvRow>>(read);
    if (rows.empty())
        return CsvProblemAt(0, 0, FindingCode::CsvNoHeader, {"trim,opening,thickness,pass1,…,pass9"});
    auto mapped = MapColumns(rows.front());
    if (auto* problem = std::get_if<CsvProblem>(&mapped))
        return std::move(*problem);
    const auto& map = std::get<ColumnMap>(mapped);
    // Each row must have as many cells as the header. That makes the positions in the map valid
    // for the row, so the check has to come before the cell lambda is used.
    const std::size_t width = rows.front().cells.size();

    SpeedTable table;
    // One entry per record, 540 in all: the line on which the record was read, or 0 while it has
    // not been seen.
    std::vector<int> seenOn(kValueCount / kPassCount, 0);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.cells.size() != width) {
            // With too many cells the problem points at the first surplus one; with too few there
            // is no such cell, so it points at the start of the line.
            const int column = row.cells.size() > width ? row.cells[width].column : 1;
            return CsvProblemAt(row.line, column, FindingCode::CsvCellCount,
                                {std::to_string(row.cells.size()), std::to_string(width)});
        }
        const auto cell = [&](int column) -> const CsvCell& {
            return row.cells[*map[static_cast<std::size_t>(column)]];
        };
        std::array<int, 3> index{};
        constexpr std::array<int, 3> kCounts = {kTrimCount, kOpeningCount, kThicknessCount};
        // k serves both as the Column value and as the place in kCounts, which works because Trim,
        // Opening and Thickness are 0, 1 and 2 in that order.
        for (int k = 0; k < 3; ++k) {
            auto value = ReadIndex(cell(k).text, kCounts[static_cast<std::size_t>(k)]);
            // The opening may also be named, as the opening_name column and the other tools write it.
            if (!value && k == Opening)
                value = ParseOpeningName(StripBlanks(cell(k).text));
            if (!value)
                return k == Opening
                           ? CsvProblemAt(row.line, cell(k).column, FindingCode::OpeningUnknown,
                                          {cell(k).text, std::string(kOpeningNamesText)},
                                          ColumnNames()[static_cast<std::size_t>(k)])
                           : CsvProblemAt(row.line, cell(k).column, FindingCode::CsvNotAnIndex,
                                          {cell(k).text, std::to_string(kCounts[static_cast<std::size_t>(k)] - 1)},
                                          ColumnNames()[static_cast<std::size_t>(k)]);
            index[static_cast<std::size_t>(k)] = *value;
        }
        // RecordOffset counts in speeds, so dividing by the passes per record gives the record's
        // number in file order, the same numbering that the search for missing records undoes
        // below.
        const std::size_t record = SpeedTable::RecordOffset(index[0], index[1], index[2]) / kPassCount;
        if (seenOn[record] != 0)
            return CsvProblemAt(row.line, cell(Trim).column, FindingCode::CsvRecordTwice,
                                {std::to_string(index[0]), std::string(OpeningName(index[1])), std::to_string(index[2]),
                                 std::to_string(seenOn[record])});
        seenOn[record] = row.line;
        PassSpeeds speeds{};
        for (int pass = 0; pass < kPassCount; ++pass) {
            const CsvCell& speed = cell(Pass1 + pass);
            const ExactNumberRead number = ReadExactNumber(speed.text);
            if (!number.value)
                return CsvProblemAt(row.line, speed.column,
                                    number.error == NumberTextError::OutOfRange ? FindingCode::CsvSpeedOutOfRange
                                                                                : FindingCode::CsvSpeedNotANumber,
                                    {speed.text}, "pass" + std::to_string(pass + 1));
            // An unusual speed is stored like the others. Whether it may be used is left to the
            // caller, who sees it in the list.
            speeds[static_cast<std::size_t>(pass)] = *number.value;
            if (unusual.found == nullptr)
                continue;
            if (const auto kind = CheckSpeed(*number.value, unusual.limit)) {
                const FindingCode code = *kind == UnusualSpeed::Negative    ? FindingCode::CsvSpeedNegative
                                         : *kind == UnusualSpeed::NotFinite ? FindingCode::CsvSpeedNotFinite
                                                                            : FindingCode::CsvSpeedAboveLimit;
                unusual.found->push_back(CsvProblemAt(row.line, speed.column, code,
                                                      {speed.text, FormatExactNumber(unusual.limit)},
                                                      "pass" + std::to_string(pass + 1)));
            }
        }
        table.SetRecord(index[0], index[1], index[2], speeds);
    }
    const auto missing = static_cast<std::size_t>(std::count(seenOn.begin(), seenOn.end(), 0));
    if (missing > 0) {
        // Takes the record number apart again to name the first gap. With 60 records to a trim
        // row, record 61 is trim 61 / 60 = 1, opening 0, thickness 1.
        const auto first = static_cast<int>(std::find(seenOn.begin(), seenOn.end(), 0) - seenOn.begin());
        return CsvProblemAt(0, 0, FindingCode::CsvRecordsMissing,
                            {std::to_string(missing), std::to_string(seenOn.size()),
                             std::to_string(first / (kOpeningCount * kThicknessCount)),
                             std::string(OpeningName(first / kThicknessCount % kOpeningCount)),
                             std::to_string(first % kThicknessCount)});
    }
    return table;
}

} // namespace kio
