// kio-table export and import: exact round trips, what import accepts and refuses, and the
// password that guards every write.

#include "FileIo.h"
#include "TableToolFixture.h"

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <regex>

namespace kio::testing {
namespace {

// Builds the table behind the round-trip tests. Every cell first gets its own value, so a swapped
// row or column shows up as a byte difference; then the first and last records are replaced with
// doubles that are hard to carry as text.
SpeedTable TrickyTable() {
    SpeedTable table;
    for (std::size_t element = 0; element < kValueCount; ++element) {
        // The flat index is split into record and pass, and the record into trim, opening and
        // thickness. Element 1900 is record 211, pass index 1; 211 / 60 gives trim 3, 211 / 20 % 3
        // gives opening 1 and 211 % 20 gives thickness 11.
        const auto record = static_cast<int>(element / kPassCount);
        const auto pass = static_cast<int>(element % kPassCount);
        // A record is written whole, so it is read back first and only one pass is changed.
        // Starting from an empty PassSpeeds would wipe the passes set in earlier rounds.
        PassSpeeds speeds = *table.Record(record / 60, record / 20 % 3, record % 20);
        // The + 1 keeps the first cell from being zero like an unset one. Sevenths mostly have no
        // finite binary or decimal form, so an export with too few digits would not come back bit
        // for bit.
        speeds[static_cast<std::size_t>(pass)] = (static_cast<double>(element) + 1) / 7.0;
        table.SetRecord(record / 60, record / 20 % 3, record % 20, speeds);
    }
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Signed zero, the smallest and the largest subnormal, both ends of the finite range and both
    // infinities: a sign or the last bits are easily lost here.
    table.SetRecord(0, 0, 0, {-0.0, 5e-324, 2.2250738585072009e-308, kMax, -kMax, kInf, -kInf, 0.1, 0});
    // Three NaNs with different bits, so that import has to restore the exact pattern and not just
    // any NaN. The last value, 2^53 + 1, has no double of its own and is already rounded to
    // 9007199254740992 when it is stored.
    table.SetRecord(8, 2, 19,
                    {std::numeric_limits<double>::quiet_NaN(), std::bit_cast<double>(std::uint64_t{0xfff8000000000000}),
                     std::bit_cast<double>(std::uint64_t{0x7ff0000000000001}), 1e-300, 123456789012345678.0, 1.0 / 3,
                     -2.5, 1e22, 9007199254740993.0});
    return table;
}

// Gives each test a fresh A.dat with the tricky table and its CSV export in m_csv. Tests alter
// copies of that text, import them into B.dat and compare the two files byte by byte.
class TableExportImport : public TableToolFixture {
protected:
    // The base set-up has to run first, since the labels in the export come from the kio.ini it
    // writes. The ASSERT is fatal, so a failed export stops the test body from running on an empty
    // m_csv.
    void SetUp() override {
        TableToolFixture::SetUp();
        WriteTable("A.dat", TrickyTable());
        const ToolResult exported = Run({"export", P("A.dat")});
        ASSERT_EQ(exported.status, kTableExitOk) << exported.err;
        m_csv = exported.out;
    }

