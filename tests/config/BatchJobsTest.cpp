#include "BatchJobs.h"

#include <gtest/gtest.h>

namespace kio {

void PrintTo(const BatchLineError& error, std::ostream* os) {
    *os << error.line << ": " << BatchLineErrorText(error);
}

void PrintTo(const BatchJob& job, std::ostream* os) {
    *os << "line " << job.line << ":";
    for (const auto& selection : job.selections)
        *os << ' ' << (selection ? ::testing::PrintToString(*selection) : "(default)");
    *os << " opening " << job.opening << " length " << ::testing::PrintToString(job.length) << " part "
        << ::testing::PrintToString(job.partFile) << " corners " << ::testing::PrintToString(job.corners) << " holes "
        << ::testing::PrintToString(job.holes) << " quantity " << job.quantity;
}

namespace {

BatchJob Job(int line, std::array<std::optional<std::string>, kListKeyCount> selections, int opening,
             std::optional<double> length, std::string part, std::optional<double> corners, std::optional<double> holes,
             std::int64_t quantity) {
    return {line, std::move(selections), opening, length, std::move(part), corners, holes, quantity};
}

TEST(BatchJobs, ReadsJobsAsSpreadsheetsWriteThem) {
    const std::string text =
        "\xEF\xBB\xBFMachine,Wire,Material,Trim,Opening,Thickness,Length,Corners,Holes,Quantity\r\n"
        "DK7732,0.18,Cr12,2,close,40,100,4,1,10\r\n"
        "\r\n"
        "#1, #2 ,#0,#3,2,#5,  1.5e2 ,0,0,1\r\n"
        "\"DK,77\",\"0.\"\"18\",\xb8\xd6,1,open-U,20,\"parts/plate 1.dxf\",,,\r\n"
        ",,,,,,12.5\n"
        "A,B,C,D,0,E,part.3b,6,,25,,,\n"
        "A,B,C,D,,E,-3";
    const BatchRead read = ParseBatchText(text);
    EXPECT_TRUE(read.header);
    EXPECT_EQ(read.errors, std::vector<BatchLineError>{});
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
    EXPECT_EQ(ParseBatchLine("A,B,C,D,open U,E,1", 3),
              BatchLine(Job(3, {"A", "B", "C", "D", "E"}, 1, 1, "", std::nullopt, std::nullopt, 1)));
    EXPECT_EQ(ParseBatchLine("A,B,C,D,\"open all\",E,1", 3),
              BatchLine(Job(3, {"A", "B", "C", "D", "E"}, 2, 1, "", std::nullopt, std::nullopt, 1)));
}

TEST(BatchJobs, BadLineGivesItsProblems) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"A,B,C,D,close,E", "the line has 6 columns, a job needs at least 7 (machine to length)"},
        {"A,B,C,D,close,E,1,0,0,1,x", "the line has 11 columns, a job has at most 10"},
        {"A,\"B,C,D,close,E,1", "the quoted field at character 3 is not closed"},
        {"A,\"B\"x,C,D,close,E,1", "text after the closing quote at character 6"},
        {"A,B,C,D,Open-U,E,1", "opening: 'Open-U' is none of close, open U, open-U, open all, open-all, 0, 1, 2"},
        {"A,B,C,D,3,E,1", "opening: '3' is none of close, open U, open-U, open all, open-all, 0, 1, 2"},
        {"A,B,C,D,0,E,", "length: a length or a part file is needed"},
        {"A,B,C,D,0,E,1.2.3", "length: '1.2.3' is not a number"},
        {"A,B,C,D,0,E,10000000000000000000000000000000000",
         "length: '10000000000000000000000000000000000' is longer than 31 characters"},
        {"A,B,C,D,0,E,1,four,-", "corners: 'four' is not a number; holes: '-' is not a number"},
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
    const BatchRead read = ParseBatchText("A,B,C,D,0,E,1\n"
                                          "\n"
                                          "A,B,C,D,9,E,2\n"
                                          "A,B,C,D,0,E,3\n"
                                          "A,B\n"
                                          "machine,wire,material,trim,opening,thickness,length\n"
                                          "A,B,C,D,0,E,4");
    EXPECT_FALSE(read.header);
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

TEST(BatchJobs, HeaderLine) {
    EXPECT_TRUE(IsBatchHeader("machine,wire,material,trim,opening,thickness,length"));
    EXPECT_TRUE(IsBatchHeader(" MACHINE , wire,material,trim,opening,thickness,Part,corners,holes,quantity,,"));
    EXPECT_TRUE(IsBatchHeader("\"machine\",wire,material,trim,opening,thickness,length,corners"));
    EXPECT_FALSE(IsBatchHeader("wire,machine,material,trim,opening,thickness,length"));
    EXPECT_FALSE(IsBatchHeader("machine,wire,material,trim,opening,thickness"));
    EXPECT_FALSE(IsBatchHeader("machine,wire,material,trim,opening,thickness,length,holes"));
}

} // namespace
} // namespace kio
