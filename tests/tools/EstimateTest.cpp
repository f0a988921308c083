/*
 * Runs the kio-estimate tool in-process on a temporary data folder and compares its exit status,
 * standard output and standard error with fixed text. SetUp writes a kio.ini and several good and
 * bad table files; a test may replace some of them, then calls Run, which also checks that the
 * tool left the folder listing unchanged. Expected values follow from the entry positions in
 * kio.ini and the records written here, so a change to the fixture shifts many tests. The derived
 * fixtures add a table of error cases and an installation with GBK names.
 */
#include "EstimateToolFolder.h"
#include "FileIo.h"
#include "SpeedTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kio {
namespace {

namespace fs = std::filesystem;

// Machines M, K and a/b (which makes no file name), wires 0.1 0.2 0.3, materials S and T,
// ten trim entries and 21 thickness entries (one more than the table has rows each).
std::string FixtureIni() {
    // The number before each entry picks its list (0 machine, 1 wire, 2 material, 3 trim, 4
    // thickness), and its place within that list is the index the tests use: K is machine #1 and
    // 0.3 is wire #2. Reordering entries therefore changes which record and file a test expects.
    std::string text = "0 M 0 K 0 a/b\n1 0.1 1 0.2 1 0.3\n2 S 2 T\n";
    for (int trim = 0; trim < 10; ++trim) {
        text += "3 t" + std::to_string(trim) + "\n";
    }
    for (int row = 0; row < 21; ++row) {
        text += "4 h" + std::to_string(row) + "\n";
    }
    return text + "99\n";
}

class EstimateTest : public EstimateToolFolder {
protected:
    EstimateTest() : EstimateToolFolder("kio-estimate") {}

    void SetUp() override {
        WriteFile("kio.ini", FixtureIni());

        SpeedTable standard; // the default selection's file
        standard.SetRecord(2, 1, 5, {10, 20});
        // Thickness row 0 of the default slice holds values on or near a rounding tie, for the
        // one-decimal output of --slice. Its negative speed also makes each run on MS0.3.dat print
        // a warning.
        standard.SetRecord(2, 1, 0, {2.25, 0.75, -1.25, 0.15});
        WriteTable("MS0.3.dat", standard);
        SpeedTable other;
        other.SetRecord(3, 0, 7, {40, 8});
        WriteTable("KS0.1.dat", other);
        // A full table is 38880 bytes, 9 trims x 3 openings x 20 thicknesses x 9 passes x 8 bytes,
        // so 80 bytes give the short-file error.
        WriteFile("MS0.1.dat", std::string(80, '\0'));
        // A folder under a table's name exists but cannot be read as a file, which sets the
        // "cannot read" error apart from "no such file".
        fs::create_directory(m_dir / "MT0.3.dat");
    }

    void WriteTable(const std::string& name, const SpeedTable& table) const {
        const auto image = table.Image();
        WriteFile(name, std::string(image.begin(), image.end()));
    }

    // Maps each path below the folder to its size, so two listings differ when an entry was added,
    // removed, renamed or resized. Contents are not compared.
    std::map<std::string, std::uintmax_t> Listing() const {
        std::map<std::string, std::uintmax_t> listing;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir)) {
            // Folders are entered with size 0, because file_size is only well defined for regular
            // files and the fixture contains the folder MT0.3.dat.
            listing[Utf8FromPath(entry.path())] = entry.is_regular_file() ? entry.file_size() : 0;
        }
        return listing;
    }

    // Runs the tool on the fixture folder (unless told otherwise) and checks that it left the
    // folder as it was.
    ToolResult Run(std::vector<std::string> args, bool inFixture = true) const {
        // The folder goes in front of the caller's arguments, so a test can end its own list with
        // a dangling option or with "--" and still run on the fixture. This Run hides the one of
        // the base class.
        if (inFixture) {
            args.insert(args.begin(), {"--dir", Utf8FromPath(m_dir)});
        }
        const auto before = Listing();
        const ToolResult result = RunEstimate(args);
        EXPECT_EQ(Listing(), before) << "the tool changed its folder";
        return result;
    }
};

