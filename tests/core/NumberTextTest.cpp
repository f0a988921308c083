/*
 * Tests how numbers are written for list cells and for the screen, and how screen texts are read
 * back. Tables fix the known cases. Beyond them, a slow reference takes the exact decimal
 * expansion of a double and rounds it digit by digit, and ExpectMatchesReference compares the
 * formatters with it for chosen, random and tie-heavy values. Reading is checked against
 * std::from_chars, and at the end by writing, reading and writing again. The random generators
 * have fixed seeds, so a failure comes back on the next run.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kio {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct FormatCase {
    double value;
    const char* text;
};

TEST(NumberText, ListCellHasOneDecimalRoundedAwayFromZeroOnTies) {
    // Only true binary ties go up for being ties. 2.25 is held exactly and gives 2.3, but 0.15 is
    // held slightly below 0.15 and gives 0.1, while 0.05 is held slightly above and gives 0.1. The
    // sign follows value < 0, so -0.0 loses it and -0.04 keeps it as "-0.0".
    const FormatCase cases[] = {
        {2.25, "2.3"},
        {0.75, "0.8"},
        {-1.25, "-1.3"},
        {0.15, "0.1"},
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {100.0, "100.0"},
        {0.05, "0.1"},
        {0.25, "0.3"},
        {0.35, "0.3"},
        {9.95, "9.9"},
        {9.75, "9.8"},
        {99.95, "100.0"},
        {-0.04, "-0.0"},
        {0.04, "0.0"},
        {1e21, "1000000000000000000000.0"},
        {4503599627370495.5, "4503599627370495.5"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::nan(""), "nan"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatListCell(c.value), c.text) << c.value;
}

TEST(NumberText, ScreenNumberFollowsPrintfG15WithThreeDigitExponents) {
    // The style is chosen after rounding to fifteen digits: a decimal exponent from -4 to 14 is
    // written plainly, others with an exponent. So 999999999999999.5, which rounds up to 10^15, is
    // written as 1e+015.
    const FormatCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {-4.0, "-4"},
        {1.0 / 3, "0.333333333333333"},
        {100.0 / 3, "33.3333333333333"},
        {19.0 / 60, "0.316666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346e+015"},
        {1e15, "1e+015"},
        {1000000000000005.0, "1.00000000000001e+015"}, // an exact tie goes up
        {999999999999999.5, "1e+015"},                 // a tie whose carry moves the exponent
        {0.00001, "1e-005"},
        {0.000025, "2.5e-005"},
        {0.5e-4, "5e-005"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {9.99999999999999912e-05, "0.0001"}, // rounds up into the fixed style
        {9.9999999999999995, "10"},
        {32769.0 / 32768, "1.00003051757813"}, // tie: to-even would give ...812
        {1e100, "1e+100"},
        {-1e-300, "-1e-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::nan(""), "nan"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatScreenNumber(c.value), c.text) << c.value;
}

// The slow way: the exact decimal expansion of the value, rounded by hand (five and up goes away from zero).
std::string ExactText(double magnitude, std::chars_format format, int precision) {
    // Large enough for the longest text asked for: 309 digits, the point and 1100 decimals make
    // 1410 characters. That is why the result's error code is not looked at.
    std::vector<char> buffer(1500);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, format, precision);
    return {buffer.data(), result.ptr};
}

// Adds one to the last digit and carries leftwards over the point. Returns true when every digit
// was a nine: the text is then all zeros and the caller must put the leading 1 in front. "9.8"
// becomes "9.9" and returns false; "9.9" becomes "0.0" and returns true.
bool RoundUpByHand(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

std::string ReferenceFixed(double magnitude, int decimals) {
    const std::string exact = ExactText(magnitude, std::chars_format::fixed, 1100); // every double is exact
    std::string kept = exact.substr(0, exact.find('.') + 1 + static_cast<std::size_t>(decimals));
    // One digit after the cut is enough to decide, because nothing was rounded before and five
    // always goes up. 99.95 is held slightly above that, so "99.9" is kept, the next digit is 5,
    // the carry gives "00.0" and the inserted 1 makes "100.0".
    if (exact[kept.size()] >= '5' && RoundUpByHand(kept))
        kept.insert(0, 1, '1');
    return kept;
}

std::string ReferenceListCell(double value) {
    // The sign is taken from the value before rounding, so a small negative number that rounds to
    // zero still shows it.
    return (value < 0 ? "-" : "") + ReferenceFixed(std::fabs(value), 1);
}

struct Digits {
    std::string digits; // without trailing zeros
    // The power of ten of the first digit: 12.5 is held as 125 with exponent 1.
    int exponent;
    bool operator==(const Digits&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Digits& d) {
        return out << d.digits << " x 10^" << d.exponent;
    }
};

Digits ReferenceScreenDigits(double value) {
    // No double has more than 767 significant digits, so 801 of them are still exact.
    const std::string exact = ExactText(std::fabs(value), std::chars_format::scientific, 800);
    const auto e = exact.find('e');
    // Joins the digit before the point to those after it, so that all[15] is the sixteenth digit,
    // the one that decides the rounding.
    std::string all = exact.substr(0, 1) + exact.substr(2, e - 2);
    int exponent = std::stoi(exact.substr(e + 1));
    std::string kept = all.substr(0, 15);
    if (all[15] >= '5' && RoundUpByHand(kept)) {
        // After a full carry the digits are fifteen zeros. The leading 1 replaces one of them, so
        // the length stays fifteen and the exponent goes up: 999999999999999.5 turns from exponent
        // 14 into 1 x 10^15.
        kept = "1" + kept.substr(0, 14);
        ++exponent;
    }
    kept.erase(kept.find_last_not_of('0') + 1);
    return {kept, exponent};
}

// The significant digits and decimal exponent that a screen text shows.
Digits ShownDigits(std::string_view text) {
    // The sign is left out here; ExpectMatchesReference checks it separately. The text must show a
    // digit other than zero, since the search for the first one below has to succeed.
    if (text.front() == '-')
        text.remove_prefix(1);
    const auto e = text.find('e');
    std::string mantissa(text.substr(0, e));
    int exponent = e == std::string_view::npos ? 0 : std::stoi(std::string(text.substr(e + 1)));
    const auto point = mantissa.find('.');
    // Places the first written digit by the digits before the point. "0.00012345" starts at
    // exponent 0; its four leading zeros then take it down to -4, leaving the digits 12345.
    exponent += static_cast<int>(point == std::string::npos ? mantissa.size() : point) - 1;
    if (point != std::string::npos)
        mantissa.erase(point, 1);
    const auto first = mantissa.find_first_not_of('0');
    exponent -= static_cast<int>(first);
    mantissa = mantissa.substr(first);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    return {mantissa, exponent};
}

// The value must be finite and not zero, since the digit comparison needs a first digit that is
// not zero. A failed ASSERT leaves only this helper, so the calling test goes on with its next
// value.
void ExpectMatchesReference(double value) {
    ASSERT_EQ(FormatListCell(value), ReferenceListCell(value)) << std::hexfloat << value;
    for (const int decimals : {2, 3}) // money's, and an odd count
        ASSERT_EQ(FormatFixed(std::fabs(value), decimals), ReferenceFixed(std::fabs(value), decimals))
            << std::hexfloat << value;

    const std::string text = FormatScreenNumber(value);
    const Digits expected = ReferenceScreenDigits(value);
    ASSERT_EQ(ShownDigits(text), expected) << text;
    const auto e = text.find('e');
    // Uses the exponent after rounding, so a value that rounds up to a new power of ten must also
    // change style.
    ASSERT_EQ(e != std::string::npos, expected.exponent < -4 || expected.exponent >= 15) << text;
    if (e != std::string::npos) {
        ASSERT_GE(text.size() - e, 5u) << text; // e, sign, three digits
    }
    const std::string mantissa = text.substr(0, e);
    // ShownDigits strips trailing zeros, so the comparison above would not notice them. A mantissa
    // with a point must not end in a zero or in the point itself.
    if (mantissa.find('.') != std::string::npos) {
        ASSERT_TRUE(mantissa.back() != '0' && mantissa.back() != '.') << text;
    }
    ASSERT_EQ(text.front() == '-', value < 0) << text;
}

TEST(NumberText, RoundingAgreesWithTheExactExpansion) {
    for (const double value : {2.25,
                               0.75,
                               -1.25,
                               0.15,
                               0.125,
                               0.375,
                               1e15 + 5,
                               999999999999999.5,
                               0.5e-4,
                               1e23,
                               9.9999999999999995,
                               5e-324,
                               2.2250738585072014e-308,
                               1.7976931348623157e308,
                               4503599627370495.5,
                               0.3,
                               1.0 / 3,
                               2.0 / 3,
                               1e-5,
                               123.456})
        ExpectMatchesReference(value);

    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    for (int i = 0; i < 2000; ++i) {
        // Random bits rather than random numbers reach all magnitudes, subnormal ones included.
        // Infinities and NaNs also come up and are skipped, having no decimal expansion.
        const double value = std::bit_cast<double>(anyBits(random));
        if (std::isfinite(value))
            ExpectMatchesReference(value);
    }
    // Short binary fractions hold most exact ties: m * 2^-j with few significant decimal digits.
    for (int bits = 1; bits <= 53; ++bits) {
        // Draws a whole number of exactly this many bits: for 4 bits, from 8 to 15.
        std::uniform_int_distribution<std::uint64_t> mantissa(std::uint64_t{1} << (bits - 1),
                                                              (std::uint64_t{1} << bits) - 1);
        // Setting the lowest bit makes the number odd, so with a positive shift no power of two
        // cancels and the decimals number exactly the shift. 9 with shift 2 is 2.25, a tie for one
        // decimal. The minus sign puts the negative side to the test as well.
        for (int shift = -8; shift <= 60; ++shift)
            ExpectMatchesReference(-std::ldexp(static_cast<double>(mantissa(random) | 1), -shift));
    }
}

TEST(NumberText, ReadAcceptsTheScreenNumberForms) {
    // A zero must start with the digit 0 once blanks and tabs are skipped, so "0e5" is here and
    // "-0" and ".0" are among the refused texts. The forty-digit number is cut after 31 characters
    // and so reads as about 1.23e30, not 1.23e39.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 12.5 ", 12.5},
        {"\t12.5\t", 12.5},
        {"1e3", 1000},
        {"1d3", 1000},
        {"1E3", 1000},
        {"1D-3", 0.001},
        {"2.5e+2", 250},
        {"-4", -4},
        {"+4", 4},
        {"5.", 5},
        {"-.5", -0.5},
        {"0", 0},
        {"0.0", 0},
        {"000", 0},
        {"  0", 0},
        {"\t0", 0},
        {"0e5", 0},
        {"00.5e-400", 0},   // too small to hold: zero, allowed because it is written with a leading 0
        {"\n5", 5},         // strtod skips any white space after the blanks
        {"1e-310", 1e-310}, // subnormal
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1234567890123456789012345678901234567890", 1234567890123456789012345678901.0},
    };
    for (const auto& c : cases) {
        const auto value = ReadScreenNumber(c.text);
        ASSERT_TRUE(value) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
    }
    // Only the first 31 characters count.
    EXPECT_EQ(ReadScreenNumber("1" + std::string(30, ' ') + "x"), 1.0);
    // Above, the x is the 32nd character and goes unseen, leaving a 1 with blanks after it. Here
    // it is the 31st and spoils the number.
    EXPECT_FALSE(ReadScreenNumber("1" + std::string(29, ' ') + "x"));
}

// Short texts take a quicker way than long ones; both must give the correctly rounded value.
TEST(NumberText, ReadGivesTheCorrectlyRoundedValue) {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> digitCount(1, 20);
    std::uniform_int_distribution<int> digit(1, 9); // no leading zero: never the zero rule
    std::uniform_int_distribution<int> power(-40, 40);
    // The longest text has 26 characters: a sign, twenty digits, a point and an exponent such as
    // e-40. The cut after 31 characters therefore never plays a part.
    for (int i = 0; i < 20000; ++i) {
        std::string text = i % 3 ? "" : "-";
        const int count = digitCount(random);
        // The point may come before the first digit, as in ".57". When it equals the digit count,
        // no point is written.
        const int point = std::uniform_int_distribution<int>(0, count)(random);
        for (int d = 0; d < count; ++d) {
            text += d == point ? "." : "";
            text += static_cast<char>('0' + digit(random));
        }
        if (i % 2)
            text += "e" + std::to_string(power(random));
        double expected = 0;
        // from_chars rounds correctly, which makes it the reference. Exponents stay within 40
        // either way, so the value neither overflows nor vanishes.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(ReadScreenNumber(text), expected) << text;
    }
}

TEST(NumberText, ReadRefusesEverythingElse) {
    // "\n0" is refused although "\n5" is read, because the zero rule looks past blanks and tabs
    // only. After the number a line feed is not accepted either.
    for (const char* text : {"",        "   ",     "-0",     "+0",  ".0",   "-0.0", " -0",
                             "12abc",   "1,5",     "0x10",   "inf", "nan",  "-inf", "1e400",
                             "-1e400",  "1.8e308", "1e-400", "1e",  "1e+",  "1d",   ".",
                             "-",       "--1",     "1.2.3",  "1 2", "12\n", "\n0",  "1e99999999999999999999",
                             "\xA3\xB1"})
        EXPECT_FALSE(ReadScreenNumber(text)) << '"' << text << '"';
    // The length is given so that the NUL belongs to the text; it must not end the number quietly.
    EXPECT_FALSE(ReadScreenNumber(std::string_view("5\0", 2)));
}

TEST(NumberText, WrittenNumbersReadBackThroughFifteenDigits) {
    // What comes back is the number the fifteen digits spell, not the original 100 / 3.
    EXPECT_EQ(ReadScreenNumber(FormatScreenNumber(100.0 / 3)), 33.3333333333333);
    EXPECT_EQ(ReadScreenNumber(FormatScreenNumber(19.0 / 60)), 0.316666666666667);

    // The largest values are written just beyond the range and still read back, as the largest.
    constexpr double kLargest = std::numeric_limits<double>::max();
    // All three are written with the digits 1.79769313486232e+308, which lie above the largest
    // double. The value just below the largest therefore also reads back as the largest.
    for (const double value : {kLargest, -kLargest, std::nextafter(kLargest, 0.0)}) {
        const std::string text = FormatScreenNumber(value);
        EXPECT_EQ(ReadScreenNumber(text), std::copysign(kLargest, value)) << text;
    }
    // One unit more in the fifteenth digit is too far beyond the range.
    EXPECT_FALSE(ReadScreenNumber("1.79769313486233e+308"));
    // Up to the largest text means as a long double of 64 significant bits tells it, on every
    // system: 1.797693134862320000079017...e308 rounds to that text's long double, ...18e308 does not.
    for (const char* text :
         {"1.797693134862320000079017e308", "0.1797693134862320000079e309", "-179769313486232000007901.7e285"})
        EXPECT_EQ(ReadScreenNumber(text), std::copysign(kLargest, text[0] == '-' ? -1.0 : 1.0)) << text;
    // Both texts are the same number, so refusal depends on the value and not on where the point
    // stands.
    for (const char* text : {"1.797693134862320000079018e308", "17976931348623200000790180e283"})
        EXPECT_FALSE(ReadScreenNumber(text)) << text;

    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> fraction(1.0, 10.0);
    std::uniform_int_distribution<int> power(-300, 300);
    for (int i = 0; i < 3000; ++i) {
        // ldexp scales by powers of two, so the magnitudes run from about 5e-91 to 2e91, well
        // inside the range of a double.
        const double value = std::ldexp(fraction(random), power(random)) * (i % 2 ? -1 : 1);
        const std::string text = FormatScreenNumber(value);
        const auto read = ReadScreenNumber(text);
        ASSERT_TRUE(read) << text;
        ASSERT_EQ(FormatScreenNumber(*read), text);
        // Half a unit in the fifteenth digit weighs most when the first digit is 1: 0.5e-14 of 1.0
        // is the 5e-15 allowed here.
        ASSERT_LE(std::fabs(*read - value), std::fabs(value) * 5e-15) << text;
    }
}

} // namespace
} // namespace kio
