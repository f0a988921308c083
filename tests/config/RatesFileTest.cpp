/*
 * Checks how the shop's rates are read from 'key = value' text, reported when wrong, and written
 * back. Most tests feed ParseRatesText a literal and compare the whole RatesSettings, so a field
 * that changes unasked fails them too. The file tests go through ReadRatesFile and SaveRatesFile
 * in a temporary folder. A bad line never stops the reading: it becomes an entry in errors while
 * the good lines still count.
 */
#include "RatesFile.h"

#include "FindingText.h"

#include "support/ConfigPrinters.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kio {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace, so both overloads stand in kio itself.
void PrintTo(const RatesLineError& error, std::ostream* os) {
    *os << error.line << ": " << FindingText(error.finding);
}

// Without this overload GoogleTest would have no readable form for a failed comparison of
// settings. PrintToString puts the texts in quotes, so that leading and trailing blanks show.
void PrintTo(const RatesSettings& settings, std::ostream* os) {
    const Rates& r = settings.rates;
    *os << "shop " << ::testing::PrintToString(settings.shopName) << ", currency "
        << ::testing::PrintToString(r.currency) << ", rates " << r.machineRate << ' ' << r.labourRate << ' '
        << r.setupMinutes << ' ' << r.wireFeed << ' ' << r.wirePrice << ' ' << r.margin << ' ' << r.minimum << ' '
        << r.hoursPerDay;
    for (const auto& [machine, rate] : settings.machineRates)
        *os << ", " << ::testing::PrintToString(machine) << ' ' << rate;
}

namespace {

TEST(RatesFile, ReadsEveryKeyWithCommentsBlankLinesAndCrLf) {
    // Each line varies the form: a byte-order mark before a comment, blanks or a tab around key
    // and value, no blanks at all, CR LF mixed with LF, and a last line without a line end. Quotes
    // keep the outer blanks of the shop name, which would otherwise not be told from the blanks
    // around a value.
    const std::string text = "\xEF\xBB\xBF# rates of the shop\r\n"
                             "shop_name = \"  精密线切割  \"\r\n"
                             "\r\n"
                             "currency=元\r\n"
                             "  machine_rate =\t120\r\n"
                             "labour_rate = 60\n"
                             "setup_minutes = 30\n"
                             "   # wire\n"
                             "wire_feed = 0.25\n"
                             "wire_price = 0.5\n"
                             "margin = 20\n"
                             "minimum = 100\n"
                             "hours_per_day = 7.5\n"
                             "machine_rate.DK7732 = 90\n"
                             "machine_rate.快走丝 = 45";
    const RatesRead read = ParseRatesText(text);
    EXPECT_TRUE(read.errors.empty());
    EXPECT_EQ(read.source, RatesSource::File);

    // Fields not set here keep their defaults, so the comparison also shows that no key spilled
    // into another field.
    RatesSettings expected;
    expected.shopName = "  精密线切割  ";
    expected.rates.currency = "元";
    expected.rates.machineRate = 120;
    expected.rates.labourRate = 60;
    expected.rates.setupMinutes = 30;
    expected.rates.wireFeed = 0.25;
    expected.rates.wirePrice = 0.5;
    expected.rates.margin = 20;
    expected.rates.minimum = 100;
    expected.rates.hoursPerDay = 7.5;
    expected.machineRates = {{"DK7732", 90}, {"快走丝", 45}};
    EXPECT_EQ(read.settings, expected);
}

TEST(RatesFile, EmptyTextGivesTheDefaults) {
    const RatesRead read = ParseRatesText("");
    EXPECT_TRUE(read.errors.empty());
    EXPECT_EQ(read.settings, RatesSettings{});
    EXPECT_EQ(read.settings.rates.currency, "元");
    EXPECT_EQ(read.settings.rates.hoursPerDay, 8);
    EXPECT_EQ(read.settings.rates.machineRate, 0);
}

// Each bad line sits on line 2 between good lines; it is reported and changes nothing.
TEST(RatesFile, BadLineIsReportedWithItsNumberAndChangesNothing) {
    // Keys are matched by case, so 'Margin' is unknown. A '#' starts a comment only as the first
    // thing on a line; after a value it belongs to the value, which is why '120 # per hour' is not
    // a number. The range cases lie on or just past a limit: hours_per_day refuses both 0 and
    // 24.5, since 0 is excluded and 24 is the most.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"machine_rate 120", "expected 'key = value' or a '#' comment"},
        {"= 5", "a key is missing before '='"},
        {"machine_rat = 120", "unknown key 'machine_rat'"},
        {"Margin = 5", "unknown key 'Margin'"},
        {"labour_rate = sixty", "labour_rate: 'sixty' is not a number"},
        {"labour_rate =", "labour_rate: '' is not a number"},
        {"machine_rate = 120 # per hour", "machine_rate: '120 # per hour' is not a number"},
        {"minimum = -1", "minimum: '-1' is out of range: it must be at least 0"},
        {"margin = -100.5", "margin: '-100.5' is out of range: it must be at least -100"},
        {"hours_per_day = 0", "hours_per_day: '0' is out of range: it must be more than 0 and at most 24"},
        {"hours_per_day = 24.5", "hours_per_day: '24.5' is out of range: it must be more than 0 and at most 24"},
        {"wire_feed = 0.00000000000000000000000000000001",
         "wire_feed: '0.00000000000000000000000000000001' is longer than 31 characters"},
        {"machine_rate. = 50", "machine_rate. needs a machine entry after the dot"},
        {"machine_rate.A1 = -5", "machine_rate.A1: '-5' is out of range: it must be at least 0"},
        {"valid_days = 0", "valid_days: '0' is out of range: it must be at least 1 and at most 3650"},
        {"valid_days = 7.5", "valid_days: '7.5' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const RatesRead read = ParseRatesText(std::string("shop_name = S\n") + c.line + "\n# end\n");
        ASSERT_EQ(read.errors.size(), 1u);
        EXPECT_EQ(read.errors[0].line, 2);
        EXPECT_EQ(read.errors[0].finding.position.line, 2u);
        EXPECT_EQ(FindingText(read.errors[0].finding), c.message);
        // Only the first line's shop name may differ from the defaults; a refused value must not
        // be stored, not even cut to the nearest limit.
        RatesSettings expected;
        expected.shopName = "S";
        EXPECT_EQ(read.settings, expected);
    }
}

// Notepad on a Chinese Windows saves GBK; the file is read as GBK as a whole.
TEST(RatesFile, GbkFileIsReadAsGbk) {
    // The bytes are GBK for the names expected below. The machine's name in the key is converted
    // as well as the values, so ForMachine finds it by its UTF-8 text.
    const RatesRead read = ParseRatesText("shop_name = \xc9\xb3\xb5\xcf\xbf\xcb\r\ncurrency = \xd4\xaa\r\n"
                                          "machine_rate.\xcd\xad\xbb\xfa = 95\r\n");
    EXPECT_TRUE(read.errors.empty());
    EXPECT_EQ(read.settings.shopName, "沙迪克");
    EXPECT_EQ(read.settings.rates.currency, "元");
    EXPECT_EQ(read.settings.ForMachine("铜机").machineRate, 95);
    // A file marked UTF-8 keeps UTF-8 texts even with a stray byte.
    EXPECT_EQ(ParseRatesText("\xEF\xBB\xBFshop_name = a\xFF\n").settings.shopName, "a\uFFFD");
}

TEST(RatesFile, KeyGivenTwiceTakesItsLastGoodValue) {
    const RatesRead read = ParseRatesText("margin = 10\nmargin = 15\nmargin = lots\nmachine_rate.A = 1\n"
                                          "machine_rate.A = 2\n");
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0].line, 3);
    EXPECT_EQ(read.settings.rates.margin, 15);
    EXPECT_EQ(read.settings.machineRates.at("A"), 2);
}