// Without selection options the tool takes machine #0, wire #2, material #0, trim #2, opening 1
// and thickness #5. Pass 1 takes 100 / 10 = 10 min plus 4 min for the corners and the hole, pass 2
// takes 100 / 20 = 5 min without that allowance, and 14 + 5 = 19.
TEST_F(EstimateTest, TextOutputOfTheDefaultSelection) {
    const auto result = Run({"--length", "100", "--corners", "4", "--holes", "1"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.out, "table: MS0.3.dat\n"
                          "speeds: 10 20 0 0 0 0 0 0 0\n"
                          "times (min): 14 5 0 0 0 0 0 0 0\n"
                          "total: 19\n"
                          "unit: min\n");
    // The fixture's -1.25 is a speed no pass has.
    EXPECT_TRUE(result.err.starts_with("kio-estimate: warning: speed table file ")) << result.err;
    // One line break means one warning line and nothing else on standard error.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

TEST_F(EstimateTest, HoursChangeOnlyTheTotal) {
    // The same inputs as in the test above, spelled differently: 1d2 reads as 100, and blanks
    // around a number are accepted. The total becomes 19 / 60 with 15 significant digits, while
    // the pass times stay in minutes.
    const auto result = Run({"--length=1d2", "--corners=4", "--holes= 1 ", "--hours"});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.out, "table: MS0.3.dat\n"
                          "speeds: 10 20 0 0 0 0 0 0 0\n"
                          "times (min): 14 5 0 0 0 0 0 0 0\n"
                          "total: 0.316666666666667\n"
                          "unit: h\n");
}

TEST_F(EstimateTest, InputsDefaultToZero) {
    EXPECT_EQ(Run({}).out, "table: MS0.3.dat\n"
                           "speeds: 10 20 0 0 0 0 0 0 0\n"
                           "times (min): 0 0 0 0 0 0 0 0 0\n"
                           "total: 0\n"
                           "unit: min\n");
}

TEST_F(EstimateTest, SelectionByTextAndByIndexAgree) {
    // The record is trim 3, opening 0, thickness 7 of KS0.1.dat: 100 / 40 = 2.5 min and 100 / 8 =
    // 12.5 min.
    const std::string expected = "table: KS0.1.dat\n"
                                 "speeds: 40 8 0 0 0 0 0 0 0\n"
                                 "times (min): 2.5 12.5 0 0 0 0 0 0 0\n"
                                 "total: 15\n"
                                 "unit: min\n";
    // Three spellings of one selection: entry texts, # indices (a leading zero as in #07 is
    // allowed), and repeated options, where the last one wins: K replaces M and close replaces
    // open-all.
    const std::vector<std::vector<std::string>> forms = {
        {"--machine", "K", "--wire", "0.1", "--trim", "t3", "--thickness", "h7", "--opening", "close"},
        {"--machine=#1", "--wire=#0", "--trim=#3", "--thickness=#07", "--opening=0"},
        {"--machine", "M", "--machine", "K", "--wire=0.1", "--trim", "t3", "--thickness=h7", "--opening", "open-all",
         "--opening", "close"},
    };
    for (auto args : forms) {
        args.insert(args.end(), {"--length", "100"});
        const auto result = Run(args);
        EXPECT_EQ(result.status, kExitOk) << result.err;
        EXPECT_EQ(result.out, expected) << ::testing::PrintToString(args);
    }
}

TEST_F(EstimateTest, ReadsTheCurrentFolderWithoutDir) {
    // The lambda limits the life of inFolder to this one run, so the checks below happen after it
    // is destroyed.
    const auto result = [&] {
        const testing::CurrentFolder inFolder(m_dir);
        return Run({"--length", "100"}, false);
    }();
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "table: MS0.3.dat");
}

