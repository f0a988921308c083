#pragma once
// Delimited text as spreadsheets write it: ',' ';' or tab as separator (whichever the first
// line uses most), CR LF or LF line ends, an optional UTF-8 byte-order mark, and cells in
// double quotes with "" for a quote. Every cell keeps where it stood, for messages.

#include "Finding.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kio {

struct CsvCell {
    std::string text;
    int column = 0; // byte column of its first character, from 1 (the byte-order mark not counted)
};

struct CsvRow {
    int line = 0; // from 1
    std::vector<CsvCell> cells;
};

// Where and why a text was refused: a finding at its line and column, 0 for the whole text.
using CsvProblem = Finding;
CsvProblem CsvProblemAt(int line, int column, FindingCode code, std::vector<std::string> values = {},
                        std::string field = {});

// Rows of the text; empty lines are left out.
std::variant<std::vector<CsvRow>, CsvProblem> ReadCsv(std::string_view bytes);

// A cell as a CSV writer must write it: in quotes when it holds a separator, a quote, a line
// end or blanks at either end.
std::string CsvField(std::string_view text);

} // namespace kio
