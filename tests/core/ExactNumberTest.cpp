/*
 * Checks that writing a double as text and reading it back are exact inverses, and which other
 * texts the reader takes or refuses. The first test runs each row both ways: from bits to text,
 * then from text to the same bits. The other two feed the reader alone, once with looser spellings
 * of numbers and once with texts that must give no value but a particular error.
 */
#include "ExactNumber.h"

#include "support/CorePrinters.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kio {
namespace {

// Comparing as integers tells -0.0 from 0.0, which == holds equal, and lets a NaN match itself,
// which == never does.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST(ExactNumber, WritesTheShortestTextThatReadsBackBitForBit) {
    struct Case {
        std::uint64_t bits;
        const char* text;
    };
    // The plain text "nan" stands for one bit pattern only. A NaN with another sign or payload
    // carries its bits in the text, or reading could not restore them.
    const Case cases[] = {
        {Bits(0.1), "0.1"},
        {Bits(-0.0), "-0"},
        {Bits(0.0), "0"},
        {Bits(12.34), "12.34"},
        {Bits(1.0 / 3.0), "0.3333333333333333"},
        {1, "5e-324"},                                  // smallest subnormal
        {0x000fffffffffffff, "2.225073858507201e-308"}, // largest subnormal
        {Bits(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
        {Bits(-std::numeric_limits<double>::infinity()), "-inf"},
        {Bits(std::numeric_limits<double>::infinity()), "inf"},
        {Bits(std::numeric_limits<double>::quiet_NaN()), "nan"},
        {0xfff8000000000000, "nan(0xfff8000000000000)"}, // the NaN that 0/0 gives on x86
        {0x7ff0000000000001, "nan(0x7ff0000000000001)"}, // signalling, with a payload
    };
    for (const auto& c : cases) {
        const double value = std::bit_cast<double>(c.bits);
        EXPECT_EQ(FormatExactNumber(value), c.text);
        const ExactNumberRead read = ReadExactNumber(c.text);
        // Stops here when nothing was read, since the next line dereferences the value.
        ASSERT_TRUE(read.value) << c.text;
        EXPECT_EQ(Bits(*read.value), c.bits) << c.text;
    }
}

TEST(ExactNumber, ReadsWhatSpreadsheetsWrite) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {" 1.5 ", 1.5},
        {"+2", 2.0},
        {"1E3", 1000.0},
        {"2.5e-1", 0.25},
        {".5", 0.5},
        {"7.", 7.0},
        {"\t-3\t", -3.0},
        {"INF", std::numeric_limits<double>::infinity()},
        {"-Infinity", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        const ExactNumberRead read = ReadExactNumber(c.text);
        ASSERT_TRUE(read.value) << c.text;
        EXPECT_EQ(*read.value, c.value) << c.text;
    }
    // Kept out of the table because a NaN is unequal even to itself, so EXPECT_EQ would fail.
    EXPECT_TRUE(std::isnan(*ReadExactNumber("NaN").value));
}

TEST(ExactNumber, RefusesTextsThatAreNotOneNumber) {
    struct Case {
        const char* text;
        NumberTextError error;
    };
    // Too large and too small are the same error: 1e-400 is refused, not read as zero.
    const Case cases[] = {
        {"", NumberTextError::NotANumber},
        {"  ", NumberTextError::NotANumber},
        {"1,5", NumberTextError::NotANumber},
        {"1.5.2", NumberTextError::NotANumber},
        {"12abc", NumberTextError::NotANumber},
        {"0x10", NumberTextError::NotANumber},
        {"1e", NumberTextError::NotANumber},
        {"--1", NumberTextError::NotANumber},
        {"nan(0x12)", NumberTextError::NotANumber},
        {"nan(0x0000000000000001)", NumberTextError::NotANumber}, // those bits are no NaN
        {"1e400", NumberTextError::OutOfRange},
        {"-1e400", NumberTextError::OutOfRange},
        {"1e-400", NumberTextError::OutOfRange},
    };
    for (const auto& c : cases) {
        const ExactNumberRead read = ReadExactNumber(c.text);
        EXPECT_FALSE(read.value) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
    }
}

} // namespace
} // namespace kio