TEST_F(EstimateTest, JsonCarriesTheSameContent) {
    const auto result = Run({"--json", "--length", "100", "--corners", "4", "--holes", "1", "--hours"});
    EXPECT_EQ(result.status, kExitOk);
    const std::string& json = result.out;
    // Stops here on empty output, since front() on an empty string is undefined.
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    // Each piece is searched for on its own, so the order of the keys stays free. The hex fields
    // spell the entry's bytes, for example 4d for M. With --hours only the total changes its unit,
    // and it carries the digits needed to read back the same double, unlike the 15 digits of the
    // text output.
    for (const char* piece : {
             R"("table":"MS0.3.dat")",
             R"("table_hex":"4d53302e332e646174")",
             R"("machine":{"text":"M","text_hex":"4d","index":0})",
             R"("wire":{"text":"0.3","text_hex":"302e33","index":2})",
             R"("material":{"text":"S","text_hex":"53","index":0})",
             R"("trim":{"text":"t2","text_hex":"7432","index":2})",
             R"("thickness":{"text":"h5","text_hex":"6835","index":5})",
             R"("opening":{"text":"open U","text_hex":"6f70656e2055","index":1})",
             R"("speeds":[10,20,0,0,0,0,0,0,0])",
             R"("times":[14,5,0,0,0,0,0,0,0])",
             R"("total":0.31666666666666665)",
             R"("unit":"h")",
             R"("times_unit":"min")",
             R"("total_unit":"h")",
         }) {
        EXPECT_NE(json.find(piece), std::string::npos) << piece << " missing in " << json;
    }
}

TEST_F(EstimateTest, SliceShowsTheListRows) {
    const auto result = Run({"--slice", "--trim", "#2", "--opening", "open-U"});
    EXPECT_EQ(result.status, kExitOk) << result.err;
    std::istringstream lines(result.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 20u); // the 21st thickness entry has no row
    // Exact ties round away from zero: 2.25 gives 2.3 and -1.25 gives -1.3. The double nearest to
    // 0.15 lies just below it, so it gives 0.1.
    EXPECT_EQ(rows[0], "h0\t2.3\t0.8\t-1.3\t0.1\t0.0\t0.0\t0.0\t0.0\t0.0");
    EXPECT_EQ(rows[5], "h5\t10.0\t20.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0");
    EXPECT_EQ(rows[19], "h19\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0");
}

// The rows come from the table, not from the thickness list: with the single entry h0 the other
// rows are still printed, with an empty label before the first tab. Three trims and three wires
// are kept so that the defaults still lead to trim 2 of MS0.3.dat.
TEST_F(EstimateTest, SliceNeedsNoThicknessEntries) {
    WriteFile("kio.ini", "0 M 1 0.1 1 0.2 1 0.3 2 S 3 a 3 b 3 c 4 h0 99");
    const auto result = Run({"--slice"});
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "h0\t2.3\t0.8\t-1.3\t0.1\t0.0\t0.0\t0.0\t0.0\t0.0");
    EXPECT_NE(result.out.find("\n\t10.0\t20.0\t0.0"), std::string::npos); // row 5, without a label
}

// One failing call. The name becomes part of the test's name, so it must be unique and hold only
// letters and digits.
struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message; // a part of the message on standard error
};

