#pragma once
// Calibration of a speed table from finished jobs: each job's estimate against its measured
// time, the factor by which its speeds are off, and the medians per trim and opening.

#include "CsvText.h"
#include "SpeedTable.h"
#include "StartupFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kio {

struct Job {
    int line = 0; // in the jobs file
    int trim = 0;
    int opening = 0;
    int thickness = 0;
    double length = 0;
    double corners = 0;
    double holes = 0;
    double minutes = 0; // measured
};

// Columns by the header: trim, opening, thickness, length, minutes, and optionally corners and
// holes (0 when left out or empty); other columns (a job number, a date) are ignored. Trim and thickness
// are kio.ini entries or #N; the opening is close, open U, open all (or open-U, open-all), 0, 1, 2.
std::variant<std::vector<Job>, CsvProblem> ReadJobsCsv(std::string_view bytes, const StartupSettings* labels);

struct JobResult {
    Job job;
    double estimated = 0; // minutes, as the form computes them
    // Dividing the job's speeds by this makes its estimate equal the measured time: the corner
    // and hole allowances do not depend on the speeds, so they are taken off both times.
    std::optional<double> factor;
    std::string problem; // why there is no factor
};

struct FactorSpread {
    int count = 0;
    double median = 0;
    double min = 0;
    double max = 0;
};

using SliceKey = std::pair<int, int>; // trim, opening

struct Calibration {
    std::vector<JobResult> jobs;
    std::map<SliceKey, FactorSpread> slices;
    std::optional<FactorSpread> overall;
};

Calibration Calibrate(const SpeedTable& table, const std::vector<Job>& jobs);

// The table with every record of each (trim, opening) slice that usable jobs cover divided by
// the slice's median factor, so the order by thickness stays as it was.
SpeedTable ApplyCalibration(const SpeedTable& table, const Calibration& calibration);

} // namespace kio
