/*
 * Tests the reading of batch text into jobs at three levels: a single line, the header line and a
 * whole text. ReadBatchHeader decides whether a line names the columns and in what order,
 * ParseBatchLine turns a line into a job or an error with its findings, and ParseBatchText returns
 * the layout, jobs and errors of a text, with line numbers to place them. Expected messages are
 * written out in full, so a new wording in the parser must be repeated here.
 */
#include "BatchJobs.h"
#include "FindingText.h"

#include <gtest/gtest.h>

namespace kio {

// Googletest finds this by argument-dependent lookup, so it must stand in the namespace of its
// type, outside the unnamed one below.
void PrintTo(const BatchLineError& error, std::ostream* os) {
    *os << error.line << ": " << BatchLineErrorText(error);
}

void PrintTo(const BatchJob& job, std::ostream* os) {
    *os << "line " << job.line << ":";
    for (const auto& selection : job.selections)
        *os << ' ' << (selection ? ::testing::PrintToString(*selection) : "(default)");
    *os << " opening " << job.opening << " length " << ::testing::PrintToString(job.length) << " part "
        << ::testing::PrintToString(job.partFile) << (job.lengthNamesPart ? " (in length)" : "") << " corners "
        << ::testing::PrintToString(job.corners) << " holes " << ::testing::PrintToString(job.holes) << " quantity "
        << job.quantity;
}

namespace {

BatchJob Job(int line, std::array<std::optional<std::string>, kListKeyCount> selections, int opening,
             std::optional<double> length, std::string part, std::optional<double> corners, std::optional<double> holes,
             std::int64_t quantity) {
    const bool inLength = !part.empty() && !length;
    return {line, std::move(selections), opening, length, std::move(part), inLength, corners, holes, quantity};
}

TEST(BatchJobs, ReadsJobsAsSpreadsheetsWriteThem) {
    const std::string text =
        "\xEF\xBB\xBFMachine,Wire,Material,Trim,Opening,Thickness,Length,Corners,Holes,Quantity\r\n"
        "DK7732,0.18,Cr12,2,close,40,100,4,1,10\r\n"
        "\r\n"
        "#1, #2 ,#0,#3,2,#5,  1.5e2 ,0,0,1\r\n"
        "\"DK,77\",\"0.\"\"18\",\xb8\xd6,1,open-U,20,\"parts/plate 1.dxf\",,,\r\n"
        ",,,,,,12.5,,,\n"
        "A,B,C,D,0,E,part.3b,6,,25\n"
        "A,B,C,D,,E,-3,,,";
    const BatchRead read = ParseBatchText(text);
    EXPECT_TRUE(read.layout.header);
    EXPECT_EQ(read.errors, std::vector<BatchLineError>{});
    // Empty cells give the default selection or opening, no corners or holes, and quantity 1.
    // Entries such as #2 stay text with the blanks round them cut off, and a length of -3 is
    // accepted at this stage.
    const std::vector<BatchJob> expected = {
        Job(2, {"DK7732", "0.18", "Cr12", "2", "40"}, 0, 100, "", 4, 1, 10),
        Job(4, {"#1", "#2", "#0", "#3", "#5"}, 2, 150, "", 0, 0, 1),
        Job(5, {"DK,77", "0.\"18", "\xb8\xd6", "1", "20"}, 1, std::nullopt, "parts/plate 1.dxf", std::nullopt,
            std::nullopt, 1),
        Job(6, {}, kDefaultOpening, 12.5, "", std::nullopt, std::nullopt, 1),
        Job(7, {"A", "B", "C", "D", "E"}, 0, std::nullopt, "part.3b", 6, std::nullopt, 25),
        Job(8, {"A", "B", "C", "D", "E"}, kDefaultOpening, -3, "", std::nullopt, std::nullopt, 1),
    };
    EXPECT_EQ(read.jobs, expected);
}

// The window and kio-table export write "open U" and "open all"; a batch line takes them.
TEST(BatchJobs, TakesTheOpeningAsTheWindowWritesIt) {
    EXPECT_EQ(ParseBatchLine("A,B,C,D,open U,E,1,,,", 3),
              BatchLine(Job(3, {"A", "B", "C", "D", "E"}, 1, 1, "", std::nullopt, std::nullopt, 1)));
    EXPECT_EQ(ParseBatchLine("A,B,C,D,\"open all\",E,1,,,", 3),
              BatchLine(Job(3, {"A", "B", "C", "D", "E"}, 2, 1, "", std::nullopt, std::nullopt, 1)));
}

TEST(BatchJobs, BadLineGivesItsProblems) {
    // Too many columns bring the hint about a decimal comma: 12,5 makes two fields, so ten become
    // eleven. Character positions count from 1, so the quote after "A," is at 3. Opening names are
    // compared with their case, so Open-U is refused. Problems in several fields are gathered into
    // one error, joined by semicolons. A quantity takes no sign, so +3 is refused.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"A,B,C,D,close,E,1", "the line has 7 columns where 10 are expected"},
        {"A,B,C,D,close,E,12,5,0,1,1", "the line has 11 columns where 10 are expected (a decimal comma splits a "
                                       "number in two: write 12.5, not 12,5)"},
        {"A,\"B,C,D,close,E,1,,,", "the quoted field at character 3 is not closed"},
        {"A,\"B\"x,C,D,close,E,1,,,", "text after the closing quote at character 6"},
        {"A,B,C,D,Open-U,E,1,,,", "opening: 'Open-U' is none of close, open U, open-U, open all, open-all, 0, 1, 2"},
        {"A,B,C,D,3,E,1,,,", "opening: '3' is none of close, open U, open-U, open all, open-all, 0, 1, 2"},
        {"A,B,C,D,0,E,,,,", "length: a length or a part file is needed"},
        {"A,B,C,D,0,E,1.2.3,,,", "length: '1.2.3' is not a number"},
        {"A,B,C,D,0,E,10000000000000000000000000000000000,,,",
         "length: '10000000000000000000000000000000000' is longer than 31 characters"},
        {"A,B,C,D,0,E,1,four,-,", "corners: 'four' is not a number; holes: '-' is not a number"},
        {"A,B,C,D,0,E,1,0,0,0", "quantity: '0' is not a whole number of at least 1"},
        {"A,B,C,D,0,E,1,0,0,-2", "quantity: '-2' is not a whole number of at least 1"},
        {"A,B,C,D,0,E,1,0,0,1.5", "quantity: '1.5' is not a whole number of at least 1"},
        {"A,B,C,D,0,E,1,0,0,+3", "quantity: '+3' is not a whole number of at least 1"},
        {"A,B,C,D,0,E,1,0,0,99999999999999999999",
         "quantity: '99999999999999999999' is not a whole number of at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const BatchLine parsed = ParseBatchLine(c.line, 7);
        ASSERT_TRUE(std::holds_alternative<BatchLineError>(parsed));
        const auto& error = std::get<BatchLineError>(parsed);
        EXPECT_EQ(error.line, 7);
        EXPECT_EQ(BatchLineErrorText(error), c.message);
        for (const Finding& problem : error.problems)
            EXPECT_EQ(problem.position.line, 7u);
    }
}

// A failed line is counted where it stands and does not stop the lines after it.
TEST(BatchJobs, BadLinesAreReportedByNumberAndTheRestRead) {
    const BatchRead read = ParseBatchText("A,B,C,D,0,E,1,,,\n"
                                          "\n"
                                          "A,B,C,D,9,E,2,,,\n"
                                          "A,B,C,D,0,E,3,,,\n"
                                          "A,B\n"
                                          "machine,wire,material,trim,opening,thickness,length,corners,holes,quantity\n"
                                          "A,B,C,D,0,E,4,,,");
    EXPECT_FALSE(read.layout.header);
    std::vector<int> lines;
    for (const BatchLineError& error : read.errors)
        lines.push_back(error.line);
    // Only the first line may name the columns; later, such a line is a job (with a bad opening).
    EXPECT_EQ(lines, (std::vector<int>{3, 5, 6}));
    lines.clear();
    for (const BatchJob& job : read.jobs)
        lines.push_back(job.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 4, 7}));
}

