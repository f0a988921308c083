/*
 * Finds how far a speed table is off from jobs whose real time was measured, and corrects it.
 * ReadJobsCsv turns CSV text into jobs with table indices, stopping at the first problem.
 * Calibrate estimates each job from the table, derives a factor and gathers the usable factors per
 * trim and opening; ApplyCalibration divides those slices by their medians. The table passed in is
 * not changed: the corrected one is a copy.
 */
#include "Calibrate.h"

#include "ExactNumber.h"
#include "FieldText.h"
#include "MachiningTime.h"
#include "OpeningName.h"
#include "Rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>

namespace kio {
namespace {

// The names below stand in the enumerators' order, because a header cell's position in
// kJobColumnNames is used as its column; kJobColumns is the count and must stay last.
enum JobColumn { Trim, Opening, Thickness, Length, Corners, Holes, Minutes, kJobColumns };
constexpr std::array<std::string_view, kJobColumns> kJobColumnNames = {"trim",    "opening", "thickness", "length",
                                                                       "corners", "holes",   "minutes"};

// An entry's text (its first occurrence) or #N.
// The CSV is UTF-8 text by now; entries are matched as they read in kio.ini's encoding.
std::optional<int> EntryIndex(const std::string& text, const StartupSettings* labels, StartupList list, int count) {
    // A lone # is looked up as an entry's text. With more behind it, it must be a whole index in
    // range: #3 gives 3, while #3x and #-1 are refused even if an entry reads that way.
    if (text.size() > 1 && text.front() == '#') {
        int index = -1;
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), index);
        if (error == std::errc{} && end == text.data() + text.size() && index >= 0 && index < count)
            return index;
        return std::nullopt;
    }
    if (!labels)
        return std::nullopt;
    const auto& entries = labels->lists[list];
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::string& entry) { return labels->Text(entry) == text; });
    const auto index = static_cast<int>(found - entries.begin());
    if (found == entries.end() || index >= count)
        return std::nullopt;
    return index;
}

// Sorts its own copy to read off median, minimum and maximum. The list must not be empty, since
// front and back are read unchecked. Factors 1.2, 0.9, 1.1 and 1.0 give the median (1.0 + 1.1) / 2
// = 1.05.
FactorSpread Spread(std::vector<double> factors) {
    std::sort(factors.begin(), factors.end());
    const std::size_t n = factors.size();
    const double median = n % 2 == 1 ? factors[n / 2] : (factors[n / 2 - 1] + factors[n / 2]) / 2;
    return {static_cast<int>(n), median, factors.front(), factors.back()};
}

} // namespace

std::variant<std::vector<Job>, CsvProblem> ReadJobsCsv(std::string_view bytes, const StartupSettings* labels) {
    auto read = ReadCsv(bytes);
    if (auto* problem = std::get_if<CsvProblem>(&read))
        return std::move(*problem);
    const auto& rows = std::get<std::vector<CsvRow>>(read);
    if (rows.empty())
        return CsvProblemAt(0, 0, FindingCode::CsvNoHeader, {"trim,opening,thickness,length,corners,holes,minutes"});

    // For each job column, its cell index in the header; unset when the header lacks it, which
    // only corners and holes may do.
    std::array<std::optional<std::size_t>, kJobColumns> map;
    for (std::size_t cell = 0; cell < rows.front().cells.size(); ++cell) {
        const auto found = std::find(kJobColumnNames.begin(), kJobColumnNames.end(),
                                     std::string(StripBlanks(rows.front().cells[cell].text)));
        if (found == kJobColumnNames.end())
            continue;
        auto& slot = map[static_cast<std::size_t>(found - kJobColumnNames.begin())];
        if (slot)
            return CsvProblemAt(rows.front().line, rows.front().cells[cell].column, FindingCode::CsvColumnTwice,
                                {std::string(*found)});
        slot = cell;
    }
    for (const int column : {Trim, Opening, Thickness, Length, Minutes})
        if (!map[static_cast<std::size_t>(column)])
            return CsvProblemAt(rows.front().line, 1, FindingCode::CsvColumnMissing,
                                {std::string(kJobColumnNames[static_cast<std::size_t>(column)]),
                                 "trim, opening, thickness, length, minutes and optionally corners, holes"});

    const std::size_t width = rows.front().cells.size();
    std::vector<Job> jobs;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // Equal widths make the header's cell indices valid in this row, so the cell lambda can
        // index without a check.
        if (row.cells.size() != width)
            return CsvProblemAt(row.line, 1, FindingCode::CsvCellCount,
                                {std::to_string(row.cells.size()), std::to_string(width)});
        const auto cell = [&](int column) -> const CsvCell& {
            return row.cells[*map[static_cast<std::size_t>(column)]];
        };
        Job job;
        job.line = row.line;
        const auto trim = EntryIndex(std::string(StripBlanks(cell(Trim).text)), labels, TrimList, kTrimCount);
        if (!trim)
            return CsvProblemAt(row.line, cell(Trim).column, FindingCode::CsvNoEntry, {cell(Trim).text, "8"}, "trim");
        const auto opening = ParseOpeningName(StripBlanks(cell(Opening).text));
        if (!opening)
            return CsvProblemAt(row.line, cell(Opening).column, FindingCode::OpeningUnknown,
                                {cell(Opening).text, std::string(kOpeningNamesText)}, "opening");
        const auto thickness =
            EntryIndex(std::string(StripBlanks(cell(Thickness).text)), labels, ThicknessList, kThicknessCount);
        if (!thickness)
            return CsvProblemAt(row.line, cell(Thickness).column, FindingCode::CsvNoEntry, {cell(Thickness).text, "19"},
                                "thickness");
        job.trim = *trim;
        job.opening = *opening;
        job.thickness = *thickness;
        const std::array<std::pair<int, double*>, 4> numbers = {
            {{Length, &job.length}, {Corners, &job.corners}, {Holes, &job.holes}, {Minutes, &job.minutes}}};
        // The test for a missing column must come first, because cell() dereferences the map
        // entry. Skipped corners or holes keep the 0 they start with.
        for (const auto& [column, target] : numbers) {
            if (!map[static_cast<std::size_t>(column)])
                continue;
            // Spreadsheet users leave the corners and holes of a plain job empty.
            if ((column == Corners || column == Holes) && StripBlanks(cell(column).text).empty())
                continue;
            const auto value = ReadExactNumber(cell(column).text).value;
            if (!value || !std::isfinite(*value))
                return CsvProblemAt(row.line, cell(column).column, FindingCode::NotANumber, {cell(column).text},
                                    std::string(kJobColumnNames[static_cast<std::size_t>(column)]));
            *target = *value;
        }
        jobs.push_back(job);
    }
    if (jobs.empty())
        return CsvProblemAt(0, 0, FindingCode::CsvNoJobs);
    return jobs;
}