// Status kExitUsage stands for arguments that are wrong in themselves or name no entry of kio.ini;
// kExitData stands for entries that exist but lead to no usable file or record. So machine #3 of a
// list of three is a usage error, while trim t9, which is listed but has no table record, is a
// data error. An empty value after "=" counts as missing, whereas a separate empty argument is
// taken as the value and then rejected. The file cases rely on what SetUp wrote or left out, such
// as the absent MS0.2.dat.
const ErrorCase kErrorCases[] = {
    {"UnknownOption", {"--speed", "3"}, kExitUsage, "unknown option '--speed'"},
    {"UnknownOptionWithValue", {"--speed=3"}, kExitUsage, "unknown option '--speed'"},
    {"StrayArgument", {"100"}, kExitUsage, "unexpected argument '100'"},
    {"ShortOption", {"-l", "100"}, kExitUsage, "unexpected argument '-l'"},
    {"MissingValue", {"--length"}, kExitUsage, "option --length needs a value"},
    {"FlagWithValue", {"--json=yes"}, kExitUsage, "option --json takes no value"},
    {"JsonAndSlice", {"--json", "--slice"}, kExitUsage, "cannot be used together"},
    {"NotANumber", {"--length", "12mm"}, kExitUsage, "option --length: '12mm' is not a number"},
    {"CommaIsNotADecimalPoint", {"--corners=1,5"}, kExitUsage, "option --corners: '1,5' is not a number"},
    {"EmptyNumber", {"--holes="}, kExitUsage, "option --holes needs a value"},
    {"BlankNumber", {"--holes", ""}, kExitUsage, "option --holes: '' is not a number"},
    {"NumberLongerThanTheWindowReads",
     {"--length", "1000000000000000000000000000000000"},
     kExitUsage,
     "option --length: '1000000000000000000000000000000000' is longer than 31 characters"},
    {"UnknownOpening", {"--opening", "open"}, kExitUsage, "option --opening: 'open' is none of"},
    {"OpeningOutOfRange", {"--opening", "3"}, kExitUsage, "option --opening: '3' is none of"},
    {"EmptyDir", {"--dir="}, kExitUsage, "option --dir needs a value"},
    {"BlankDir", {"--dir", ""}, kExitUsage, "option --dir: '' names no folder"},
    {"OperandAfterOptionsEnd", {"--", "100"}, kExitUsage, "unexpected argument '100'"},
    {"OptionAfterOptionsEnd", {"--", "--length", "1"}, kExitUsage, "unexpected argument '--length'"},
    {"UnknownText", {"--machine", "Z"}, kExitUsage, "--machine: kio.ini has no machine entry 'Z'"},
    {"TextIsExact", {"--wire", "0.10"}, kExitUsage, "--wire: kio.ini has no wire diameter entry '0.10'"},
    {"IndexBeyondList", {"--machine", "#3"}, kExitUsage, "--machine: kio.ini lists 3 machine entries, there is no #3"},
    {"HugeIndex", {"--thickness", "#99999999999999999999999"}, kExitUsage, "there is no #99999999999999999999999"},
    {"MissingTable", {"--wire", "0.2"}, kExitData, "MS0.2.dat': no such file"},
    {"ShortTable", {"--wire", "#0"}, kExitData, "MS0.1.dat': short file: only 80 of 38880 bytes"},
    {"UnreadableTable", {"--material", "T"}, kExitData, "MT0.3.dat': cannot read"},
    {"InvalidName", {"--machine", "a/b"}, kExitData, "'a/bS0.3.dat', which is not a plain file name"},
    {"TrimBeyondTable", {"--trim", "t9"}, kExitData, "trim cuts entry #9 't9' addresses no record"},
    {"ThicknessBeyondTable", {"--thickness", "#20"}, kExitData, "thickness entry #20 'h20' addresses no record"},
    {"ThicknessBeyondTableInSlice", {"--slice", "--thickness", "#20"}, kExitData, "addresses no record"},
};

// WithParamInterface adds only the parameter, so EstimateTest stays the single path to
// testing::Test and its SetUp builds a fresh folder for each case.
class EstimateErrorTest : public EstimateTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(EstimateErrorTest, ReportsAndExits) {
    const auto result = Run(GetParam().args);
    EXPECT_EQ(result.status, GetParam().status);
    // A failing run must leave standard output empty, so that a caller reading it gets no partial
    // result.
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("kio-estimate: ")) << result.err;
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, EstimateErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& test) { return std::string(test.param.name); });

