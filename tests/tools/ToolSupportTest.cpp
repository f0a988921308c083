/*
 * Checks how a number typed as an argument is accepted or refused, and how numbers and encoded
 * text are written as JSON. The argument cases sit in one table that a parameterised test runs row
 * by row. The JSON tests compare the exact dumped text, so a change in digits, escaping or key
 * order fails here.
 */
#include "CliSupport.h"
#include "JsonOutput.h"

#include <gtest/gtest.h>

#include <limits>

namespace kio {
namespace {

using namespace std::string_literals;

struct NumberCase {
    const char* name;
    std::string text;
    // nullopt means the text is accepted; otherwise this is the whole message expected, quoted
    // input included.
    std::optional<std::string> problem;
};

// The lengths sit on both sides of the limit of 31, and blanks count towards it: 2 blanks and 29
// digits make 31 and pass, 1 digit and 31 blanks make 32 and fail.
const NumberCase kNumberCases[] = {
    {"ThirtyOneDigits", std::string(31, '9'), std::nullopt},
    {"ThirtyOneWithBlanks", "  " + std::string(29, '1'), std::nullopt},
    // The window would read only the first 31 characters: 10^30 and 0 here.
    {"ThirtyFourDigits", "1" + std::string(33, '0'), "'1" + std::string(33, '0') + "' is longer than 31 characters"},
    {"LongFraction", "0." + std::string(29, '0') + "12345",
     "'0." + std::string(29, '0') + "12345' is longer than 31 characters"},
    {"TrailingBlanksCount", "5" + std::string(31, ' '), "'5" + std::string(31, ' ') + "' is longer than 31 characters"},
    // Characters, not bytes: 31 of them, some of two bytes, are not too long, only not a number.
    {"CountsCharacters", "\xC2\xB9" + std::string(30, '1'), "'\xC2\xB9" + std::string(30, '1') + "' is not a number"},
    {"NotANumber", "12mm", "'12mm' is not a number"},
};

class NumberArgumentTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberArgumentTest, Checks) {
    EXPECT_EQ(NumberArgumentProblem(GetParam().text), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberArgumentTest, testing::ValuesIn(kNumberCases),
                         [](const testing::TestParamInfo<NumberCase>& test) { return std::string(test.param.name); });

TEST(JsonNumberTest, ShortestRoundTripAndNullForNonFinite) {
    EXPECT_EQ(JsonNumber(19).dump(), "19");
    EXPECT_EQ(JsonNumber(19.0 / 60.0).dump(), "0.31666666666666665");
    EXPECT_EQ(JsonNumber(0.1).dump(), "0.1");
    EXPECT_EQ(JsonNumber(-2.5e-300).dump(), "-2.5e-300");
    // The sign of a negative zero has to survive, which a comparison of the values would not show,
    // since -0.0 == 0.0.
    EXPECT_EQ(JsonNumber(-0.0).dump(), "-0.0");
    EXPECT_EQ(JsonNumber(1e300).dump(), "1e+300");
    // JSON has no notation for infinity or NaN, so these become null.
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()).dump(), "null");
    EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()).dump(), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()).dump(), "null");
}

// The bytes B8 D6 are one character in GB18030. The readable key gets it decoded to UTF-8, while
// the _hex key keeps the original bytes. The literal is split after \xD6 because a hex escape
// would otherwise swallow the digit 0 that follows.
TEST(JsonTextTest, TextBesideItsBytes) {
    Json object = Json::object();
    SetJsonText(object, "table",
                "DK-A\xB8\xD6"
                "0.18.dat",
                TextEncoding::Gb18030);
    // The s suffix keeps the final NUL byte as part of the string; a plain literal converted to
    // std::string would stop before it and lose the 00 in the hex.
    SetJsonText(object, "text", "a\"\\\x01\0"s, TextEncoding::Utf8);
    EXPECT_EQ(JsonLine(object), "{\"table\":\"DK-A钢0.18.dat\",\"table_hex\":\"444b2d41b8d6302e31382e646174\","
                                "\"text\":\"a\\\"\\\\\\u0001\\u0000\",\"text_hex\":\"61225c0100\"}\n");
}

} // namespace
} // namespace kio