// Takes the corner and hole allowance off both times and compares what is left. With an allowance
// of 10 minutes, an estimate of 50 and a measured 70, the factor is 60 / 40 = 1.5: the table's
// speeds are too high. Record is dereferenced unchecked, so the jobs' indices must lie within the
// table.
Calibration Calibrate(const SpeedTable& table, const std::vector<Job>& jobs) {
    Calibration calibration;
    std::map<SliceKey, std::vector<double>> bySlice;
    std::vector<double> all;
    for (const Job& job : jobs) {
        JobResult result{job, 0, std::nullopt, {}};
        MachiningInput input;
        input.length = job.length;
        input.corners = job.corners;
        input.holes = job.holes;
        input.speeds = *table.Record(job.trim, job.opening, job.thickness);
        result.estimated = ComputeMachiningTimes(input, kCornerTime, kHoleTime).total;
        const double allowance = input.speeds[0] != 0.0 ? job.corners * kCornerTime + job.holes * kHoleTime : 0.0;
        const double cutting = result.estimated - allowance;
        const double measured = job.minutes - allowance;
        // A cutting time of 0 must not become the divisor. Written as not greater than 0, the test
        // on the measured time also catches NaN.
        if (!std::isfinite(cutting) || cutting <= 0)
            result.problem = "the table gives no cutting time for this job";
        else if (!(measured > 0))
            result.problem = "the measured time is not longer than the corner and hole allowance";
        else
            result.factor = measured / cutting;
        // Two finite times can still give an infinite quotient when the cutting time is tiny. Such
        // a factor must stay out of the lists, since dividing by an infinite median would turn
        // speeds into 0.
        if (result.factor && std::isfinite(*result.factor)) {
            bySlice[{job.trim, job.opening}].push_back(*result.factor);
            all.push_back(*result.factor);
        } else if (result.factor) {
            result.factor.reset();
            result.problem = "the factor is not finite";
        }
        calibration.jobs.push_back(std::move(result));
    }
    for (auto& [key, factors] : bySlice)
        calibration.slices[key] = Spread(std::move(factors));
    // Taken over the jobs' factors, not the slice medians, so a slice with many jobs weighs more.
    if (!all.empty())
        calibration.overall = Spread(std::move(all));
    return calibration;
}

// Slices without a usable job have no entry in the calibration and are copied unchanged; the
// overall spread is not used for them. A median of 1.25 turns a speed of 10 into 8, and a pass at
// 0 stays 0.
SpeedTable ApplyCalibration(const SpeedTable& table, const Calibration& calibration) {
    // Whole slices, every thickness by the same factor: scaling only the thicknesses the jobs
    // cover would make a covered thickness faster than a thinner one that was not.
    SpeedTable result = table;
    for (const auto& [slice, spread] : calibration.slices) {
        const auto [trim, opening] = slice;
        for (int thickness = 0; thickness < kThicknessCount; ++thickness) {
            PassSpeeds speeds = *table.Record(trim, opening, thickness);
            for (double& speed : speeds)
                speed /= spread.median;
            result.SetRecord(trim, opening, thickness, speeds);
        }
    }
    return result;
}

} // namespace kio