    // Imports the text into a fresh B.dat and returns the result. The tricky table's extremes
    // are unusual speeds on purpose.
    ToolResult Import(const std::string& csv, std::vector<std::string> extra = {}) {
        // Only in.csv is rewritten here. A B.dat left by an earlier call stays in place, which the
        // repeated import in the round-trip test relies on; a test that needs a new file removes
        // B.dat itself.
        WriteFile("in.csv", csv);
        std::vector<std::string> args = {"import", P("in.csv"), P("B.dat"), "--allow-unusual"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }

    std::string m_csv;
};

TEST_F(TableExportImport, ExportWritesHeaderLabelsAndExactValues) {
    // Pins the column order, the number format and the first record together. The minus of -0 is
    // kept, and numbers take their shortest exact form, so 2.2250738585072009e-308 comes out as
    // 2.225073858507201e-308.
    EXPECT_TRUE(m_csv.starts_with("trim,opening,thickness,pass1,pass2,pass3,pass4,pass5,pass6,pass7,pass8,pass9,"
                                  "trim_entry,opening_name,thickness_entry\n"
                                  "0,0,0,-0,5e-324,2.225073858507201e-308,1.7976931348623157e+308,"
                                  "-1.7976931348623157e+308,inf,-inf,0.1,0,t0,close,10\n"));
    EXPECT_NE(m_csv.find("\n0,1,3,"), std::string::npos);
    // The thickness entry of row 3 contains a comma, so its cell is quoted; unquoted it would read
    // as two cells.
    EXPECT_NE(m_csv.find(",t0,open U,\"40,5\"\n"), std::string::npos);
    // The trim entry t"2" is quoted as a whole with its inner quotes doubled, as is usual in CSV.
    EXPECT_NE(m_csv.find(",\"t\"\"2\"\"\",open all,"), std::string::npos);
    // The fixture's kio.ini names trims 0 … 2 only, so trim 8 has an empty trim_entry. The usual
    // quiet NaN is written as plain nan, while the other two carry their bits in hexadecimal.
    EXPECT_TRUE(m_csv.ends_with("\n8,2,19,nan,nan(0xfff8000000000000),nan(0x7ff0000000000001),1e-300,"
                                "123456789012345680,0.3333333333333333,-2.5,1e+22,9007199254740992,,open all,200\n"));
    // One header and 540 records (9 trims × 3 openings × 20 thicknesses), with a line end after
    // the last one too.
    EXPECT_EQ(std::count(m_csv.begin(), m_csv.end(), '\n'), 541);
}

TEST_F(TableExportImport, ImportOfTheExportIsByteIdentical) {
    const ToolResult imported = Import(m_csv);
    ASSERT_EQ(imported.status, kTableExitOk) << imported.err;
    EXPECT_EQ(imported.passwordReads, 1);
    // The comparison sits inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(ReadFile("B.dat") == ReadFile("A.dat"));
    EXPECT_EQ(imported.out, P("B.dat") + ": a new table file\n" + P("B.dat") + ": saved\n");

    // The same again changes nothing, so nothing is written and no password is asked.
    const ToolResult again = Import(m_csv);
    // The table holds NaNs, which compare unequal to themselves, so finding no change here takes
    // more than comparing the speeds with ==.
    EXPECT_EQ(again.status, kTableExitOk);
    EXPECT_EQ(again.passwordReads, 0);
}

// Rewrites the export in several layouts that must all give the same table. Most start from
// withoutLabels, because cells without labels contain no commas and can be cut and joined as plain
// text.
TEST_F(TableExportImport, ImportAcceptsWhatSpreadsheetsMakeOfTheExport) {
    const auto lines = [&] {
        std::vector<std::string> list;
        std::istringstream in(m_csv);
        for (std::string line; std::getline(in, line);)
            list.push_back(line);
        return list;
    }();
    // The end is put after every line, the last included; the CR LF case cuts its final two
    // characters off again.
    const auto join = [](const std::vector<std::string>& list, const std::string& end) {
        std::string text;
        for (const auto& line : list)
            text += line + end;
        return text;
    };
    const auto withoutLabels = [&] {
        std::vector<std::string> list;
        for (const auto& line : lines) {
            // Label cells may hold a quoted comma, so cut at the 12th comma.
            const std::string& cut = line;
            std::size_t at = 0;
            for (int comma = 0; comma < 12; ++comma)
                at = cut.find(',', at) + 1;
            // After the loop, at is one past the comma that follows pass9, so at - 1 drops that
            // comma along with the three label cells.
            list.push_back(cut.substr(0, at - 1));
        }
        return list;
    }();
    // Replacing every comma is only right without labels: the quoted entry "40,5" would otherwise
    // be changed as well.
    const auto separated = [&](char separator) {
        std::string text = join(withoutLabels, "\n");
        std::replace(text.begin(), text.end(), ',', separator);
        return text;
    };
    // The header is left out of the reversal and put back in front, since import needs it as the
    // first line.
    std::vector<std::string> reversed(withoutLabels.begin() + 1, withoutLabels.end());
    std::reverse(reversed.begin(), reversed.end());
    reversed.insert(reversed.begin(), withoutLabels.front());
    std::string swapped = "pass9,trim,opening,thickness,pass1,pass2,pass3,pass4,pass5,pass6,pass7,pass8\n";
    for (std::size_t i = 1; i < withoutLabels.size(); ++i) {
        const std::string& line = withoutLabels[i];
        // Moves the last cell, pass9, to the front to match the header above. A line ending in
        // ",8,9" comes to start with "9," and to end in ",8".
        swapped += line.substr(line.rfind(',') + 1) + "," + line.substr(0, line.rfind(',')) + "\n";
    }
    // The opening as the other tools name it, alternating the form's names and the command line's.
    constexpr std::array<std::array<const char*, 3>, 2> kOpeningNames = {
        {{"close", "open U", "open all"}, {"#0", "open-U", "open-all"}}};
    std::string named = withoutLabels.front() + "\n";
    for (std::size_t i = 1; i < withoutLabels.size(); ++i) {
        const std::string& line = withoutLabels[i];
        const std::size_t first = line.find(',');
        const std::size_t second = line.find(',', first + 1);
        const auto opening = static_cast<std::size_t>(std::stoi(line.substr(first + 1, second - first - 1)));
        // Replaces only the text between the first two commas. Line i = 21 is trim 0, opening 1,
        // thickness 0; since i is odd it takes the second row of names and reads "0,open-U,0,…".
        named += line.substr(0, first + 1) + kOpeningNames[i % 2][opening] + line.substr(second) + "\n";
    }

    const std::pair<const char*, std::string> cases[] = {
        {"without the label columns", join(withoutLabels, "\n")},
        {"the opening by name", named},
        {"records in reverse order", join(reversed, "\n")},
        {"columns in another order", swapped},
        {"';' as separator", separated(';')},
        {"tab as separator", separated('\t')},
        {"CR LF line ends, no last line end", join(lines, "\r\n").substr(0, join(lines, "\r\n").size() - 2)},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + m_csv},
    };
    for (const auto& [what, csv] : cases) {
        // Without this, the B.dat of the previous case would already equal A.dat, and a variant
        // that wrote nothing would still pass the comparison.
        std::filesystem::remove(Path("B.dat"));
        const ToolResult imported = Import(csv);
        EXPECT_EQ(imported.status, kTableExitOk) << what << ": " << imported.err;
        EXPECT_TRUE(ReadFile("B.dat") == ReadFile("A.dat")) << what;
    }
}

// JSON has no literals for infinities and NaNs, so those speeds are exported as the same strings
// the CSV uses, while finite ones stay numbers and are read back as doubles.
TEST_F(TableExportImport, JsonExportCarriesTheSameValues) {
    const ToolResult exported = Run({"export", P("A.dat"), "--format", "json"});
    ASSERT_EQ(exported.status, kTableExitOk);
    const auto json = nlohmann::json::parse(exported.out);
    ASSERT_EQ(json["records"].size(), 540U);
    const auto& first = json["records"][0];
    EXPECT_EQ(first["trim_entry"], "t0");
    EXPECT_EQ(first["opening_name"], "close");
    // -0.0 == 0.0 is true, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(first["speeds"][0].get<double>()));
    EXPECT_EQ(first["speeds"][1].get<double>(), 5e-324);
    EXPECT_EQ(first["speeds"][5], "inf");
    const auto& last = json["records"][539];
    EXPECT_EQ(last["speeds"][2], "nan(0x7ff0000000000001)");
    EXPECT_EQ(last["speeds"][8].get<double>(), 9007199254740992.0);
}

// Each case breaks one thing in a good export and expects the full message with file, line and
// column. B.dat starts as a table of zeros, so any partial import would change its bytes.
TEST_F(TableExportImport, ImportRefusesFaultyFilesWithWhereAndWhatAndWritesNothing) {
    WriteTable("B.dat", SpeedTable{});
    const std::string before = ReadFile("B.dat");
    const auto lineStart = [&](int line) { // 1-based
        std::size_t at = 0;
        for (int k = 1; k < line; ++k)
            at = m_csv.find('\n', at) + 1;
        return at;
    };
    // Swaps the text of one line and leaves its line end, so the numbers of the lines after it
    // hold.
    const auto replaceLine = [&](int line, const std::string& text) {
        std::string csv = m_csv;
        const std::size_t at = lineStart(line);
        csv.replace(at, csv.find('\n', at) - at, text);
        return csv;
    };
    std::string withoutLine5 = m_csv;
    withoutLine5.erase(lineStart(5), lineStart(6) - lineStart(5));
    const std::string in = P("in.csv");
    // Columns count characters from 1 and point at the start of the faulty cell. In
    // "0,0,2,1,2,3,4,5,6,7,1.5.2" ten one-digit cells with their commas fill 20 characters, so
    // pass8 is at 21. A row that is too short is reported at column 1, one that is too long at its
    // first surplus cell. Faults of the whole file, such as a missing record, have no position.
    const std::pair<std::string, std::string> cases[] = {
        {withoutLine5, in + ": 1 of 540 records missing, the first is trim 0, close, thickness 3; expected one line "
                            "for each trim 0 … 8, opening 0 … 2 and thickness 0 … 19\n"},
        {replaceLine(5, "0,0,0,1,2,3,4,5,6,7,8,9,,,"),
         in + ":5:1: record trim 0, close, thickness 0 is given twice (first on line 2)\n"},
        {m_csv + "9,0,0,1,2,3,4,5,6,7,8,9,,,\n", in + ":542:1: trim: '9' is not an index; expected 0 … 8\n"},
        {replaceLine(3, "0,3,1,1,2,3,4,5,6,7,8,9,,,"),
         in + ":3:3: opening: '3' is none of close, open U, open-U, open all, open-all, 0, 1, 2\n"},
        {replaceLine(3, "0,0,x,1,2,3,4,5,6,7,8,9,,,"), in + ":3:5: thickness: 'x' is not an index; expected 0 … 19\n"},
        {replaceLine(4, "0,0,2,1,2,3,4,5,6,7,1.5.2,9,,,"),
         in + ":4:21: pass8: '1.5.2' is not a number; expected a decimal such as 12.5 or 1e-3 (with '.' as the "
              "decimal point), inf, -inf or nan\n"},
        {replaceLine(4, "0,0,2,1e999,2,3,4,5,6,7,8,9,,,"),
         in + ":4:7: pass1: '1e999' is beyond the range of a binary64 number\n"},
        {replaceLine(4, "0,0,2,1,2,3,4,5,6,7,8,9,,"), in + ":4:1: 14 cells; expected 15 as in the header\n"},
        {replaceLine(4, "0,0,2,1,2,3,4,5,6,7,8,9,,,,"), in + ":4:28: 16 cells; expected 15 as in the header\n"},
        {replaceLine(1, "trim,opening,thickness,pass1,pass2,pass3,pass4,pass5,pass6,pass7,pass8,pass9,x,y,z"),
         in + ":1:78: unknown column 'x'; expected trim, opening, thickness, pass1 … pass9, trim_entry, "
              "opening_name, thickness_entry\n"},
        {replaceLine(1, "trim,opening,thickness,pass1,pass2,pass3,pass4,pass5,pass6,pass7,pass8,pass9,pass1,y,z"),
         in + ":1:78: column 'pass1' is given twice (also column 4)\n"},
        {m_csv.substr(lineStart(2)), in + ":1:1: unknown column '0'; expected trim, opening, thickness, pass1 … "
                                          "pass9, trim_entry, opening_name, thickness_entry\n"},
        {"trim,opening,thickness,pass1\n", in + ":1:1: the header has no column 'pass2'; expected trim, opening, "
                                                "thickness and pass1 … pass9\n"},
        {"", in + ": no header line; expected trim,opening,thickness,pass1,…,pass9\n"},
        {"trim,opening\n0,\"1\n", in + ":2:3: the quoted cell that starts here has no closing quote\n"},
    };
    for (const auto& [csv, message] : cases) {
        const ToolResult imported = Import(csv);
        EXPECT_EQ(imported.status, kTableExitData) << message;
        EXPECT_EQ(imported.err, "kio-table: " + message);
        // A faulty file is refused before the password is asked for, so nobody types it in vain.
        EXPECT_EQ(imported.passwordReads, 0) << message;
        EXPECT_TRUE(ReadFile("B.dat") == before) << message;
    }
}

// A negative speed, 1250 for 12.50 and a nan are refused, each cell named, unless the keeper
// means them.
TEST_F(TableToolFixture, ImportRefusesUnusualSpeedsUnlessAllowed) {
    SpeedTable table;
    // The passes not given are zero, and zero does not count as unusual: only the three cells
    // changed below are reported.
    table.SetRecord(2, 1, 5, {12.5, 25});
    WriteTable("A.dat", table);
    const ToolResult exported = Run({"export", P("A.dat")});
    ASSERT_EQ(exported.status, kTableExitOk) << exported.err;
    std::string csv = exported.out;
    const std::string record = "\n2,1,5,12.5,25,";
    // The searched text starts with a line end so that it matches at the start of a line only; the
    // + 1 and - 1 keep that line end out of the replacement.
    csv.replace(csv.find(record) + 1, record.size() - 1, "2,1,5,1250,-2.1,");
    const std::string last = "\n8,2,19,0,";
    csv.replace(csv.find(last) + 1, last.size() - 1, "8,2,19,nan,");
    WriteFile("in.csv", csv);
    const std::string before = ReadFile("A.dat");

    const ToolResult refused = Run({"import", P("in.csv"), P("A.dat")});
    EXPECT_EQ(refused.status, kTableExitData);
    const std::string line = std::to_string(2 * 60 + 1 * 20 + 5 + 2);
    EXPECT_EQ(refused.err, "kio-table: " + P("in.csv") + ":" + line + ":7: pass1: '1250' is above 1000 mm/min\n" +
                               "kio-table: " + P("in.csv") + ":" + line + ":12: pass2: '-2.1' is negative\n" +
                               "kio-table: " + P("in.csv") + ":541:8: pass1: 'nan' is not a finite speed\n" +
                               "kio-table: " + P("in.csv") +
                               ": 3 unusual speeds; nothing written (import them on purpose with --allow-unusual)\n");
    EXPECT_EQ(refused.passwordReads, 0);
    EXPECT_TRUE(ReadFile("A.dat") == before);

    // The higher limit lets 1250 pass, but a negative speed and a NaN are refused whatever the
    // limit.
    EXPECT_EQ(Run({"import", P("in.csv"), P("A.dat"), "--limit", "2000"}).status, kTableExitData); // -2.1, nan
    const ToolResult allowed = Run({"import", P("in.csv"), P("A.dat"), "--allow-unusual"});
    EXPECT_EQ(allowed.status, kTableExitOk) << allowed.err;
}

// Tries one import under different passwords and folders. B.dat stays all zeros until the last
// run, so every attempt would be a real change; an import without changes would skip the password
// check and prove nothing.
TEST_F(TableExportImport, EveryWriteNeedsTheRightPasswordOfTheTablesOwnFolder) {
    WriteTable("B.dat", SpeedTable{});
    const std::string before = ReadFile("B.dat");
    WriteFile("in.csv", m_csv);
    const std::vector<std::string> args = {"import", P("in.csv"), P("B.dat"), "--allow-unusual"};

    // Differs from the right password only in the case of its first letter.
    const ToolResult wrong = Run(args, "Secret");
    EXPECT_EQ(wrong.status, kTableExitPassword);
    EXPECT_EQ(wrong.err, "kio-table: wrong password; nothing written\n");

    const ToolResult none = Run(args, std::nullopt);
    EXPECT_EQ(none.status, kTableExitPassword);
    EXPECT_EQ(none.err, "kio-table: no password given; nothing written\n");

    // Not on a terminal, the password is read only when asked for with --password-stdin.
    const ToolResult piped = Run(args, kPassword, false);
    EXPECT_EQ(piped.status, kTableExitPassword);
    EXPECT_EQ(piped.passwordReads, 0);

    // A folder of one's own, with a password one knows, does not stand in for the table's.
    TemporaryFolder mine("kio-table-mine");
    std::filesystem::copy_file(Path("kio.ini"), mine.Path() / "kio.ini");
    std::ofstream(mine.Path() / kAdminPasswordFileName) << *HashAdminPassword("mine") << '\n';
    // The password is right for the folder given with --dir, yet the import is refused: what
    // counts is the setting beside the table being written.
    const ToolResult elsewhere =
        Run({"import", P("in.csv"), P("B.dat"), "--allow-unusual", "--dir", Utf8FromPath(mine.Path())}, "mine");
    EXPECT_EQ(elsewhere.status, kTableExitPassword);
    EXPECT_TRUE(ReadFile("B.dat") == before);

    // With no password set, writing is refused rather than left open, and the tool does not ask
    // for one that could not match.
    std::filesystem::remove(Path(kAdminPasswordFileName));
    const ToolResult unset = Run(args);
    EXPECT_EQ(unset.status, kTableExitPassword);
    EXPECT_EQ(unset.passwordReads, 0);
    EXPECT_NE(unset.err.find("no administrator password is set"), std::string::npos);
    EXPECT_TRUE(ReadFile("B.dat") == before);

    WriteFile(kAdminPasswordFileName, *HashAdminPassword(kPassword) + "\n");
    // Same input off a terminal as in the refused piped run; the added --password-stdin is what
    // lets it be read.
    const ToolResult stdinPassword =
        Run({"import", P("in.csv"), P("B.dat"), "--allow-unusual", "--password-stdin"}, kPassword, false);
    EXPECT_EQ(stdinPassword.status, kTableExitOk) << stdinPassword.err;
    EXPECT_TRUE(ReadFile("B.dat") == ReadFile("A.dat"));
}

// Only the line end is taken off the input. A space before it belongs to the password, so "secret
// " is wrong, while a CR LF end or no line end at all is accepted.
TEST_F(TableExportImport, PasswordFromStandardInputEndsAtTheLineEnd) {
    WriteFile("in.csv", m_csv);
    for (const auto& [input, status] : std::vector<std::pair<std::string, int>>{
             {"secret \n", kTableExitPassword}, {"secret\r\n", kTableExitOk}, {"secret", kTableExitOk}}) {
        // Each case needs a missing B.dat: after a successful import the next one would find no
        // change and return kTableExitOk without reading the password.
        std::filesystem::remove(Path("B.dat"));
        std::istringstream typed(input);
        // Points std::cin at the prepared text. Setting the buffer also clears the stream's state,
        // so the end of input reached by "secret" without a line end does not carry over.
        auto* const saved = std::cin.rdbuf(typed.rdbuf());
        std::ostringstream out;
        std::ostringstream err;
        // Standard input is not a terminal under ctest, so the reader takes lines from std::cin.
        const int result = RunTableTool(
            std::vector<std::string>{"import", P("in.csv"), P("B.dat"), "--allow-unusual", "--password-stdin"},
            TableToolIo{out, err, StandardInputSecretReader(), false});
        // The old buffer has to be back before typed is destroyed at the end of the round, or
        // std::cin would be left with a dangling one.
        std::cin.rdbuf(saved);
        EXPECT_EQ(result, status) << input << err.str();
    }
}

// The same command as kio --set-admin-password: the setting it writes is the one every write
// checks.
TEST_F(TableToolFixture, SetPasswordReplacesTheFoldersPassword) {
    const ToolResult set = Run({"set-password", Utf8FromPath(m_dir)}, "new one");
    EXPECT_EQ(set.status, kTableExitOk) << set.err;
    // The new password is asked for twice, to catch a typing error; the fixture's reader gives the
    // same answer both times.
    EXPECT_EQ(set.passwordReads, 2);
    EXPECT_EQ(set.out, InFolder(Utf8FromPath(m_dir), kAdminPasswordFileName) + ": administrator password saved\n");
    const AdminPasswordSetting setting = ReadAdminPasswordSetting(P(kAdminPasswordFileName));
    EXPECT_TRUE(VerifyAdminPassword(setting, "new one"));
    EXPECT_FALSE(VerifyAdminPassword(setting, kPassword));

    // Without DIR: the current folder, as the tool's table paths.
    fs::create_directory(Path("sub"));
    const CurrentFolder inSub(Path("sub"));
    EXPECT_EQ(Run({"set-password"}, "other").status, kTableExitOk);
    EXPECT_TRUE(VerifyAdminPassword(ReadAdminPasswordSetting(P("sub/kio-admin.conf")), "other"));
}

// Failed attempts must leave the stored setting byte for byte as it was, so the old password goes
// on working.
TEST_F(TableToolFixture, SetPasswordRefusesAndKeepsTheSetting) {
    const std::string before = ReadFile(kAdminPasswordFileName);
    struct Case {
        const char* name;
        // The answers to successive prompts; once they are used up the reader reports that there
        // is no input.
        std::vector<std::string> lines;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"entries differ", {"abc", "abd"}, kTableExitPassword, "kio-table: the two entries differ; nothing written\n"},
        {"empty", {"", ""}, kTableExitPassword, "kio-table: the password must not be empty; nothing written\n"},
        {"no input", {}, kTableExitPassword, "kio-table: no password given; nothing written\n"},
    };
    for (const Case& c : cases) {
        // Counted anew for each case and captured by reference, since the reader has to move on
        // from one prompt to the next. The fixture's Run cannot do this, as it repeats a single
        // password.
        std::size_t next = 0;
        const SecretReader lines = [&](const char*, std::string& line) {
            if (next == c.lines.size())
                return false;
            line = c.lines[next++];
            return true;
        };
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunTableTool(std::vector<std::string>{"set-password", Utf8FromPath(m_dir)}, {out, err, lines, true}),
                  c.status)
            << c.name;
        EXPECT_EQ(err.str(), c.says) << c.name;
        EXPECT_TRUE(ReadFile(kAdminPasswordFileName) == before) << c.name;
    }