TEST(RatesFile, MachineRateOverridesOnlyItsMachine) {
    const RatesSettings settings = ParseRatesText("machine_rate = 120\nmachine_rate.DK7740 = 90\n").settings;
    EXPECT_EQ(settings.ForMachine("DK7740").machineRate, 90);
    EXPECT_EQ(settings.ForMachine("DK7732").machineRate, 120);
    EXPECT_EQ(settings.ForMachine("dk7740").machineRate, 120); // entries are exact texts

    // 60 minutes a part, 2 parts: 2 h at the machine's own 90 an hour.
    EXPECT_EQ(ComputeQuote(60, 2, settings.ForMachine("DK7740")).price, 180);
}

TEST(RatesFile, FileThatIsMissingOrUnreadableGivesTheDefaults) {
    const testing::TemporaryFolder folder("kio-rates");
    const std::string path = (folder.Path() / kRatesFileName).string();

    RatesRead read = ReadRatesFile(path);
    EXPECT_EQ(read.source, RatesSource::Missing);
    EXPECT_EQ(read.settings, RatesSettings{});

    // A folder under the file's name exists but cannot be read as a file, which sets Unreadable
    // apart from Missing. Both give the defaults, and the problem tells the reason.
    std::filesystem::create_directory(path);
    read = ReadRatesFile(path);
    EXPECT_EQ(read.source, RatesSource::Unreadable);
    EXPECT_EQ(read.settings, RatesSettings{});
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(read.problem->code, FindingCode::FileIsFolder);
}

TEST(RatesFile, FileIsReadAsItsText) {
    const testing::TemporaryFolder folder("kio-rates");
    const std::string path = (folder.Path() / kRatesFileName).string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is read.
    std::ofstream(path, std::ios::binary) << "currency = CNY\nmachine_rate = x\n";

    const RatesRead read = ReadRatesFile(path);
    EXPECT_EQ(read.source, RatesSource::File);
    EXPECT_EQ(read.settings.rates.currency, "CNY");
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(DescribeRatesError(path, read.errors[0]), path + ":2: machine_rate: 'x' is not a number");
}

