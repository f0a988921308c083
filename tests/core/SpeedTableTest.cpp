/*
 * Checks the in-memory speed table against its byte image. Records are addressed by trim, opening
 * and thickness, each holding nine passes, and lie one after another as 4860 doubles that the
 * image stores in 38880 little-endian bytes. The tests write through SetRecord, FromImage or
 * ReplaceLeadingValues and read back through Value, Record or Image, so that both views must
 * agree. Most start from a table without zeros, where a stray or missing write shows.
 */
#include "SpeedTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace kio {
namespace {

// Comparing bits tells 0 from -0, which == does not.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// A table whose every value differs from the others and from zero.
SpeedTable Numbered() {
    // The bytes are laid out by shifting, lowest first, so the result is the same whatever the
    // byte order of the machine. Value i is 1000 + i.
    TableImage image{};
    SpeedTable table;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        const auto bits = Bits(1000.0 + static_cast<double>(i));
        for (int b = 0; b < 8; ++b)
            image[i * 8 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    table.FromImage(image);
    return table;
}

TEST(SpeedTable, StartsZeroFilled) {
    const SpeedTable table;
    for (std::size_t i = 0; i < kValueCount; ++i)
        ASSERT_EQ(Bits(table.Value(i)), 0u) << i;
}

TEST(SpeedTable, RecordsSitAtTheirStorageOffsets) {
    struct Case {
        int trim, opening, thickness;
        std::size_t element;
    };
    // One trim spans 540 values, one opening 180 and one thickness 9: {8, 2, 19} gives 4320 + 360
    // + 171 = 4851.
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 1, 0, 180}, {2, 1, 0, 1260}, {0, 0, 1, 9}, {1, 0, 0, 540}, {8, 2, 19, 4851},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(SpeedTable::RecordOffset(c.trim, c.opening, c.thickness), c.element);
        SpeedTable table;
        const PassSpeeds speeds{1, 2, 3, 4, 5, 6, 7, 8, -9.5};
        ASSERT_TRUE(table.SetRecord(c.trim, c.opening, c.thickness, speeds));
        for (std::size_t p = 0; p < kPassCount; ++p)
            EXPECT_EQ(table.Value(c.element + p), speeds[p]);
    }
}