// A header names the columns in any order; a name that is no column stops the file, since no
// line under it could be read right.
TEST(BatchJobs, HeaderLine) {
    using enum BatchColumn;
    // A refused header, or a line that is none, gives an empty list, so the comparison fails
    // instead of std::get throwing.
    const auto layout = [](std::string_view line) {
        const BatchHeader header = ReadBatchHeader(line, 1);
        return std::holds_alternative<BatchLayout>(header) ? std::get<BatchLayout>(header).fields
                                                           : std::vector<BatchColumn>{};
    };
    // Names match without regard to case or surrounding blanks, and an empty name becomes Unnamed,
    // here twice for the two commas at the end.
    EXPECT_EQ(layout(" MACHINE , wire,material,trim,opening,thickness,Part,corners,holes,quantity,,"),
              (std::vector<BatchColumn>{Machine, Wire, Material, Trim, Opening, Thickness, Part, Corners, Holes,
                                        Quantity, Unnamed, Unnamed}));
    EXPECT_EQ(layout("\"length\",quantity,,machine,part"),
              (std::vector<BatchColumn>{Length, Quantity, Unnamed, Machine, Part}));
    // Monostate means the line is not taken as a header: here a plain job line, and one whose
    // quote is not closed.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ReadBatchHeader("M,0.2,S,t2,close,h5,100,,,", 1)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ReadBatchHeader("\"machine,length", 1)));

    // One misspelt name does not turn the line back into a job line. Length and length clash as
    // the same column, and either length or part must be there.
    const struct {
        const char* line;
        const char* message;
    } refused[] = {
        {"machine,length,quantty", "unknown column 'quantty'; expected machine, wire, material, trim, opening, "
                                   "thickness, length, part, corners, holes, quantity"},
        {"length,machine,Length", "column 'Length' is given twice (also column 1)"},
        {"machine,wire,quantity", "the header has no column 'length'; expected length or part"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.line);
        const BatchHeader header = ReadBatchHeader(c.line, 4);
        ASSERT_TRUE(std::holds_alternative<std::vector<Finding>>(header));
        const auto& problems = std::get<std::vector<Finding>>(header);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(FindingText(problems[0]), c.message);
        EXPECT_EQ(problems[0].position.line, 4u);
    }
    const BatchRead read = ParseBatchText("machine,lenght\nM,100\n");
    EXPECT_EQ(read.headerProblems.size(), 2u); // the unknown column, and so no length
    // A refused header keeps the lines under it from being read, so M,100 gives neither a job nor
    // an error.
    EXPECT_TRUE(read.jobs.empty() && read.errors.empty());
}

