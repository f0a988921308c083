#include "EstimateToolFolder.h"
#include "FileIo.h"
#include "SpeedTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kio {
namespace {

namespace fs = std::filesystem;

// Machines M and 甲 (in GBK, as kio.ini holds it), one wire, one material; the default
// record of both tables cuts at 10 and 20, so a length of 100, 4 corners and a hole take
// 14 + 5 = 19 minutes, and 9 + 2.5 = 11.5 on 甲's table, which cuts twice as fast.
constexpr const char* kGbkMachine = "\xBC\xD7";

class EstimateQuoteTest : public EstimateToolFolder {
protected:
    EstimateQuoteTest() : EstimateToolFolder("kio-estimate-quote") {}

    void SetUp() override {
        std::string ini = std::string("0 M 0 ") + kGbkMachine + "\n1 0.1 1 0.2 1 0.3\n2 S\n";
        for (int trim = 0; trim < 9; ++trim) {
            ini += "3 t" + std::to_string(trim) + "\n";
        }
        for (int row = 0; row < 20; ++row) {
            ini += "4 h" + std::to_string(row) + "\n";
        }
        WriteFile("kio.ini", ini + "99\n");
        WriteTable("MS0.3.dat", {10, 20});
        WriteTable(testing::GbkFileName(std::string(kGbkMachine) + "S0.3.dat"), {20, 40});
    }

    void WriteTable(const std::string& name, const PassSpeeds& speeds) const {
        SpeedTable table;
        table.SetRecord(2, 1, 5, speeds);
        const auto image = table.Image();
        WriteFile(name, std::string(image.begin(), image.end()));
    }
};

const std::vector<std::string> kJob = {"--length", "100", "--corners", "4", "--holes", "1"};

std::vector<std::string> With(std::vector<std::string> args) {
    args.insert(args.begin(), kJob.begin(), kJob.end());
    return args;
}

const std::vector<std::string> kRates = {"--quote", "--quantity", "10", "--machine-rate", "60",  "--labour-rate",
                                         "30",      "--setup",    "20", "--wire-feed",    "0.5", "--wire-price",
                                         "0.2",     "--margin",   "10"};

TEST_F(EstimateQuoteTest, TextOutputAddsQuoteLinesAfterTheTotal) {
    WriteFile("kio-rates.ini", "currency = EUR\n");
    const auto result = Run(With(kRates));
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "table: MS0.3.dat\n"
                          "speeds: 10 20 0 0 0 0 0 0 0\n"
                          "times (min): 14 5 0 0 0 0 0 0 0\n"
                          "total: 19\n"
                          "unit: min\n"
                          "quote: quantity: 10\n"
                          "quote: machine time: 190.00 min\n"
                          "quote: set-up time: 20.00 min\n"
                          "quote: machine cost: 190.00 EUR\n"
                          "quote: set-up cost: 10.00 EUR\n"
                          "quote: wire: 95.00 m, 19.00 EUR\n"
                          "quote: subtotal: 219.00 EUR\n"
                          "quote: price: 240.90 EUR\n"
                          "quote: price per part: 24.09 EUR\n"
                          "quote: lead time: 3.50 h, 0.44 days\n");
}

TEST_F(EstimateQuoteTest, JsonQuoteHasExactlyItsKeysUnrounded) {
    WriteFile("kio-rates.ini", "");
    // With --hours the total is shown in hours, but the quote still prices minutes.
    const auto result = Run(With({"--json", "--hours", "--quote", "--quantity", "3", "--machine-rate", "7",
                                  "--hours-per-day", "7.5", "--currency", "元"}));
    ASSERT_EQ(result.status, kExitOk) << result.err;
    const auto json = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(json["total_unit"], "h");
    const auto& quote = json.at("quote");
    std::vector<std::string> keys;
    for (const auto& [key, value] : quote.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"quantity", "minutes_per_part", "machine_minutes", "setup_minutes",
                                        "machine_cost", "setup_cost", "wire_metres", "wire_cost", "subtotal", "price",
                                        "price_per_part", "lead_time_hours", "lead_time_days", "currency"}));
    EXPECT_EQ(quote["quantity"], 3);
    EXPECT_EQ(quote["minutes_per_part"], 19);
    EXPECT_EQ(quote["machine_minutes"], 57);
    EXPECT_EQ(quote["machine_cost"], 57.0 / 60 * 7); // 6.65, not rounded to 6.65 exactly
    EXPECT_EQ(quote["price_per_part"], 57.0 / 60 * 7 / 3);
    EXPECT_EQ(quote["lead_time_days"], 57.0 / 60 / 7.5);
    EXPECT_EQ(quote["currency"], "元");
}