// The record starts at 4851, so its pass 8 is value 4859, the last of 4860. The sign and exponent
// of 1.0 come at the very end because the highest byte is stored last.
TEST(SpeedTable, LastPassOfLastRecordIsTheLastEightBytesOfTheImage) {
    SpeedTable table;
    PassSpeeds speeds{};
    speeds[8] = 1.0; // 0x3FF0000000000000
    table.SetRecord(8, 2, 19, speeds);
    const TableImage image = table.Image();
    const std::vector<std::uint8_t> tail(image.end() - 8, image.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(table.Value(4859), 1.0);
}

TEST(SpeedTable, StoringARecordChangesOnlyThatRecord) {
    SpeedTable table = Numbered();
    const SpeedTable before = table;
    const PassSpeeds speeds{0.1, -2, 0, 1e300, 5e-324, 7, 8, 9, 10};
    ASSERT_TRUE(table.SetRecord(2, 1, 0, speeds));
    EXPECT_EQ(table.Record(2, 1, 0), speeds);
    const std::size_t first = SpeedTable::RecordOffset(2, 1, 0);
    for (std::size_t i = 0; i < kValueCount; ++i) {
        // The record (2, 1, 0) covers values 1260 to 1268; both neighbours, 1259 and 1269, are
        // among those that must stay.
        if (i < first || i >= first + kPassCount) {
            ASSERT_EQ(table.Value(i), before.Value(i)) << i;
        }
    }
}

TEST(SpeedTable, IndicesOutsideTheTableAddressNothing) {
    struct Case {
        int trim, opening, thickness;
    };
    // Each index has to be checked by itself. {0, 0, 20} would work out to value 180 and {0, 3, 0}
    // to 540, both inside the table but belonging to other records.
    const Case cases[] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {9, 0, 0}, {0, 3, 0}, {0, 0, 20}, {-1, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trim << ',' << c.opening << ',' << c.thickness);
        SpeedTable table = Numbered();
        const SpeedTable before = table;
        EXPECT_FALSE(SpeedTable::IsRecordIndex(c.trim, c.opening, c.thickness));
        EXPECT_FALSE(table.SetRecord(c.trim, c.opening, c.thickness, PassSpeeds{1, 1, 1, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(table, before);
        EXPECT_FALSE(table.Record(c.trim, c.opening, c.thickness));
        EXPECT_FALSE(table.SliceRowTexts(c.trim, c.opening, c.thickness));
    }
}

TEST(SpeedTable, ImageIsLittleEndianAndRoundTripsEveryBitPattern) {
    SpeedTable table;
    // A quiet NaN with extra bits set: a copy that turned it into the standard NaN would lose the
    // BEEF.
    const double nanWithPayload = std::bit_cast<double>(std::uint64_t{0x7FF800000000BEEF});
    const PassSpeeds speeds{-0.0,
                            nanWithPayload,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            -1.5,
                            0.1,
                            2.0,
                            0.0};
    table.SetRecord(0, 0, 0, speeds);
    const TableImage image = table.Image();
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 8, image.begin() + 16),
              (std::vector<std::uint8_t>{0xEF, 0xBE, 0, 0, 0, 0, 0xF8, 0x7F}));

    // Starts out filled with other numbers, so a value that FromImage skipped would show. The
    // images are compared because the NaN never equals itself.
    SpeedTable copy = Numbered();
    copy.FromImage(image);
    EXPECT_EQ(copy.Image(), image);
}

TEST(SpeedTable, ShortBytesReplaceOnlyTheWholeValuesTheyHold) {
    const TableImage source = SpeedTable().Image(); // all zero bytes
    // 0 and 7 bytes hold no whole value, 80 and 85 hold ten, and one byte less than the image
    // holds 4859. With 85, the five spare bytes must leave value 10 at 1010.
    for (const std::size_t size : {std::size_t{0}, std::size_t{7}, std::size_t{80}, std::size_t{85}, kImageSize - 1}) {
        SCOPED_TRACE(size);
        SpeedTable table = Numbered();
        const SpeedTable before = table;
        EXPECT_EQ(table.ReplaceLeadingValues(std::span(source.data(), size)), size / 8);
        for (std::size_t i = 0; i < kValueCount; ++i)
            ASSERT_EQ(table.Value(i), i < size / 8 ? 0.0 : before.Value(i)) << i;
    }
}

TEST(SpeedTable, BytesBeyondTheImageAreIgnored) {
    std::vector<std::uint8_t> bytes(kImageSize + 8, 0);
    SpeedTable table = Numbered();
    // The count stops at the size of the table, although the bytes would make one value more.
    EXPECT_EQ(table.ReplaceLeadingValues(bytes), kValueCount);
    EXPECT_EQ(table, SpeedTable());
}

TEST(SpeedTable, SliceRowTextsUseOneDecimal) {
    SpeedTable table;
    // Exact ties go away from zero: 2.25 gives 2.3 and -1.25 gives -1.3. The double nearest to
    // 0.15 lies just below it, so that one gives 0.1, and -0.0 loses its sign.
    table.SetRecord(2, 1, 7, PassSpeeds{2.25, 0.75, -1.25, 0.15, 0, 100, 3.14159, -0.0, 12345.75});
    const SliceRow expected{"2.3", "0.8", "-1.3", "0.1", "0.0", "100.0", "3.1", "0.0", "12345.8"};
    EXPECT_EQ(table.SliceRowTexts(2, 1, 7), expected);
}

} // namespace
} // namespace kio
