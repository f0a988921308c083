/*
 * Looks for speeds in a table that are missing, impossible or out of order, and lists where two
 * tables differ. CheckTable runs a Checker over each trim and opening: emptiness is judged first,
 * then the single records, then each pass along the thicknesses from thin to thick. Findings
 * collect in one list that is sorted by place before it is returned. The kio.ini lists, when
 * given, decide which trims should be filled, the order of thicknesses and the names in messages.
 */
#include "TableChecks.h"

#include "ExactNumber.h"
#include "OpeningName.h"
#include "TableFormats.h"
#include "UnusualSpeed.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <tuple>

namespace kio {
namespace {

// The comparison also takes negative zero as 0, while a NaN counts as filled. Record is
// dereferenced unchecked, so the indices must lie within the table.
bool AllZero(const SpeedTable& table, int trim, int opening, int thickness) {
    const PassSpeeds speeds = *table.Record(trim, opening, thickness);
    return std::all_of(speeds.begin(), speeds.end(), [](double speed) { return speed == 0.0; });
}

bool SliceZero(const SpeedTable& table, int trim, int opening) {
    for (int thickness = 0; thickness < kThicknessCount; ++thickness)
        if (!AllZero(table, trim, opening, thickness))
            return false;
    return true;
}

// Thickness indices from thin to thick: by the entries' values when kio.ini gives 20 numbers.
std::vector<int> ThicknessOrder(const StartupSettings* labels) {
    std::vector<int> order(kThicknessCount);
    std::iota(order.begin(), order.end(), 0);
    // Entries past the table's rows are not looked at. With too few, or one that is no finite
    // number, the table's own order stands.
    if (!labels || labels->lists[ThicknessList].size() < kThicknessCount)
        return order;
    std::vector<double> values;
    for (int row = 0; row < kThicknessCount; ++row) {
        const auto read = ReadExactNumber(labels->lists[ThicknessList][static_cast<std::size_t>(row)]);
        if (!read.value || !std::isfinite(*read.value))
            return order;
        values.push_back(*read.value);
    }
    // Sorted only once each value is known, and stable, so equal thicknesses keep their table
    // order. Values 30, 10, 20 with larger ones behind them give an order starting 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return values[static_cast<std::size_t>(a)] < values[static_cast<std::size_t>(b)];
    });
    return order;
}

// Keeps a reference to the table and the pointer to the labels, so both must outlive it. Run moves
// the findings out, so a Checker serves for one run.
class Checker {
public:
    Checker(const SpeedTable& table, const StartupSettings* labels, double absurd)
        : m_table(table), m_labels(labels), m_absurd(absurd) {}

    std::vector<TableFinding> Run() {
        // Trims past the end of kio.ini's list may be empty without a finding; their values are
        // still checked.
        const int usedTrims =
            m_labels ? std::min(kTrimCount, static_cast<int>(m_labels->lists[TrimList].size())) : kTrimCount;
        const std::vector<int> order = ThicknessOrder(m_labels);
        for (int trim = 0; trim < kTrimCount; ++trim) {
            bool trimEmpty = trim < usedTrims;
            for (int opening = 0; opening < kOpeningCount && trimEmpty; ++opening)
                trimEmpty = SliceZero(m_table, trim, opening);
            if (trimEmpty)
                Add("trim-row-empty", trim, -1, -1, -1,
                    "trim " + std::to_string(trim) + TrimEntry(trim) + " has no speeds in any record");
            for (int opening = 0; opening < kOpeningCount; ++opening) {
                const bool sliceEmpty = SliceZero(m_table, trim, opening);
                // An empty trim is reported once and not again for its openings, nor an empty
                // slice for its records: CheckRecord then gets false for expectFilled.
                if (sliceEmpty && trim < usedTrims && !trimEmpty)
                    Add("slice-empty", trim, opening, -1, -1,
                        "trim " + std::to_string(trim) + TrimEntry(trim) + ", " + std::string(OpeningName(opening)) +
                            ": no speeds for any thickness");
                for (int thickness = 0; thickness < kThicknessCount; ++thickness)
                    CheckRecord(trim, opening, thickness, trim < usedTrims && !sliceEmpty);
                CheckThicknessOrder(trim, opening, order);
            }
        }
        // Findings for a whole trim or slice carry -1 and so come before those of its records. The
        // pass is not compared: within a record the order of the checks stays, with rises last.
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const TableFinding& a, const TableFinding& b) {
            return std::tie(a.trim, a.opening, a.thickness) < std::tie(b.trim, b.opening, b.thickness);
        });
        return std::move(m_findings);
    }