TEST_F(EstimateQuoteTest, OptionsOverrideTheRatesFileAndMachineRatesFollowTheEntry) {
    WriteFile("kio-rates.ini", "# shop rates\nmachine_rate = 120\nmachine_rate.甲 = 30\nmargin = 50\n");
    const auto price = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--json", "--quote", "--quantity", "60"});
        const auto result = Run(With(args));
        EXPECT_EQ(result.status, kExitOk) << result.err;
        return nlohmann::json::parse(result.out)["quote"]["price"].get<double>();
    };
    // 60 parts of 19 minutes on M (11.5 on 甲) are 19 (11.5) hours, plus the margin.
    EXPECT_DOUBLE_EQ(price({}), 19 * 120 * 1.5);
    EXPECT_DOUBLE_EQ(price({"--machine", "甲"}), 11.5 * 30 * 1.5);
    EXPECT_DOUBLE_EQ(price({"--machine", "#1", "--machine-rate", "10"}), 11.5 * 10 * 1.5);
    EXPECT_DOUBLE_EQ(price({"--margin", "0", "--minimum", "5000"}), 5000);
}

// A missing rates file means the defaults, said on standard error; a line that cannot be read
// stops the quote and the batch: a price from a guessed rate would go out unnoticed.
TEST_F(EstimateQuoteTest, MissingRatesFileIsNotedAndABadLineRefusesTheQuote) {
    const auto missing = Run(With({"--quote"}));
    EXPECT_EQ(missing.status, kExitOk);
    EXPECT_NE(missing.err.find("note: there is no rates file '" + InFolder(Utf8FromPath(m_dir), "kio-rates.ini") + "'"),
              std::string::npos)
        << missing.err;

    WriteFile("kio-rates.ini", "margin = 10\nmargin = lots\nwire_feed\n");
    const auto bad = Run(With({"--quote"}));
    EXPECT_EQ(bad.status, kExitData);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("kio-rates.ini:2: "), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("kio-rates.ini:3: "), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("; no quote is made\n"), std::string::npos) << bad.err;
    WriteFile("jobs.csv", ",,,,,,100\n");
    const auto batch = Run({"--batch", Utf8FromPath(m_dir / "jobs.csv")});
    EXPECT_EQ(batch.status, kExitData);
    EXPECT_EQ(batch.out, "");

    // A margin written as a percentage is one.
    WriteFile("kio-rates.ini", "machine_rate = 60\nmargin = 20%\n");
    const auto percent = Run(With({"--quote", "--json"}));
    EXPECT_EQ(percent.status, kExitOk) << percent.err;
    EXPECT_NE(percent.out.find("\"price\":22.8,"), std::string::npos) << percent.out;
    EXPECT_EQ(Run(With({"--quote", "--json", "--margin", "20 %"})).out, percent.out);

    WriteFile("kio-rates.ini", "");
    const auto plain = Run(kJob);
    EXPECT_EQ(plain.err, ""); // without --quote the rates file is not read
    EXPECT_EQ(missing.out.substr(0, plain.out.size()), plain.out);
}