TEST_F(EstimateTest, MissingStartupFileIsADataError) {
    fs::remove(m_dir / "kio.ini");
    const auto result = Run({});
    EXPECT_EQ(result.status, kExitData);
    EXPECT_NE(result.err.find("cannot read the start-up file"), std::string::npos) << result.err;
}

// No line starts with 4, so the thickness list is empty and there is no last entry to fall back
// on. The arguments are valid, hence a data error and not a usage error.
TEST_F(EstimateTest, EmptyListIsADataError) {
    WriteFile("kio.ini", "0 M 1 0.1 2 S 3 a 3 b 3 c 99");
    const auto result = Run({"--wire", "0.1"});
    EXPECT_EQ(result.status, kExitData);
    EXPECT_NE(result.err.find("kio.ini lists no thickness entries"), std::string::npos) << result.err;
}

// A shop with one wire diameter and a few thicknesses: a list shorter than its default
// position starts on its last entry, as the window does.
TEST_F(EstimateTest, ShortListDefaultsToItsLastEntry) {
    // Wire position 2 falls back to index 0 and thickness position 5 to index 1, so the speeds
    // must stand in record (2, 1, 1) of MS0.1.dat. The three trims keep default position 2 valid.
    WriteFile("kio.ini", "0 M 1 0.1 2 S 3 a 3 b 3 c 4 h0 4 h1 99");
    SpeedTable table;
    table.SetRecord(2, 1, 1, {40, 8});
    WriteTable("MS0.1.dat", table);
    const auto result = Run({"--json", "--length", "80"});
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_NE(result.out.find(R"("wire":{"text":"0.1","text_hex":"302e31","index":0})"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(R"("thickness":{"text":"h1","text_hex":"6831","index":1})"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(R"("speeds":[40,8,)"), std::string::npos) << result.out;
}

// The unknown machine alone would give kExitUsage and the trim without a record kExitData. Both
// messages appear, and the usage status wins.
TEST_F(EstimateTest, EverySelectionProblemIsReported) {
    const auto result = Run({"--machine", "Z", "--trim", "t9"});
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_NE(result.err.find("no machine entry 'Z'"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("trim cuts entry #9 't9' addresses no record"), std::string::npos) << result.err;
}

// A mistyped speed in the table is taken as it is, but never silently.
TEST_F(EstimateTest, UnusualSpeedsAreReportedAndUsedAsTheyAre) {
    SpeedTable table;
    table.SetRecord(2, 1, 5, {10, 20});
    // These speeds lie outside the selected record (2, 1, 5), so the warning shows that the whole
    // table is examined while the times stay 100 / 10 and 100 / 20. The text names the first one
    // and the count, the JSON lists both. Passes count from 1, the other positions from 0.
    table.SetRecord(0, 2, 3, {-2.1, 1250});
    WriteTable("MS0.3.dat", table);
    const auto text = Run({"--length", "100"});
    EXPECT_EQ(text.status, kExitOk);
    EXPECT_NE(text.out.find("times (min): 10 5 0"), std::string::npos) << text.out;
    EXPECT_NE(text.err.find("kio-estimate: warning: speed table file '" + InFolder(Utf8FromPath(m_dir), "MS0.3.dat") +
                            "' holds 2 unusual speeds (negative, not finite or above 1000 mm/min), first trim 0, "
                            "opening open all, thickness 3, pass 1: -2.1"),
              std::string::npos)
        << text.err;
    const auto json = Run({"--json", "--length", "100"});
    EXPECT_NE(json.out.find(R"("unusual_speeds":[{"kind":"negative","trim":0,"opening":2,"thickness":3,"pass":1,)"
                            R"("speed":-2.1},{"kind":"above-limit","trim":0,"opening":2,"thickness":3,"pass":2,)"
                            R"("speed":1250}])"),
              std::string::npos)
        << json.out;
}

TEST_F(EstimateTest, HelpDescribesEveryOption) {
    // Arguments are judged before help is printed: a bad value fails the run even when --help
    // follows it.
    const auto result = Run({"--length", "x", "--help"}, false);
    EXPECT_EQ(result.status, kExitUsage); // the bad value comes first
    const auto help = Run({"--help"}, false);
    EXPECT_EQ(help.status, kExitOk);
    for (const char* option :
         {"--machine", "--wire",  "--material", "--trim",  "--thickness", "--opening",   "--length",
          "--corners", "--holes", "--hours",    "--json",  "--slice",     "--dir",       "--help",
          "--version", "--part",  "--contours", "--units", "--layer",     "--tolerance", "--corner-angle"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

TEST_F(EstimateTest, VersionReadsNoFile) {
    // The folder does not exist, so success shows that --version ends the run before the data
    // folder is needed.
    const auto result = Run({"--dir", Utf8FromPath(m_dir / "none"), "--version"}, false);
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_EQ(result.out, EstimateVersion() + "\n");
    EXPECT_TRUE(result.out.starts_with("kio-estimate 1.")) << result.out;
}

TEST_F(EstimateTest, DoubleDashEndsTheOptions) {
    const auto result = Run({"--length", "100", "--"});
    EXPECT_EQ(result.status, kExitOk) << result.err;
    EXPECT_NE(result.out.find("times (min): 10 5 0"), std::string::npos) << result.out;
}

// An installation whose kio.ini was written in GBK: machine 沙迪克一号, material 钢 and the
// thickness entry 二十 in GBK bytes next to ASCII entries; its table file name carries the same
// bytes (on Windows the same text: there the name is made from the entries as they read).
class EstimateGbkTest : public EstimateTest {
protected:
    static constexpr const char* kMachineGbk = "\xC9\xB3\xB5\xCF\xBF\xCB\xD2\xBB\xBA\xC5";
    static constexpr const char* kSteelGbk = "\xB8\xD6";
    static constexpr const char* kTwentyGbk = "\xB6\xFE\xCA\xAE";
    // 铜 in GBK is also UTF-8 (of a combining mark): only the whole file tells it is GBK.
    static constexpr const char* kCopperGbk = "\xCD\xAD";

    // The base SetUp runs first because this one replaces its kio.ini; the ASCII-named tables stay
    // in the folder. Row 5, the default thickness, gets the GBK label, so runs without --thickness
    // select it too.
    void SetUp() override {
        EstimateTest::SetUp();
        std::string ini = std::string("0 M\r\n0 ") + kMachineGbk + "\r\n1 0.1 1 0.2 1 0.3\r\n2 S 2 " + kSteelGbk +
                          "\r\n2 " + kCopperGbk + "\r\n3 a 3 b 3 c\r\n";
        for (int row = 0; row < 20; ++row) {
            ini += "4 " + (row == 5 ? std::string(kTwentyGbk) : "h" + std::to_string(row)) + "\r\n";
        }
        WriteFile("kio.ini", ini + "99\r\n");
        SpeedTable table;
        table.SetRecord(2, 1, 5, {25, 50});
        WriteTable(testing::GbkFileName(std::string(kMachineGbk) + kSteelGbk + "0.3.dat"), table);
        // The same table object is written again with other speeds, so the times tell which
        // material's file was read: 100 / 25 = 4 min for one, 100 / 20 = 5 min for the other.
        table.SetRecord(2, 1, 5, {20, 40});
        WriteTable(testing::GbkFileName(std::string(kMachineGbk) + kCopperGbk + "0.3.dat"), table);
    }
};

TEST_F(EstimateGbkTest, SelectionByShownTextBytesOrIndexAgree) {
    const std::string expected = "table: 沙迪克一号钢0.3.dat\n"
                                 "speeds: 25 50 0 0 0 0 0 0 0\n"
                                 "times (min): 4 2 0 0 0 0 0 0 0\n"
                                 "total: 6\n"
                                 "unit: min\n";
    // Arguments may give an entry as UTF-8 text, as its raw GBK bytes or by index. The last form
    // leaves out the thickness, since default position 5 is the same entry. The output is UTF-8 in
    // each case.
    const std::vector<std::vector<std::string>> forms = {
        {"--machine", "沙迪克一号", "--material", "钢", "--thickness", "二十"},
        {"--machine", kMachineGbk, "--material", kSteelGbk, "--thickness", kTwentyGbk},
        {"--machine", "#1", "--material", "#1"},
    };
    for (auto args : forms) {
        args.insert(args.end(), {"--length", "100"});
        const auto result = Run(args);
        EXPECT_EQ(result.status, kExitOk) << result.err;
        EXPECT_EQ(result.out, expected) << ::testing::PrintToString(args);
    }
}

// The bytes CD AD alone would decode as UTF-8 to U+036D. The other entries of kio.ini are not
// valid UTF-8, so an encoding chosen per entry would show the wrong text here while one chosen for
// the file does not.
TEST_F(EstimateGbkTest, CopperWhoseGbkBytesAreAlsoUtf8) {
    for (const std::vector<std::string>& material :
         {std::vector<std::string>{"--material", "铜"}, std::vector<std::string>{"--material", "#2"}}) {
        auto args = material;
        args.insert(args.end(), {"--machine", "沙迪克一号", "--length", "100"});
        const auto result = Run(args);
        EXPECT_EQ(result.status, kExitOk) << result.err;
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "table: 沙迪克一号铜0.3.dat");
        EXPECT_NE(result.out.find("times (min): 5 2.5 "), std::string::npos) << result.out;
    }
    const auto json = Run({"--json", "--machine", "#1", "--material", "#2"});
    EXPECT_NE(json.out.find(R"("material":{"text":"铜","text_hex":"cdad","index":2})"), std::string::npos) << json.out;
}

TEST_F(EstimateGbkTest, JsonCarriesTextAndBytes) {
    const auto result = Run({"--json", "--machine", "沙迪克一号", "--material", "钢"});
    EXPECT_EQ(result.status, kExitOk) << result.err;
    // The text fields are converted to UTF-8 while the hex fields keep the bytes of kio.ini. The
    // table's hex is the machine's bytes, the material's bytes and then 0.3.dat in ASCII.
    for (const char* piece : {
             R"("table":"沙迪克一号钢0.3.dat","table_hex":"c9b3b5cfbfcbd2bbbac5b8d6302e332e646174")",
             R"("machine":{"text":"沙迪克一号","text_hex":"c9b3b5cfbfcbd2bbbac5","index":1})",
             R"("material":{"text":"钢","text_hex":"b8d6","index":1})",
             R"("thickness":{"text":"二十","text_hex":"b6fecaae","index":5})",
         }) {
        EXPECT_NE(result.out.find(piece), std::string::npos) << piece << " missing in " << result.out;
    }
}

TEST_F(EstimateGbkTest, SliceAndMessagesShowText) {
    const auto slice = Run({"--slice", "--machine", "沙迪克一号", "--material", "钢"});
    EXPECT_EQ(slice.status, kExitOk) << slice.err;
    EXPECT_NE(slice.out.find("\n二十\t25.0\t50.0\t"), std::string::npos) << slice.out;

    // The material is left at its default S, and no table was written for this machine with S and
    // 0.1, so the message must show the composed name in UTF-8.
    const auto missing = Run({"--machine", "沙迪克一号", "--wire", "0.1"});
    EXPECT_EQ(missing.status, kExitData);
    EXPECT_NE(missing.err.find("沙迪克一号S0.1.dat': no such file"), std::string::npos) << missing.err;
}

} // namespace
} // namespace kio