private:
    std::string TrimEntry(int trim) const {
        if (!m_labels || static_cast<std::size_t>(trim) >= m_labels->lists[TrimList].size())
            return {};
        return " (" + m_labels->Text(m_labels->lists[TrimList][static_cast<std::size_t>(trim)]) + ")";
    }

    void Add(const char* kind, int trim, int opening, int thickness, int pass, std::string message) {
        m_findings.push_back({kind, trim, opening, thickness, pass, std::move(message)});
    }

    // Passes count from 0 in the code and from 1 in messages.
    std::string Where(int trim, int opening, int thickness, int pass) const {
        return RecordName(trim, opening, thickness, m_labels) + ", pass " + std::to_string(pass + 1);
    }

    void CheckRecord(int trim, int opening, int thickness, bool expectFilled) {
        const PassSpeeds speeds = *m_table.Record(trim, opening, thickness);
        if (expectFilled && AllZero(m_table, trim, opening, thickness))
            Add("zero-record", trim, opening, thickness, -1,
                RecordName(trim, opening, thickness, m_labels) + ": all nine speeds are 0");
        for (int pass = 0; pass < kPassCount; ++pass) {
            const double speed = speeds[static_cast<std::size_t>(pass)];
            const std::string where = Where(trim, opening, thickness, pass) + ": ";
            const auto kind = CheckSpeed(speed, m_absurd);
            if (!kind)
                continue;
            switch (*kind) {
            case UnusualSpeed::NotFinite:
                Add("not-finite", trim, opening, thickness, pass, where + FormatExactNumber(speed) + " is not a speed");
                break;
            case UnusualSpeed::Negative:
                Add("negative", trim, opening, thickness, pass, where + FormatExactNumber(speed) + " is negative");
                break;
            case UnusualSpeed::AboveLimit:
                Add("absurd", trim, opening, thickness, pass,
                    where + FormatExactNumber(speed) + " is above " + FormatExactNumber(m_absurd));
                break;
            }
        }
        // Only the first pass at 0 is looked at, so a record gives at most one gap: 5, 0, 0, 7
        // reports pass 2 as not made though pass 4 is 7. The last pass has none after it and is
        // left out.
        for (int pass = 0; pass + 1 < kPassCount; ++pass) {
            if (speeds[static_cast<std::size_t>(pass)] != 0.0)
                continue;
            const auto later = std::find_if(speeds.begin() + pass + 1, speeds.end(), [](double s) { return s != 0.0; });
            if (later != speeds.end()) {
                const auto laterPass = static_cast<int>(later - speeds.begin());
                Add("gap", trim, opening, thickness, pass,
                    RecordName(trim, opening, thickness, m_labels) + ": pass " + std::to_string(pass + 1) +
                        " is 0 (not made) but pass " + std::to_string(laterPass + 1) + " is " +
                        FormatExactNumber(*later));
            }
            break;
        }
    }

    // Thicker work is cut slower: a speed that rises from one thickness to the next thicker one
    // (passes not made, and values already found wrong, left out).
    void CheckThicknessOrder(int trim, int opening, const std::vector<int>& order) {
        for (int pass = 0; pass < kPassCount; ++pass) {
            int previous = -1;
            double previousSpeed = 0;
            for (const int thickness : order) {
                const double speed = (*m_table.Record(trim, opening, thickness))[static_cast<std::size_t>(pass)];
                // Left-out values do not become the previous speed, so neighbours are compared
                // across them: in 10, 0, 12 the 12 is set against the 10. Not greater than 0 also
                // catches NaN.
                if (!(speed > 0) || !std::isfinite(speed) || speed > m_absurd)
                    continue;
                if (previous >= 0 && speed > previousSpeed)
                    Add("rises", trim, opening, thickness, pass,
                        Where(trim, opening, thickness, pass) + ": " + FormatExactNumber(speed) + " is faster than " +
                            FormatExactNumber(previousSpeed) + " at the thinner thickness " + std::to_string(previous) +
                            ThicknessEntry(previous));
                // Moves on after a rise as well, so 10, 12, 11 gives one finding, for the 12.
                previous = thickness;
                previousSpeed = speed;
            }
        }
    }

    std::string ThicknessEntry(int thickness) const {
        if (!m_labels || static_cast<std::size_t>(thickness) >= m_labels->lists[ThicknessList].size())
            return {};
        return " (" + m_labels->Text(m_labels->lists[ThicknessList][static_cast<std::size_t>(thickness)]) + ")";
    }

    const SpeedTable& m_table;
    const StartupSettings* m_labels;
    double m_absurd;
    std::vector<TableFinding> m_findings;
};

} // namespace

std::vector<SpeedDifference> DiffTables(const SpeedTable& a, const SpeedTable& b) {
    std::vector<SpeedDifference> differences;
    for (std::size_t element = 0; element < kValueCount; ++element) {
        const double x = a.Value(element);
        const double y = b.Value(element);
        // Bits, not values, are compared: 0.0 and -0.0 differ, and a NaN equals another with the
        // same bits.
        if (std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y))
            continue;
        // Values lie by trim, then opening, thickness and pass. With 3 openings, 20 thicknesses
        // and 9 passes, element 1000 is pass index 1 of record 111, which is trim 1, opening 2,
        // thickness 11.
        const auto record = static_cast<int>(element / kPassCount);
        differences.push_back({record / (kOpeningCount * kThicknessCount), record / kThicknessCount % kOpeningCount,
                               record % kThicknessCount, static_cast<int>(element % kPassCount), x, y});
    }
    return differences;
}

std::vector<TableFinding> CheckTable(const SpeedTable& table, const StartupSettings* labels, double absurdSpeed) {
    return Checker(table, labels, absurdSpeed).Run();
}

} // namespace kio