TEST(RatesFile, ValidDaysIsAWholeNumberOfDays) {
    EXPECT_EQ(ParseRatesText("").settings.validDays, 30);
    EXPECT_EQ(ParseRatesText("valid_days = 14\n").settings.validDays, 14);
}

// Writing rates keeps every byte that is not a rate's value: comments, other machines, texts
// in the file's own encoding, lines that cannot be used, the line ends and the mark.
TEST(RatesFile, WritingRatesKeepsTheRestOfTheFile) {
    // Every rate gets a value other than 0, so that a key left out of the written text shows up
    // when it is read back.
    Rates rates;
    rates.machineRate = 95;
    rates.labourRate = 30;
    rates.setupMinutes = 15;
    rates.wireFeed = 0.1;
    rates.wirePrice = 0.5;
    rates.margin = 20;
    rates.minimum = 200;
    rates.hoursPerDay = 7.5;
    // The lines added to a text that has none of these keys, in the order the writer uses.
    // machine_rate is not among them because it comes first or is already in the text.
    const std::string rest = "labour_rate = 30\nsetup_minutes = 15\nwire_feed = 0.1\nwire_price = 0.5\nmargin = 20\n"
                             "minimum = 200\nhours_per_day = 7.5\n";
    // A key that is present has its value replaced where it stands, each time it occurs: both
    // 'margin = lots' and 'margin = 5%' become 20. Only missing keys are added at the end, with
    // the text's own line ends, and a last line without an end gets one first. If the machine has
    // its own line, as M1 does with 90, that line takes the 95 and the general 60 stays for the
    // others.
    const struct {
        const char* name;
        std::string before;
        const char* machine;
        std::string after;
    } cases[] = {
        {"empty", "", "M1", "machine_rate = 95\n" + rest},
        {"comments, unknown and bad lines",
         "# rates\nshop_name = \"A B\"\nmargin = lots\nfoo\nmachine_rate=60\nmargin = 5%\n", "M1",
         "# rates\nshop_name = \"A B\"\nmargin = 20\nfoo\nmachine_rate= 95\nmargin = 20\nlabour_rate = 30\n"
         "setup_minutes = 15\nwire_feed = 0.1\nwire_price = 0.5\nminimum = 200\nhours_per_day = 7.5\n"},
        {"the machine's own rate", "machine_rate = 60\nmachine_rate.M1 = 90\nmachine_rate.M2 = 80", "M1",
         "machine_rate = 60\nmachine_rate.M1 = 95\nmachine_rate.M2 = 80\n" + rest},
        {"crlf and a mark", "\xEF\xBB\xBFmachine_rate = 60\r\n", "M1",
         "\xEF\xBB\xBFmachine_rate = 95\r\nlabour_rate = 30\r\nsetup_minutes = 15\r\nwire_feed = 0.1\r\n"
         "wire_price = 0.5\r\nmargin = 20\r\nminimum = 200\r\nhours_per_day = 7.5\r\n"},
        {"gbk", "shop_name = \xc9\xb3\xb5\xcf\xbf\xcb\nmachine_rate.\xcd\xad\xbb\xfa = 90\n", "铜机",
         "shop_name = \xc9\xb3\xb5\xcf\xbf\xcb\nmachine_rate.\xcd\xad\xbb\xfa = 95\n" + rest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string after = WriteRatesInto(c.before, rates, c.machine);
        EXPECT_EQ(after, c.after);
        const RatesRead read = ParseRatesText(after);
        // ForMachine puts the machine's own rate over the general one, so this holds whichever of
        // the two lines was written. The errors are not checked, because lines such as 'foo' are
        // kept and reported again.
        EXPECT_EQ(read.settings.ForMachine(c.machine), rates);
    }
}

TEST(RatesFile, SavingRatesCreatesOrRewritesTheFile) {
    testing::TemporaryFolder folder("kio-rates");
    const std::string path = (folder.Path() / kRatesFileName).string();
    Rates rates;
    rates.margin = 12.5;
    ASSERT_EQ(SaveRatesFile(path, rates, "M1").result, FileSaveResult::Saved);
    // The file has no machine_rate.M1 line, so the machine's rate was written as the general one
    // and settings.rates can be compared directly.
    EXPECT_EQ(ReadRatesFile(path).settings.rates, rates);
    // Opening the stream cuts the saved file to nothing, so the next save meets only these two
    // lines: it must replace the 3 and add the other keys.
    std::ofstream(path) << "# kept\nmargin = 3\n";
    rates.margin = 4;
    ASSERT_EQ(SaveRatesFile(path, rates, "M1").result, FileSaveResult::Saved);
    const RatesRead read = ReadRatesFile(path);
    EXPECT_TRUE(read.errors.empty());
    EXPECT_EQ(read.settings.rates, rates);
    // A folder where the file should be is an error, not a save.
    const std::string folderPath = folder.Path().string();
    EXPECT_NE(SaveRatesFile(folderPath, rates, "M1").result, FileSaveResult::Saved);
}

} // namespace
} // namespace kio
