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

enum Column { Trim, Opening, Thickness, Pass1, TrimEntry = Pass1 + kPassCount, OpeningLabel, ThicknessEntry, kColumns };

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
    if (!labels || static_cast<std::size_t>(index) >= labels->lists[list].size())
        return {};
    return labels->lists[list][static_cast<std::size_t>(index)];
}

// An entry as people read it, in kio.ini's encoding.
std::string Entry(const StartupSettings* labels, StartupList list, int index) {
    return labels ? labels->Text(EntryBytes(labels, list, index)) : std::string();
}

using ColumnMap = std::array<std::optional<std::size_t>, kColumns>;

std::variant<ColumnMap, CsvProblem> MapColumns(const CsvRow& header) {
    ColumnMap map;
    const auto& names = ColumnNames();
    for (std::size_t cell = 0; cell < header.cells.size(); ++cell) {
        const std::string name(StripBlanks(header.cells[cell].text));
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end())
            return CsvProblem{header.line, header.cells[cell].column,
                              "unknown column " + Quoted(name) +
                                  "; expected trim, opening, thickness, pass1 … pass9, trim_entry, opening_name, "
                                  "thickness_entry"};
        auto& slot = map[static_cast<std::size_t>(found - names.begin())];
        if (slot)
            return CsvProblem{header.line, header.cells[cell].column,
                              "column " + Quoted(name) + " is given twice (also column " + std::to_string(*slot + 1) +
                                  ")"};
        slot = cell;
    }
    for (int column = Trim; column < TrimEntry; ++column)
        if (!map[static_cast<std::size_t>(column)])
            return CsvProblem{header.line, 1,
                              "the header has no column " + Quoted(names[static_cast<std::size_t>(column)]) +
                                  "; expected trim, opening, thickness and pass1 … pass9"};
    return map;
}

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

std::string RecordName(int trim, int opening, int thickness, const StartupSettings* labels) {
    const auto withEntry = [&](StartupList list, int index) {
        const std::string entry = Entry(labels, list, index);
        return std::to_string(index) + (entry.empty() ? "" : " (" + entry + ")");
    };
    return "trim " + withEntry(TrimList, trim) + ", " + std::string(OpeningName(opening)) + ", thickness " +
           withEntry(ThicknessList, thickness);
}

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

std::variant<SpeedTable, CsvProblem> ReadTableCsv(std::string_view bytes) {
    auto read = ReadCsv(bytes);
    if (auto* problem = std::get_if<CsvProblem>(&read))
        return std::move(*problem);
    const auto& rows = std::get<std::vector<CsvRow>>(read);
    if (rows.empty())
        return CsvProblem{0, 0, "no header line; expected trim,opening,thickness,pass1,…,pass9"};
    auto mapped = MapColumns(rows.front());
    if (auto* problem = std::get_if<CsvProblem>(&mapped))
        return std::move(*problem);
    const auto& map = std::get<ColumnMap>(mapped);
    const std::size_t width = rows.front().cells.size();

    SpeedTable table;
    std::vector<int> seenOn(kValueCount / kPassCount, 0);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.cells.size() != width) {
            const int column = row.cells.size() > width ? row.cells[width].column : 1;
            return CsvProblem{row.line, column,
                              std::to_string(row.cells.size()) + " cells; expected " + std::to_string(width) +
                                  " as in the header"};
        }
        const auto cell = [&](int column) -> const CsvCell& {
            return row.cells[*map[static_cast<std::size_t>(column)]];
        };
        std::array<int, 3> index{};
        constexpr std::array<int, 3> kCounts = {kTrimCount, kOpeningCount, kThicknessCount};
        for (int k = 0; k < 3; ++k) {
            auto value = ReadIndex(cell(k).text, kCounts[static_cast<std::size_t>(k)]);
            // The opening may also be named, as the opening_name column and the other tools write it.
            if (!value && k == Opening)
                value = ParseOpeningName(StripBlanks(cell(k).text));
            if (!value)
                return CsvProblem{row.line, cell(k).column,
                                  ColumnNames()[static_cast<std::size_t>(k)] + ": " + Quoted(cell(k).text) +
                                      (k == Opening ? " is none of " + std::string(kOpeningNamesText)
                                                    : " is not an index; expected 0 … " +
                                                          std::to_string(kCounts[static_cast<std::size_t>(k)] - 1))};
            index[static_cast<std::size_t>(k)] = *value;
        }
        const std::size_t record = SpeedTable::RecordOffset(index[0], index[1], index[2]) / kPassCount;
        if (seenOn[record] != 0)
            return CsvProblem{row.line, cell(Trim).column,
                              "record " + RecordName(index[0], index[1], index[2], nullptr) +
                                  " is given twice (first on line " + std::to_string(seenOn[record]) + ")"};
        seenOn[record] = row.line;
        PassSpeeds speeds{};
        for (int pass = 0; pass < kPassCount; ++pass) {
            const CsvCell& speed = cell(Pass1 + pass);
            const ExactNumberRead number = ReadExactNumber(speed.text);
            if (!number.value)
                return CsvProblem{row.line, speed.column,
                                  "pass" + std::to_string(pass + 1) + ": " + Quoted(speed.text) +
                                      (number.error == NumberTextError::OutOfRange
                                           ? " is beyond the range of a binary64 number"
                                           : " is not a number; expected a decimal such as 12.5 or 1e-3 (with '.' as "
                                             "the decimal point), inf, -inf or nan")};
            speeds[static_cast<std::size_t>(pass)] = *number.value;
        }
        table.SetRecord(index[0], index[1], index[2], speeds);
    }
    const auto missing = static_cast<std::size_t>(std::count(seenOn.begin(), seenOn.end(), 0));
    if (missing > 0) {
        const auto first = static_cast<int>(std::find(seenOn.begin(), seenOn.end(), 0) - seenOn.begin());
        return CsvProblem{0, 0,
                          std::to_string(missing) + " of " + std::to_string(seenOn.size()) +
                              " records missing, the first is " +
                              RecordName(first / (kOpeningCount * kThicknessCount),
                                         first / kThicknessCount % kOpeningCount, first % kThicknessCount, nullptr) +
                              "; expected one line for each trim 0 … 8, opening 0 … 2 and thickness 0 … 19"};
    }
    return table;
}

} // namespace kio
