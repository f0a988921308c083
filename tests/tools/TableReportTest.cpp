// kio-table diff, check and calibrate on small fixtures.

#include "TableToolFixture.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>

namespace kio::testing {
namespace {

using TableReport = TableToolFixture;

// Changes one speed and keeps the other eight, because SetRecord replaces the whole record. The
// result of Record is dereferenced unchecked, so the indices must address a record. The pass
// counts from 0 here but from 1 in the tool's output.
void SetSpeed(SpeedTable& table, int trim, int opening, int thickness, int pass, double speed) {
    PassSpeeds speeds = *table.Record(trim, opening, thickness);
    speeds[static_cast<std::size_t>(pass)] = speed;
    table.SetRecord(trim, opening, thickness, speeds);
}

TEST_F(TableReport, DiffComparesBitsAndGivesTheRelativeChange) {
    SpeedTable a;
    SetSpeed(a, 0, 0, 0, 0, 10);
    // This NaN is the same in both tables and must not be reported, although NaN compares unequal
    // to itself. The one at thickness 6 gets other bits in B and must be.
    SetSpeed(a, 2, 1, 5, 1, std::numeric_limits<double>::quiet_NaN());
    SetSpeed(a, 2, 1, 6, 1, std::numeric_limits<double>::quiet_NaN());
    WriteTable("A.dat", a);
    WriteTable("same.dat", a);
    SpeedTable b = a;
    SetSpeed(b, 0, 0, 0, 0, 12.5);
    // Negative zero equals 0 in a comparison but differs in its sign bit, so diff lists it. No
    // percentage follows, as there is none relative to 0.
    SetSpeed(b, 1, 2, 3, 8, -0.0);
    SetSpeed(b, 2, 1, 6, 1, std::bit_cast<double>(std::uint64_t{0xfff8000000000000}));
    WriteTable("B.dat", b);

    const ToolResult same = Run({"diff", P("A.dat"), P("same.dat")});
    EXPECT_EQ(same.status, kTableExitOk);
    EXPECT_EQ(same.out, "");

    const ToolResult different = Run({"diff", P("A.dat"), P("B.dat")});
    EXPECT_EQ(different.status, kTableExitFindings);
    EXPECT_EQ(different.out, "trim 0, close, thickness 0, pass 1: 10 -> 12.5 (+25%)\n"
                             "trim 1, open all, thickness 3, pass 9: 0 -> -0\n"
                             "trim 2, open U, thickness 6, pass 2: nan -> nan(0xfff8000000000000)\n");

    // With the files swapped the change is taken relative to 12.5: (10 - 12.5) / 12.5 = -0.2. A
    // NaN appears as the string "nan", since JSON has no such number.
    const auto json = nlohmann::json::parse(Run({"diff", P("B.dat"), P("A.dat"), "--json"}).out);
    EXPECT_EQ(json["equal"], false);
    ASSERT_EQ(json["differences"].size(), 3U);
    EXPECT_EQ(json["differences"][0]["a"], 12.5);
    EXPECT_EQ(json["differences"][0]["relative"], -0.2);
    EXPECT_EQ(json["differences"][2]["b"], "nan");

    WriteFile("short.dat", std::string(100, '\0'));
    const ToolResult shortFile = Run({"diff", P("A.dat"), P("short.dat")});
    // A file that cannot be compared is a data error, kept apart from the status for differences
    // found.
    EXPECT_EQ(shortFile.status, kTableExitData);
    EXPECT_EQ(shortFile.err, "kio-table: " + P("short.dat") + ": short file: only 100 of 38880 bytes\n");
}

// Trim rows 0 … 2 (those kio.ini lists) filled, every pass made, speeds falling with thickness.
SpeedTable CleanTable(bool fallingByIndex = true) {
    // Pass 1 runs from 100 at step 0 down to 62 at step 19, and pass n is that value divided by n.
    // The speeds thus stay above 0 and below the limit of 1000, and neighbouring rows differ by 2
    // in pass 1, which leaves room for a single change. With fallingByIndex false the rows are
    // mirrored, so the speeds rise with the index.
    SpeedTable table;
    for (int trim = 0; trim < 3; ++trim)
        for (int opening = 0; opening < kOpeningCount; ++opening)
            for (int row = 0; row < kThicknessCount; ++row) {
                PassSpeeds speeds{};
                const int step = fallingByIndex ? row : kThicknessCount - 1 - row;
                for (int pass = 0; pass < kPassCount; ++pass)
                    speeds[static_cast<std::size_t>(pass)] = (100.0 - 2 * step) / (pass + 1);
                table.SetRecord(trim, opening, row, speeds);
            }
    return table;
}

TEST_F(TableReport, CheckFindsEachKindOfProblemOnce) {
    WriteTable("A.dat", CleanTable());
    const ToolResult clean = Run({"check", P("A.dat")});
    EXPECT_EQ(clean.status, kTableExitOk) << clean.out;
    EXPECT_EQ(clean.out, "");

    const auto zeroRecord = [](SpeedTable& t, int trim, int opening, int row) { t.SetRecord(trim, opening, row, {}); };
    // The finding is the expected line without the file name and line break, which the loop adds.
    struct Case {
        std::function<void(SpeedTable&)> change;
        std::string finding;
    };
    // Each change must give exactly one line, so one fault may not cause a second finding: 5000 at
    // row 9 is also faster than row 8, yet only the limit is reported. In the thickness case row
    // 10 normally holds 80, and 83 exceeds the 82 of row 9. In the case of the skipped pass, pass
    // 5 of row 0 is 100 / 5 = 20.
    const Case cases[] = {
        {[](SpeedTable& t) { SetSpeed(t, 1, 1, 4, 2, -3); },
         "trim 1 (t1), open U, thickness 4 (50), pass 3: -3 is negative"},
        {[](SpeedTable& t) { SetSpeed(t, 1, 1, 4, 0, std::numeric_limits<double>::infinity()); },
         "trim 1 (t1), open U, thickness 4 (50), pass 1: inf is not a speed"},
        {[](SpeedTable& t) { SetSpeed(t, 0, 2, 9, 0, 5000); },
         "trim 0 (t0), open all, thickness 9 (100), pass 1: 5000 is above 1000"},
        {[&](SpeedTable& t) { zeroRecord(t, 0, 2, 7); },
         "trim 0 (t0), open all, thickness 7 (80): all nine speeds are 0"},
        {[](SpeedTable& t) { SetSpeed(t, 2, 0, 0, 3, 0); },
         "trim 2 (t\"2\"), close, thickness 0 (10): pass 4 is 0 (not made) but pass 5 is 20"},
        {[](SpeedTable& t) { SetSpeed(t, 0, 0, 10, 0, 83); },
         "trim 0 (t0), close, thickness 10 (110), pass 1: 83 is faster than 82 at the thinner thickness 9 (100)"},
        {[&](SpeedTable& t) {
             // Clears each record of the trim. The single expected line shows that an empty trim
             // is not reported again for its openings or records.
             for (int opening = 0; opening < kOpeningCount; ++opening)
                 for (int row = 0; row < kThicknessCount; ++row)
                     zeroRecord(t, 1, opening, row);
         },
         "trim 1 (t1) has no speeds in any record"},
        {[&](SpeedTable& t) {
             for (int row = 0; row < kThicknessCount; ++row)
                 zeroRecord(t, 2, 1, row);
         },
         "trim 2 (t\"2\"), open U: no speeds for any thickness"},
    };
    for (const auto& c : cases) {
        // A fresh table for each case keeps the earlier changes out of it.
        SpeedTable table = CleanTable();
        c.change(table);
        WriteTable("A.dat", table);
        const ToolResult checked = Run({"check", P("A.dat")});
        EXPECT_EQ(checked.status, kTableExitFindings);
        EXPECT_EQ(checked.out, P("A.dat") + ": " + c.finding + "\n");
    }
}

TEST_F(TableReport, CheckReportsFileLengthAndWritesJson) {
    WriteTable("A.dat", CleanTable());
    // One byte too many is a finding and not an error, because the table itself can still be read.
    WriteFile("long.dat", ReadFile("A.dat") + "x");
    const ToolResult longFile = Run({"check", P("long.dat")});
    EXPECT_EQ(longFile.status, kTableExitFindings);
    EXPECT_EQ(longFile.out, P("long.dat") +
                                ": long file: 38881 bytes, 38880 expected; the bytes past the table are ignored and "
                                "lost on the next save\n");

    // check goes on with a short file too: the length finding comes first and has no trim, then
    // the speeds that are missing are judged as zeros. A finding about a whole slice has a null
    // thickness.
    WriteFile("short.dat", ReadFile("A.dat").substr(0, 10000));
    const auto json = nlohmann::json::parse(Run({"check", P("short.dat"), "--json"}).out);
    ASSERT_FALSE(json["findings"].empty());
    EXPECT_EQ(json["findings"][0]["kind"], "short-file");
    EXPECT_TRUE(json["findings"][0]["trim"].is_null());
    EXPECT_EQ(json["findings"].back()["kind"], "slice-empty"); // the records past the end read as 0
    EXPECT_EQ(json["findings"].back()["thickness"], nullptr);
}

TEST_F(TableReport, CheckTakesTheThicknessOrderFromTheEntriesValues) {
    // Entries listed from thick to thin: speeds that rise with the index fall with the thickness.
    TemporaryFolder other("kio-table-order");
    // The entries run from 200 down to 10, while the fixture's own list rises from 10. The
    // mirrored table is clean under this order, and the same file has findings when checked
    // without --dir.
    std::string ini = "0 M 1 0.1 2 S 3 t0 3 t1 3 t2\n";
    for (int row = 0; row < kThicknessCount; ++row)
        ini += "4 " + std::to_string((kThicknessCount - row) * 10) + "\n";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool reads it.
    std::ofstream(other.Path() / "kio.ini") << ini << "99\n";
    WriteTable("A.dat", CleanTable(false));
    EXPECT_EQ(Run({"check", P("A.dat"), "--dir", Utf8FromPath(other.Path())}).out, "");
    EXPECT_NE(Run({"check", P("A.dat")}).out, "");
}

class TableCalibrate : public TableToolFixture {
protected:
    void SetUp() override {
        TableToolFixture::SetUp();
        // Job A1 is estimated at 100 / 10 + 100 / 20 + 4 = 19 min, so its factor is (22 - 4) / (19
        // - 4) = 1.2. A2 gives 21 / (80 / 8 + 80 / 16) = 1.4, with its blank corners and holes
        // read as 0, and A3 gives 9 / (50 / 5) = 0.9. The rows mix entry texts with indices and
        // use semicolons.
        m_table.SetRecord(2, 1, 5, {10, 20});
        m_table.SetRecord(2, 1, 6, {8, 16});
        m_table.SetRecord(2, 1, 7, {6, 12}); // no job: scaled with its slice all the same
        m_table.SetRecord(0, 0, 0, {5});
        WriteTable("A.dat", m_table);
        // Factors: 1.2 (the corner and hole allowance of 4 min taken off both times), 1.4, 0.9,
        // and a job on a record without speeds.
        WriteFile("jobs.csv", "job;trim;opening;thickness;length;corners;holes;minutes\r\n"
                              "A1;#2;open U;60;100;4;1;22\r\n"
                              "A2;#2;1;#6;80;;;21\r\n"
                              "A3;t0;close;10;50;0;0;9\r\n"
                              "A4;t1;open-all;10;50;0;0;9\r\n");
    }