    EXPECT_EQ(Run({"set-password", P("nothing-here")}).status, kTableExitUsage);
    // A setting that cannot be written: here a folder stands in its place.
    fs::create_directories(Path("taken/kio-admin.conf"));
    // Run answers both prompts alike, so the entries agree and the tool gets as far as writing the
    // setting, where it fails.
    const ToolResult unwritable = Run({"set-password", P("taken")});
    EXPECT_EQ(unwritable.status, kTableExitOutput);
    EXPECT_TRUE(unwritable.err.starts_with("kio-table: cannot write " + P("taken/kio-admin.conf") + ": "))
        << unwritable.err;
}

// An older installation's table named in GBK (沙迪克钢0.25.dat), and a CSV saved in GBK by a
// spreadsheet: names and headers are printed as the Chinese they are, never as raw bytes.
TEST_F(TableToolFixture, GbkNamesAndHeadersShowDecoded) {
    // The literal is split because a hexadecimal escape takes in all hex digits that follow: \xD6
    // directly before 0.25 would be read as one longer escape.
    const std::string gbkName = GbkFileName("\xC9\xB3\xB5\xCF\xBF\xCB\xB8\xD6"
                                            "0.25.dat");
    WriteTable(gbkName, SpeedTable{});
    const ToolResult exported = Run({"export", P(gbkName)});
    ASSERT_EQ(exported.status, kTableExitOk) << exported.err;
    WriteFile("same.csv", exported.out);
    const ToolResult same = Run({"import", P("same.csv"), P(gbkName)});
    EXPECT_EQ(same.status, kTableExitOk) << same.err;
    EXPECT_EQ(same.out, P("沙迪克钢0.25.dat") + ": the CSV holds the same speeds; nothing written\n");

    // "trim,opening,thickness," is 23 characters long, so the unknown header starts at column 24.
    // The header is judged first, so the missing pass columns and records are not what gets
    // reported.
    WriteFile("notes.csv", "trim,opening,thickness,\xB1\xB8\xD7\xA2\r\n"); // 备注
    const ToolResult refused = Run({"import", P("notes.csv"), P(gbkName)});
    EXPECT_EQ(refused.status, kTableExitData);
    EXPECT_NE(refused.err.find("notes.csv:1:24: unknown column '备注'"), std::string::npos) << refused.err;
}

