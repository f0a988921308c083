#pragma once
// A whole speed table as CSV or JSON for the people who keep tables in spreadsheets: one line
// per record in file order, indices from 0, speeds as exact texts, and, when the data folder
// has a kio.ini, the entries that name the trim and thickness rows.

#include "CsvText.h"
#include "SpeedTable.h"
#include "StartupFile.h"
#include "UnusualSpeed.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kio {

// A text for JSON, always valid UTF-8: UTF-8 as it is, other bytes read as GBK (GB18030).
std::string JsonText(std::string_view bytes);

// "trim 2 (3), open U, thickness 5 (60)": indices, with the entries when there are labels.
std::string RecordName(int trim, int opening, int thickness, const StartupSettings* labels);

// The header and 540 lines; three label columns after pass9 when there are labels.
std::string WriteTableCsv(const SpeedTable& table, const StartupSettings* labels);
// {"records":[{"trim":0,"opening":0,"thickness":0,["trim_entry":…,"opening_name":…,"thickness_entry":…,]
// "speeds":[…]},…]}; speeds that are not finite are the strings that the CSV has.
std::string WriteTableJson(const SpeedTable& table, const StartupSettings* labels);

// Where ReadTableCsv lists the cells whose speeds are unusual (negative, not finite or above the
// limit), in file order; none when found is null.
struct UnusualCells {
    std::vector<CsvProblem>* found = nullptr;
    double limit = kSpeedLimit;
};

// Columns are found by the header line; the label columns may be left out and are not read;
// the records may come in any order, but each exactly once.
std::variant<SpeedTable, CsvProblem> ReadTableCsv(std::string_view bytes, const UnusualCells& unusual = {});

} // namespace kio