// Under a header a line has as many fields as the header: a field too many or too few, or
// something under an unnamed column, is refused; the part column gives the part file and a
// length beside it replaces the part's.
TEST(BatchJobs, LinesFollowTheirHeader) {
    const BatchRead read = ParseBatchText("part,length,quantity,,\n"
                                          "a.dxf,,2,,\n"
                                          "a.dxf,12.5,,,\n"
                                          ",b.nc,,,\n"
                                          "a.dxf,b.nc,,,\n"
                                          "a.dxf,12,5,,,\n"
                                          "a.dxf,12,,\n"
                                          "a.dxf,12,,x,\n");
    // Built directly, since the first job has no length and yet its part comes from the part
    // column: Job would set the flag to true.
    const std::vector<BatchJob> expected = {
        {2, {}, kDefaultOpening, std::nullopt, "a.dxf", false, std::nullopt, std::nullopt, 2},
        {3, {}, kDefaultOpening, 12.5, "a.dxf", false, std::nullopt, std::nullopt, 1},
        {4, {}, kDefaultOpening, std::nullopt, "b.nc", true, std::nullopt, std::nullopt, 1},
    };
    EXPECT_EQ(read.jobs, expected);
    std::vector<std::string> errors;
    for (const BatchLineError& error : read.errors)
        errors.push_back(std::to_string(error.line) + ": " + BatchLineErrorText(error));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "5: length: 'b.nc' is not a number",
                          "6: the line has 6 columns where 5 are expected (a decimal comma splits a number in two: "
                          "write 12.5, not 12,5)",
                          "7: the line has 4 columns where 5 are expected",
                          "8: the line has 4 columns where 3 are expected (a decimal comma splits a number in two: "
                          "write 12.5, not 12,5)",
                      }));
}

} // namespace
} // namespace kio