TEST_F(EstimateQuoteTest, BadQuoteArgumentsAreUsageErrors) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--quote", "--quantity", "0"}, "'0' is not a whole number of at least 1"},
        {{"--quote", "--quantity", "1.5"}, "'1.5' is not a whole number of at least 1"},
        {{"--quote", "--quantity", "-2"}, "'-2' is not a whole number"},
        {{"--quote", "--quantity", "99999999999999999999"}, "is not a whole number"},
        {{"--quote", "--margin", "-101"}, "'-101' is out of range: it must be at least -100"},
        {{"--quote", "--hours-per-day", "0"}, "it must be more than 0 and at most 24"},
        {{"--quote", "--wire-price", "x"}, "'x' is not a number"},
        {{"--quantity", "2"}, "option --quantity needs --quote"},
        {{"--currency", "EUR"}, "option --currency needs --quote"},
        {{"--quote", "--slice"}, "--quote and --slice cannot be used together"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = Run(args);
        EXPECT_EQ(result.status, kExitUsage) << args[1];
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

constexpr const char* kBatchHeader =
    "line,status,machine,wire,material,trim,opening,thickness,part,length,corners,holes,quantity,table,time1,time2,"
    "time3,time4,time5,time6,time7,time8,time9,total,unit,price,price_per_part,currency,minimum_charged\n";
constexpr const char* kNoResult = ",,,,,,,,,,,,,,,,"; // the 16 result columns of a failed line

// A square of 10 by 10 entered from its corner: 40 long, 4 corners, 1 hole.
constexpr const char* kSquare = "G92 X0 Y0\nG90 G01 X10. Y0\nX10. Y10.\nX0 Y10.\nX0 Y0\nM30\n";

// Every job line gets its row in input order, a failed one too: the rows line up with the
// input, and each failed line is also on standard error.
TEST_F(EstimateQuoteTest, BatchRowsLineUpWithTheJobLines) {
    WriteFile("kio-rates.ini", "machine_rate = 60\nmachine_rate.甲 = 120\n");
    WriteFile("square.nc", kSquare);
    WriteFile("jobs.csv", "\xEF\xBB\xBFMachine,Wire,Material,Trim,Opening,Thickness,Length,Corners,Holes,Quantity\r\n"
                          ",,,,,,100,4,1,2\r\n"
                          "\n"
                          "甲,#2,S,t2,open-U,h5,100,4,1,\n"
                          "\"X, \"\"Y\"\"\",,,,,,100,,,\n" // no such machine
                          ",,,,,,100,4,,\n"                // under the minimum charge
                          ",,,,sideways,,100,,,\n"         // no such opening
                          ",,,,,,120mm,,,\n"               // neither a number nor a file
                          "M,,,,,,square.nc,,,3\n"
                          ",,,,,,100,,,0\n"      // no quantity 0
                          ",,,,,,12,5,4,1,2\n"); // a decimal comma
    const auto result = Run({"--batch", Utf8FromPath(m_dir / "jobs.csv"), "--currency", "EUR", "--minimum", "20"});
    EXPECT_EQ(result.status, kExitSomeJobsFailed);
    EXPECT_EQ(result.out,
              std::string(kBatchHeader) +
                  "2,ok,,,,,open U,,,100,4,1,2,MS0.3.dat,14,5,0,0,0,0,0,0,0,19,min,38.00,19.00,EUR,no\n"
                  "4,ok,甲,#2,S,t2,open U,h5,,100,4,1,1,甲S0.3.dat,9,2.5,0,0,0,0,0,0,0,11.5,min,23.00,23.00,EUR,no\n"
                  "5,\"--machine: kio.ini has no machine entry 'X, \"\"Y\"\"'\",\"X, \"\"Y\"\"\",,,,,,,100,,," +
                  kNoResult +
                  "\n"
                  "6,ok,,,,,open U,,,100,4,0,1,MS0.3.dat,12,5,0,0,0,0,0,0,0,17,min,20.00,20.00,EUR,yes\n"
                  "7,\"opening: 'sideways' is none of close, open U, open-U, open all, open-all, 0, 1, 2\",,,,,"
                  "sideways,,,100,,," +
                  kNoResult +
                  "\n"
                  "8,length: '120mm' is not a number and no such file,,,,,,,,120mm,,," +
                  kNoResult +
                  "\n"
                  "9,ok,M,,,,open U,,square.nc,40,4,1,3,MS0.3.dat,8,2,0,0,0,0,0,0,0,10,min,30.00,10.00,EUR,no\n"
                  "10,quantity: '0' is not a whole number of at least 1,,,,,,,,100,,,0" +
                  kNoResult +
                  "\n"
                  "11,\"the line has 11 columns where 10 are expected (a decimal comma splits a number in two: "
                  "write 12.5, not 12,5)\",,,,,,,,,,," +
                  kNoResult + "\n");
    for (const char* line : {"jobs.csv:5: ", "jobs.csv:7: ", "jobs.csv:8: ", "jobs.csv:10: ", "jobs.csv:11: "}) {
        EXPECT_NE(result.err.find(line), std::string::npos) << line << " in " << result.err;
    }
}

// A line must have exactly the fields of its header, or the ten documented ones without a
// header: a field too many or too few is refused, never read as the next column.
TEST_F(EstimateQuoteTest, BatchLineWithOtherFieldsThanItsColumnsFails) {
    const std::string more = "(a decimal comma splits a number in two: write 12.5, not 12,5)";
    const struct {
        const char* jobs;
        std::string message;
    } cases[] = {
        {",,,,,,12,5,4,1,2\n", "the line has 11 columns where 10 are expected " + more},
        {",,,,,,100\n", "the line has 7 columns where 10 are expected"},
        {"machine,length,quantity\nM,12,5,2\n", "the line has 4 columns where 3 are expected " + more},
        {"machine,length,quantity\nM,12\n", "the line has 2 columns where 3 are expected"},
        {"machine,length,,\nM,12,5,\n", "the line has 3 columns where 2 are expected " + more},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jobs);
        WriteFile("jobs.csv", c.jobs);
        const auto result = Run({"--batch", Utf8FromPath(m_dir / "jobs.csv")});
        EXPECT_EQ(result.status, kExitSomeJobsFailed);
        const std::string line = c.jobs[0] == ',' ? "1" : "2";
        EXPECT_EQ(result.out, kBatchHeader + line + ',' +
                                  (c.message.find(',') != std::string::npos ? '"' + c.message + '"' : c.message) +
                                  ",,,,,,,,,,," + kNoResult + "\n");
        EXPECT_NE(result.err.find("jobs.csv:" + line + ": " + c.message + "\n"), std::string::npos) << result.err;
    }

    // A header that cannot be used stops the batch before its first job.
    WriteFile("jobs.csv", "machine,lenght\nM,100\n");
    const auto header = Run({"--batch", Utf8FromPath(m_dir / "jobs.csv")});
    EXPECT_EQ(header.status, kExitData);
    EXPECT_EQ(header.out, "");
    EXPECT_NE(header.err.find("jobs.csv:1: unknown column 'lenght'"), std::string::npos) << header.err;
}