    // Holds what A.dat contains, so a test can build the expected image from it or change a record
    // and write the file again.
    SpeedTable m_table;
};

TEST_F(TableCalibrate, PrintsEachJobAndTheMedianFactors) {
    const ToolResult result = Run({"calibrate", P("A.dat"), "--jobs", P("jobs.csv")});
    EXPECT_EQ(result.status, kTableExitOk) << result.err;
    EXPECT_EQ(result.out,
              "line 2: trim 2 (t\"2\"), open U, thickness 5 (60): estimated 19 min, measured 22 min, factor 1.2\n"
              "line 3: trim 2 (t\"2\"), open U, thickness 6 (70): estimated 15 min, measured 21 min, factor 1.4\n"
              "line 4: trim 0 (t0), close, thickness 0 (10): estimated 10 min, measured 9 min, factor 0.9\n"
              "line 5: trim 1 (t1), open all, thickness 0 (10): estimated 0 min, measured 9 min, not used: the table "
              "gives no cutting time for this job\n"
              "trim 0 (t0), close: factor median 0.9, min 0.9, max 0.9, 1 job\n"
              "trim 2 (t\"2\"), open U: factor median 1.3, min 1.2, max 1.4, 2 jobs\n"
              "overall: factor median 1.2, min 0.9, max 1.4, 3 jobs\n");
    EXPECT_EQ(ReadFile("A.dat").size(), kImageSize);

    const auto json = nlohmann::json::parse(Run({"calibrate", P("A.dat"), "--jobs", P("jobs.csv"), "--json"}).out);
    EXPECT_EQ(json["overall"]["median"], 1.2);
    EXPECT_EQ(json["jobs"][3]["factor"], nullptr);
}

TEST_F(TableCalibrate, ApplyDividesWholeSlicesAfterShowingThemAndAskingThePassword) {
    const std::string before = ReadFile("A.dat");
    // The second argument is the password entered. A rejected one must leave the file's bytes as
    // they were.
    const ToolResult wrong = Run({"calibrate", P("A.dat"), "--jobs", P("jobs.csv"), "--apply"}, "nope");
    EXPECT_EQ(wrong.status, kTableExitPassword);
    EXPECT_TRUE(ReadFile("A.dat") == before);

    const ToolResult applied = Run({"calibrate", P("A.dat"), "--jobs", P("jobs.csv"), "--apply"});
    ASSERT_EQ(applied.status, kTableExitOk) << applied.err;
    // Speeds are divided by the slice's median, since a job that took longer than estimated means
    // slower cutting: 10 / 1.3 = 7.69231.
    EXPECT_NE(applied.out.find("trim 2 (t\"2\"), open U, thickness 5 (60), pass 1: 10 -> 7.69231\n"),
              std::string::npos);
    // Three records of trim 2, open U and one of trim 0, close change. The slice of trim 1 has no
    // factor and is left alone.
    EXPECT_TRUE(applied.out.ends_with(P("A.dat") + ": 4 records change\n" + P("A.dat") + ": saved\n"));

    // Computed in the same steps as the factors instead of written as 1.3, because the files are
    // compared byte for byte and a difference in the last bit would fail.
    const double median = (18.0 / 15 + 21.0 / 15) / 2;
    SpeedTable expected = m_table;
    expected.SetRecord(2, 1, 5, {10 / median, 20 / median});
    expected.SetRecord(2, 1, 6, {8 / median, 16 / median});
    expected.SetRecord(2, 1, 7, {6 / median, 12 / median});
    expected.SetRecord(0, 0, 0, {5 / 0.9});
    const auto image = expected.Image();
    EXPECT_TRUE(ReadFile("A.dat") == std::string(image.begin(), image.end()));
}

// A factor of 0.5 would double a 900 into 1800, over check's limit: nothing is written.
TEST_F(TableCalibrate, ApplyRefusesWhatCheckWouldNewlyFind) {
    m_table.SetRecord(2, 1, 0, {900});
    WriteTable("A.dat", m_table);
    // The factor is (11.5 - 4) / (19 - 4) = 0.5, taken from thickness 5 but applied to the whole
    // slice, including the 900 at thickness 0.
    WriteFile("fast.csv", "trim,opening,thickness,length,corners,holes,minutes\n#2,1,#5,100,4,1,11.5\n");
    const std::string before = ReadFile("A.dat");
    const ToolResult result = Run({"calibrate", P("A.dat"), "--jobs", P("fast.csv"), "--apply"});
    EXPECT_EQ(result.status, kTableExitData);
    EXPECT_NE(result.out.find("thickness 0 (10), pass 1: 900 -> 1800\n"), std::string::npos) << result.out;
    // Only new findings block the write. The table has others already, such as trim 1 without
    // speeds, and they do not stop the calibration in the test above.
    EXPECT_NE(result.err.find("after calibration: trim 2"), std::string::npos) << result.err;
    EXPECT_NE(
        result.err.find("the calibrated table would have a finding that check does not report now; nothing written"),
        std::string::npos)
        << result.err;
    // The refusal comes before the password is asked for.
    EXPECT_EQ(result.passwordReads, 0);
    EXPECT_TRUE(ReadFile("A.dat") == before);
    // With a limit that allows it, the keeper may go on.
    EXPECT_EQ(Run({"calibrate", P("A.dat"), "--jobs", P("fast.csv"), "--apply", "--limit", "2000"}).status,
              kTableExitOk);
}

TEST_F(TableCalibrate, RefusesAJobsFileItCannotUse) {
    // The numbers in a message are the line and the column where the field starts, both from 1: in
    // "#2,open U,999" the third field starts at column 11. The last case has valid fields, but
    // length 0 gives no cutting time and so no factor, and its message names only the file.
    const std::pair<std::string, std::string> cases[] = {
        {"trim,opening,thickness,length,minutes\n#2,open U,999,100,20\n",
         ":2:11: thickness: '999' is no thickness entry of kio.ini that has table rows; expected its text or #0 … #19"},
        {"trim,opening,thickness,length,minutes\n#9,open U,#1,100,20\n",
         ":2:1: trim: '#9' is no trim entry of kio.ini that has table rows; expected its text or #0 … #8"},
        {"trim,opening,thickness,length,minutes\n#2,open,#1,100,20\n",
         ":2:4: opening: 'open' is none of close, open U, open-U, open all, open-all, 0, 1, 2"},
        {"trim,opening,thickness,length,minutes\n#2,close,#1,100,abc\n", ":2:17: minutes: 'abc' is not a number"},
        {"trim,opening,thickness,minutes\n", ":1:1: the header has no column 'length'; expected trim, opening, "
                                             "thickness, length, minutes and optionally corners, holes"},
        {"trim,opening,thickness,length,minutes\n#0,close,#0,0,5\n", ": no job gives a factor; nothing to calibrate"},
    };
    for (const auto& [jobs, message] : cases) {
        WriteFile("bad.csv", jobs);
        const ToolResult result = Run({"calibrate", P("A.dat"), "--jobs", P("bad.csv"), "--apply"});
        EXPECT_EQ(result.status, kTableExitData) << message;
        EXPECT_TRUE(result.err.ends_with(P("bad.csv") + message + "\n")) << result.err;
        // --apply is given each time, yet an unusable jobs file ends the run before the password
        // is read.
        EXPECT_EQ(result.passwordReads, 0);
    }
}

} // namespace
} // namespace kio::testing