// As kio-estimate --version: one line, the program's name and version, and no file is read.
TEST_F(TableToolFixture, VersionNeedsNoCommand) {
    const ToolResult version = Run({"--version"});
    EXPECT_EQ(version.status, kTableExitOk);
    // regex_match has to cover the whole output, so a second line or a version without a dot
    // fails.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("kio-table [0-9]+(\\.[0-9]+)+\n"))) << version.out;
    EXPECT_EQ(version.err, "");
    EXPECT_NE(Run({"--help"}).out.find("--version"), std::string::npos);
}

TEST_F(TableToolFixture, UsageErrorsHelpAndUnwritableOutput) {
    // A.dat does not exist yet in these calls. They still return the usage status and not the data
    // status that a missing table gives further down, so arguments are judged before the table is
    // opened.
    EXPECT_EQ(Run({}).status, kTableExitUsage);
    EXPECT_EQ(Run({"export"}).status, kTableExitUsage);
    EXPECT_EQ(Run({"export", P("A.dat"), "--format", "xml"}).status, kTableExitUsage);
    EXPECT_EQ(Run({"export", P("A.dat"), "--dir", P("nothing-here")}).status, kTableExitUsage);
    EXPECT_EQ(Run({"check", P("A.dat"), "--limit", "-1"}).status, kTableExitUsage);
    for (const char* command : {"export", "import", "diff", "check", "calibrate", "set-password"}) {
        const ToolResult help = Run({command, "--help"});
        EXPECT_EQ(help.status, kTableExitOk);
        EXPECT_TRUE(help.out.find("Usage: kio-table " + std::string(command)) != std::string::npos) << help.out;
    }
    EXPECT_EQ(Run({"export", P("missing.dat")}).status, kTableExitData);

    WriteTable("A.dat", SpeedTable{});
    std::ostringstream out;
    std::ostringstream err;
    // A stream with badbit set drops all output, as a full disk or closed pipe might. The table
    // itself is good and export needs no password, so the empty reader is enough and the status
    // can only come from the failed output.
    out.setstate(std::ios::badbit);
    const int status = RunTableTool(std::vector<std::string>{"export", P("A.dat")}, TableToolIo{out, err, {}, false});
    EXPECT_EQ(status, kTableExitOutput);
}

} // namespace
} // namespace kio::testing