// A part column names the part file: its length, corners and holes count unless the line gives
// them, as with --part and --length; the length column may still name a part when no part is given.
TEST_F(EstimateQuoteTest, BatchPartColumn) {
    WriteFile("square.nc", kSquare);
    WriteFile("jobs.csv", "machine,part,length,corners\n"
                          "M,square.nc,,\n"
                          "M,square.nc,100,\n"
                          "M,square.nc,,0\n"
                          "M,,square.nc,\n"
                          "M,missing.nc,,\n"
                          "M,,missing.nc,\n"
                          "M,square.nc,square.nc,\n");
    const auto result = Run({"--batch", Utf8FromPath(m_dir / "jobs.csv")});
    EXPECT_EQ(result.status, kExitSomeJobsFailed);
    std::istringstream rows(result.out);
    std::vector<std::string> lines;
    for (std::string row; std::getline(rows, row);) {
        // Up to the total: line, status, echo, table, times.
        std::size_t end = 0;
        for (int column = 0; column < 24 && end != std::string::npos; ++column) {
            end = row.find(',', end + 1);
        }
        lines.push_back(row.substr(0, end));
    }
    ASSERT_EQ(lines.size(), 8u) << result.out;
    EXPECT_EQ(lines[1], "2,ok,M,,,,open U,,square.nc,40,4,1,1,MS0.3.dat,8,2,0,0,0,0,0,0,0,10");
    EXPECT_EQ(lines[2], "3,ok,M,,,,open U,,square.nc,100,4,1,1,MS0.3.dat,14,5,0,0,0,0,0,0,0,19");
    EXPECT_EQ(lines[3], "4,ok,M,,,,open U,,square.nc,40,0,1,1,MS0.3.dat,6,2,0,0,0,0,0,0,0,8");
    EXPECT_EQ(lines[4], "5,ok,M,,,,open U,,square.nc,40,4,1,1,MS0.3.dat,8,2,0,0,0,0,0,0,0,10");
    EXPECT_NE(lines[5].find("missing.nc"), std::string::npos);
    EXPECT_EQ(lines[5].find("no such file"), std::string::npos); // a part column names a file only
    EXPECT_EQ(lines[6], "7,length: 'missing.nc' is not a number and no such file,M,,,,,,,missing.nc,,,,,,,,,,,,,,");
    EXPECT_EQ(lines[7].substr(0, 39), "8,length: 'square.nc' is not a number,M");
}

// A Chinese spreadsheet saves its jobs in GBK: the file is read as GBK as a whole, so its
// machine 甲 and the part file 方块.nc (a UTF-8 name on disk) are found.
TEST_F(EstimateQuoteTest, GbkJobsFileNamesAChinesePartFile) {
    WriteFile("方块.nc", "G92 X0 Y0\nG90 G01 X10. Y0\nX10. Y10.\nX0 Y10.\nX0 Y0\nM30\n");
    WriteFile("jobs.csv", std::string(kGbkMachine) + ",,,,,,\xB7\xBD\xBF\xE9.nc,,,2\r\n");
    const auto result = Run({"--batch", Utf8FromPath(m_dir / "jobs.csv")});
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_NE(result.out.find("\n1,ok,甲,,,,open U,,方块.nc,40,4,1,2,甲S0.3.dat,6,1,0,0,0,0,0,0,0,7,min,"),
              std::string::npos)
        << result.out;
}

TEST_F(EstimateQuoteTest, BatchErrorsOfTheWholeRun) {
    const auto missing = Run({"--batch", Utf8FromPath(m_dir / "none.csv")});
    EXPECT_EQ(missing.status, kExitData);
    EXPECT_NE(missing.err.find("cannot read the batch file"), std::string::npos);
    EXPECT_EQ(Run({"--batch", "jobs.csv", "--length", "3"}).status, kExitUsage);
    EXPECT_EQ(Run({"--batch", "jobs.csv", "--json"}).status, kExitUsage);
}

} // namespace
} // namespace kio
