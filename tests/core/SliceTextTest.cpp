/*
 * Checks that one slice of a speed table, the rows of one trim and opening, survives the trip
 * through tab-separated text. FormatSliceText writes a header and the rows, ParseSliceText gives
 * back either a SliceBlock or a SliceTextProblem, and ChangedSliceRows compares a block with the
 * table. Two of the tests share a table of doubles that are hard to print or to compare.
 */
#include "SliceText.h"

#include "support/CorePrinters.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kio {
namespace {

// The sums of tenths and thirds mostly need all their digits in text, so a formatter that rounds
// would not read back to the same bits.
SpeedTable TrickyTable() {
    SpeedTable table;
    for (int row = 0; row < kThicknessCount; ++row) {
        PassSpeeds speeds{};
        for (int pass = 0; pass < kPassCount; ++pass)
            speeds[pass] = (row + 1) * 0.1 + pass / 3.0;
        table.SetRecord(2, 1, row, speeds);
    }
    // Replaces what the loop stored in row 7 with values at the edges of the double range and with
    // -0 and NaN, for which == misleads.
    table.SetRecord(2, 1, 7,
                    {-0.0, 5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 0, 1, 2, 3});
    return table;
}

std::vector<std::string> Entries(int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(std::to_string((i + 1) * 10));
    return entries;
}

TEST(SliceText, CopiedSliceParsesBackToTheSameBits) {
    const SpeedTable table = TrickyTable();
    const auto text = FormatSliceText(table, 2, 1, Entries(19));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, text->find('\n')),
              "thickness\tpass1\tpass2\tpass3\tpass4\tpass5\tpass6\tpass7\tpass8\tpass9");
    // Row 7 is labelled 80 because Entries counts 10, 20, 30 and so on from row 0.
    EXPECT_NE(text->find("\n80\t-0\t5e-324\t1.7976931348623157e+308\tinf\tnan\t0\t1\t2\t3\n"), std::string::npos);

    const auto parsed = ParseSliceText(*text);
    ASSERT_TRUE(std::holds_alternative<SliceBlock>(parsed));
    const auto& block = std::get<SliceBlock>(parsed);
    EXPECT_EQ(block.thicknessEntries[0], "10");
    EXPECT_EQ(block.thicknessEntries[19], ""); // the list has only 19 entries
    for (int row = 0; row < kThicknessCount; ++row)
        for (int pass = 0; pass < kPassCount; ++pass) {
            const PassSpeeds speeds = *table.Record(2, 1, row);
            // With == the NaN would differ from itself and a lost sign of -0 would go unnoticed.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(block.speeds[row][pass]),
                      std::bit_cast<std::uint64_t>(speeds[pass]));
        }
}

// The ninth pass carries the row number, so the last row ends in 19. The lone line break after it
// must not count as a 21st row.
TEST(SliceText, AcceptsTheBlockWithoutHeaderAndWithCrLf) {
    std::string text;
    for (int row = 0; row < kThicknessCount; ++row)
        text += "h\t1\t2\t3\t4\t5\t6\t7\t8\t" + std::to_string(row) + "\r\n";
    const auto parsed = ParseSliceText(text + "\r\n");
    ASSERT_TRUE(std::holds_alternative<SliceBlock>(parsed));
    EXPECT_EQ(std::get<SliceBlock>(parsed).speeds[19][8], 19.0);
}

TEST(SliceText, SaysWhereABlockOfTheWrongShapeOrContentIsRefused) {
    const std::string good = *FormatSliceText(SpeedTable{}, 0, 0, Entries(20));
    struct Case {
        std::string text;
        SliceTextError error;
        int line;
        int cell;
    };
    const std::string row = "\t1\t2\t3\t4\t5\t6\t7\t8\t9\n";
    std::string replaced = good;
    replaced.replace(replaced.find("\n30\t0\t0"), 7, "\n30\t0\tx");
    // In the first case size() - 2 steps over the closing line break, so rfind meets the break
    // before the last row and 20 lines remain. In the last, offset 4 is the 0 after "\n10\t";
    // 1e999 in its place is beyond the largest double, about 1.8e308.
    const Case cases[] = {
        {good.substr(0, good.rfind('\n', good.size() - 2) + 1), SliceTextError::RowCount, 20, 0},
        {good + "x" + row, SliceTextError::RowCount, 22, 0},
        {"a\tb\n" + good.substr(good.find('\n') + 1), SliceTextError::ColumnCount, 1, 2},
        {replaced, SliceTextError::NotANumber, 4, 3},
        {good.substr(0, good.find("\n10\t0") + 4) + "1e999" + good.substr(good.find("\n10\t0") + 5),
         SliceTextError::OutOfRange, 2, 2},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseSliceText(c.text);
        ASSERT_TRUE(std::holds_alternative<SliceTextProblem>(parsed)) << c.text;
        const auto& problem = std::get<SliceTextProblem>(parsed);
        EXPECT_EQ(problem.error, c.error) << c.text;
        EXPECT_EQ(problem.line, c.line) << c.text;
        EXPECT_EQ(problem.cell, c.cell) << c.text;
    }
}

TEST(SliceText, ChangedRowsCompareBits) {
    const SpeedTable table = TrickyTable();
    auto block = std::get<SliceBlock>(ParseSliceText(*FormatSliceText(table, 2, 1, Entries(20))));
    EXPECT_TRUE(ChangedSliceRows(table, 2, 1, block).empty()); // the NaN of row 8 equals itself

    block.speeds[7][0] = 0.0; // was -0
    // The smallest possible change, one step to the neighbouring double, must still be reported.
    block.speeds[3][4] = std::nextafter(block.speeds[3][4], 100.0);
    block.speeds[3][8] = std::numeric_limits<double>::quiet_NaN();
    const auto changes = ChangedSliceRows(table, 2, 1, block);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].thickness, 3);
    EXPECT_EQ(changes[0].passes, (std::vector<int>{4, 8}));
    EXPECT_EQ(changes[1].thickness, 7);
    EXPECT_EQ(changes[1].passes, std::vector<int>{0});

    // Trim 9 is one past the last, so there is no record to compare with and no row is reported.
    EXPECT_TRUE(ChangedSliceRows(table, 9, 1, block).empty());
}

} // namespace
} // namespace kio
