#pragma once
// What a table keeper compares and looks for in a speed table: the speeds two tables differ in,
// and values that are most likely typing errors or gaps.

#include "SpeedTable.h"
#include "StartupFile.h"
#include "UnusualSpeed.h"

#include <string>
#include <vector>

namespace kio {

struct SpeedDifference {
    int trim = 0;
    int opening = 0;
    int thickness = 0;
    int pass = 0; // from 0
    double a = 0;
    double b = 0;
};

// Speeds compare by their bits: a NaN equals the same NaN, -0 differs from +0. File order.
std::vector<SpeedDifference> DiffTables(const SpeedTable& a, const SpeedTable& b);

// Above this a speed is taken for a typing error (in mm/min: a metre a minute).
inline constexpr double kDefaultAbsurdSpeed = kSpeedLimit;

struct TableFinding {
    std::string kind; // a fixed word for scripts: negative, not-finite, absurd, zero-record, ...
    int trim = -1;    // -1 where the finding is not about one record
    int opening = -1;
    int thickness = -1;
    int pass = -1; // from 0; -1 where not about one pass
    std::string message;
};

// Findings in file order. With labels, only the trim rows that kio.ini lists are expected to be
// filled, and speeds are expected to fall in the order of the thickness entries' values (when
// they are all numbers); without, all nine trim rows and the index order.
std::vector<TableFinding> CheckTable(const SpeedTable& table, const StartupSettings* labels, double absurdSpeed);

} // namespace kio
