// Every reader's findings in both languages: the code and values a script reads, the English
// of the command-line tools and the Chinese of the window, from the same finding.

#include "FindingWords.h"

#include "BatchJobs.h"
#include "FindingText.h"
#include "Part.h"
#include "RatesFile.h"
#include "StartupFile.h"
#include "TableFormats.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace kio {
namespace {

// One finding and the forms it has to take: code, values and position for scripts, and a line of
// text in each language.
struct Case {
    const char* name;
    // A function, not a finished Finding, so that the reading happens when the case is checked and
    // not while the table is built.
    std::function<Finding()> read;
    FindingCode code;
    std::vector<std::string> values;
    // An empty position means that the finding concerns the whole input; the expected texts then
    // have no place in front.
    SourcePosition position;
    std::string english;
    std::string chinese;
};

// Reads once and checks each form of that same finding. The checks are EXPECTs, so a case that
// fails in one language still reports the other.
void ExpectBothLanguages(const Case& c) {
    const Finding finding = c.read();
    EXPECT_EQ(finding.code, c.code) << c.name << ": " << FindingName(finding.code);
    EXPECT_EQ(finding.values, c.values) << c.name;
    EXPECT_EQ(finding.position, c.position) << c.name << ": " << PositionText(finding.position);
    EXPECT_EQ(FindingLine(finding), c.english) << c.name;
    EXPECT_EQ(FindingWordsAt(finding), c.chinese) << c.name;
}

SourcePosition At(const std::string& file, std::size_t line, std::size_t column = 0) {
    SourcePosition position = LinePosition(line, column);
    position.file = file;
    return position;
}

// The part's error, or its first warning of the code.
Finding PartFinding(const std::string& file, const std::string& bytes, FindingCode warning = FindingCode::FileMissing) {
    // An error is returned whatever warning was asked for, as a failed read has no summary to
    // search. Cases that expect an error therefore leave the last argument out.
    const auto read = drawing::ReadPartBytes(file, bytes);
    if (const auto* error = std::get_if<drawing::PartError>(&read))
        return error->finding;
    for (const Finding& finding : std::get<drawing::PartSummary>(read).warnings)
        if (finding.code == warning)
            return finding;
    // Reached when the part was read but has no such warning; the default finding is then compared
    // with the case.
    return {};
}

std::string Entities(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

TEST(FindingWords, PartReadersSpeakBothLanguages) {
    // Each reader has an error, which stops the read and has a position, and a warning, which
    // comes with a part that was read. In "B10 B20 BXX" the third B is column 9, so the direction
    // is missed at column 10. "B1 B1 B1 GX" has 11 characters, so its end is column 12, and the
    // empty value there is worded as the line's end.
    const Case cases[] = {
        {"dxf error",
         [] { return PartFinding("d.dxf", Entities("0\nLINE\n10\n1e999\n")); },
         FindingCode::DxfNumber,
         {"10", "1e999"},
         At("d.dxf", 8),
         "d.dxf:8: expected a number for group code 10, found \"1e999\"",
         "第 8 行：组码 10 应为数字，实为“1e999”"},
        {"dxf warning",
         [] {
             // The two solids give one warning with a count of 2, not two warnings. The LINE after
             // them is an entity the reader supports.
             return PartFinding("d.dxf",
                                Entities("0\n3DSOLID\n8\n0\n0\n3DSOLID\n8\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n"
                                         "5\n21\n0\n"),
                                FindingCode::DxfSkippedUnsupported);
         },
         FindingCode::DxfSkippedUnsupported,
         {"2", "3DSOLID"},
         {},
         "2 3DSOLID (not supported) skipped",
         "跳过 2 个 3DSOLID（不支持）"},
        {"3b error",
         [] { return PartFinding("p.3b", "B10 B20 BXX GX L1"); },
         FindingCode::ThreeBDirection,
         {"XX GX L1"},
         At("p.3b", 1, 10),
         "p.3b:1:10: expected the count direction GX or GY, found \"XX GX L1\"",
         "第 1 行第 10 列：应为计数方向 GX 或 GY，实为“XX GX L1”"},
        // What was found keeps its bytes as a value, and both languages show it decoded.
        {"3b error in gbk",
         [] { return PartFinding("p.3b", "B10 B20 B\xB8\xD6 GX L1"); },
         FindingCode::ThreeBDirection,
         {"\xB8\xD6 GX L1"},
         At("p.3b", 1, 10),
         "p.3b:1:10: expected the count direction GX or GY, found \"钢 GX L1\"",
         "第 1 行第 10 列：应为计数方向 GX 或 GY，实为“钢 GX L1”"},
        {"3b warning",
         [] { return PartFinding("p.3b", "B1000 B0 B1000 GX L1\r\n", FindingCode::ThreeBNoEnd); },
         FindingCode::ThreeBNoEnd,
         {},
         {},
         "the program has no end mark DD (it may be cut short)",
         "程序没有结束标记 DD（可能不完整）"},
        {"iso error",
         [] { return PartFinding("p.nc", "G01 X1.\r\nG01 X"); },
         FindingCode::IsoNumber,
         {"X", "X"},
         At("p.nc", 2, 5),
         "p.nc:2:5: expected a number of 1 to 15 digits after X, found \"X\"",
         "第 2 行第 5 列：X 之后应为 1 到 15 位数字，实为“X”"},
        {"3b line end",
         [] { return PartFinding("p.3b", "B1 B1 B1 GX"); },
         FindingCode::ThreeBMoveKind,
         {""},
         At("p.3b", 1, 12),
         "p.3b:1:12: expected L1-L4, SR1-SR4 or NR1-NR4, found the line's end",
         "第 1 行第 12 列：应为 L1–L4、SR1–SR4 或 NR1–NR4，实为行尾"},
        {"iso warning",
         [] { return PartFinding("p.nc", "G01 X10. U0.5", FindingCode::IsoTaper); },
         FindingCode::IsoTaper,
         {},
         {},
         "taper moves (U/V) counted by their XY path",
         "锥度移动（U/V）按其 XY 路径计"},
        {"analysis",
         [] {
             // The first line ends at x = 10 and the second starts at x = 10.5, both at y = 0.
             // That leaves a gap of 0.5 reported at the first line's end, with each value written
             // to three decimals.
             return PartFinding("d.dxf",
                                Entities("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                                         "0\nLINE\n8\n0\n10\n10.5\n20\n0\n11\n20\n21\n0\n"),
                                FindingCode::GapNotClosed);
         },
         FindingCode::GapNotClosed,
         {"0.500", "10.000", "0.000"},
         {},
         "gap of 0.500 mm at (10.000, 0.000) not closed (larger than the tolerance)",
         "(10.000, 0.000) 处有 0.500 mm 的缺口未闭合（大于容差）"},
        {"part",
         [] { return PartFinding("p", "hello"); },
         FindingCode::PartUnknownFormat,
         {},
         At("p", 0),
         "p: expected a DXF drawing, a 3B program or an ISO (G-code) program",
         "既不是 DXF 图纸，也不是 3B 或 ISO（G 代码）程序"},
        {"file",
         [] { return std::get<drawing::PartError>(drawing::ReadPart("/nonexistent/p.dxf")).finding; },
         FindingCode::FileMissing,
         {"2"},
         At("/nonexistent/p.dxf", 0),
         "/nonexistent/p.dxf: cannot open: No such file or directory",
         "文件不存在"},
    };
    for (const Case& c : cases)
        ExpectBothLanguages(c);
}

// The parsers used below are given text and not a path, so their findings lack a file name; it is
// filled in here. The finding is taken by value, so the copy outlives the temporary result it came
// from.
Finding InFile(Finding finding, const std::string& file) {
    finding.position.file = file;
    return finding;
}

// The field comes before the column because most readers below name a field without a column; the
// table reader gives both.
SourcePosition AtField(const std::string& file, std::size_t line, const std::string& field, std::size_t column = 0) {
    SourcePosition position = At(file, line, column);
    position.field = field;
    return position;
}

TEST(FindingWords, SettingsReadersSpeakBothLanguages) {
    const Case cases[] = {
        {"rates",
         [] { return InFile(ParseRatesText("# rates\r\nhours_per_day = 0\r\n").errors.at(0).finding, "r.ini"); },
         FindingCode::NumberNotAbove,
         {"0", "0", "24"},
         AtField("r.ini", 2, "hours_per_day"),
         "r.ini:2: hours_per_day: '0' is out of range: it must be more than 0 and at most 24",
         "第 2 行（hours_per_day）：“0”超出范围：须大于 0，且不大于 24"},
        {"rates line",
         [] { return InFile(ParseRatesText("margin 5").errors.at(0).finding, "r.ini"); },
         FindingCode::LineNotKeyValue,
         {},
         At("r.ini", 1),
         "r.ini:1: expected 'key = value' or a '#' comment",
         "第 1 行：应为“键 = 值”或以 # 开头的注释"},
        {"jobs",
         [] {
             // The line number is passed in, as the parser sees a single line. The last of the ten
             // fields is the quantity, and at(0) throws if no problem was found, so the test fails
             // instead of reading past the end.
             return InFile(std::get<BatchLineError>(ParseBatchLine("A,B,C,D,0,E,1,0,0,1.5", 3)).problems.at(0),
                           "jobs.csv");
         },
         FindingCode::QuantityNotWhole,
         {"1.5"},
         AtField("jobs.csv", 3, "quantity"),
         "jobs.csv:3: quantity: '1.5' is not a whole number of at least 1",
         "第 3 行（quantity）：“1.5”不是不小于 1 的整数"},
        {"jobs line",
         [] { return InFile(std::get<BatchLineError>(ParseBatchLine("A,\"B,C", 4)).problems.at(0), "jobs.csv"); },
         FindingCode::QuoteNotClosed,
         {"3"},
         At("jobs.csv", 4),
         "jobs.csv:4: the quoted field at character 3 is not closed",
         "第 4 行：第 3 个字符处的引号没有闭合"},
        {"table csv",
         [] { return InFile(std::get<Finding>(ReadTableCsv("trim,opening\r\n0,\"1\r\n")), "t.csv"); },
         FindingCode::CsvQuoteNotClosed,
         {},
         At("t.csv", 2, 3),
         "t.csv:2:3: the quoted cell that starts here has no closing quote",
         "第 2 行第 3 列：从这里开始的带引号的单元格没有闭合引号"},
        {"table csv column",
         [] {
             // The header is complete, so the reader gets as far as the cells. In "0,0,x" the x is
             // the fifth character, which gives column 5, and 19 is the highest index allowed for
             // a thickness.
             return InFile(std::get<Finding>(ReadTableCsv("trim,opening,thickness,pass1,pass2,pass3,pass4,pass5,pass6,"
                                                          "pass7,pass8,pass9\n0,0,x,1,2,3,4,5,6,7,8,9\n")),
                           "t.csv");
         },
         FindingCode::CsvNotAnIndex,
         {"x", "19"},
         AtField("t.csv", 2, "thickness", 5),
         "t.csv:2:5: thickness: 'x' is not an index; expected 0 … 19",
         "第 2 行第 5 列（thickness）：“x”不是序号，应为 0 到 19"},
        {"start-up file",
         [] { return std::get<Finding>(LoadStartupFile("/nonexistent/kio.ini")); },
         FindingCode::FileMissing,
         {"2"},
         At("/nonexistent/kio.ini", 0),
         "/nonexistent/kio.ini: cannot open: No such file or directory",
         "文件不存在"},
    };
    for (const Case& c : cases)
        ExpectBothLanguages(c);
}

} // namespace
} // namespace kio
