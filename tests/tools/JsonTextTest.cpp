#include "JsonText.h"

#include <gtest/gtest.h>

#include <limits>

namespace kio {
namespace {

using namespace std::string_literals;

struct StringCase {
    const char* name;
    std::string bytes;
    std::string json;
};

// The s suffix keeps the NUL byte: a plain literal would end the string after "a". A cut sequence
// loses only its own bytes to escapes, and the x after it stays. Byte 7F is not escaped.
const StringCase kStringCases[] = {
    {"Plain", "DK-A", R"("DK-A")"},
    {"Utf8PassesThrough", "\xe9\x92\xa2 \xf0\x9f\x98\x80", "\"\xe9\x92\xa2 \xf0\x9f\x98\x80\""},
    {"GbkBytesEscaped", "\xb8\xd6", R"("\u00b8\u00d6")"},
    {"QuoteAndBackslash", R"(a"b\c)", R"("a\"b\\c")"},
    {"ControlBytes", "\t\n\r\x01\x1f\x7f"s, "\"\\t\\n\\r\\u0001\\u001f\x7f\""},
    {"NulByte", "a\0b"s, R"("a\u0000b")"},
    {"OverlongFormEscaped", "\xc0\x80", R"("\u00c0\u0080")"},
    {"SurrogateEscaped", "\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},
    {"BeyondUnicodeEscaped", "\xf4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"},
    {"CutSequenceEscapedThenAsciiKept", "\xe9\x92x", R"("\u00e9\u0092x")"},
    {"LoneContinuationEscaped", "\x80", R"("\u0080")"},
};

class JsonStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(JsonStringTest, Escapes) {
    EXPECT_EQ(JsonString(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonStringTest, testing::ValuesIn(kStringCases),
                         [](const testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

TEST(JsonNumberTest, ShortestRoundTripAndNullForNonFinite) {
    EXPECT_EQ(JsonNumber(19), "19");
    EXPECT_EQ(JsonNumber(19.0 / 60.0), "0.31666666666666665");
    EXPECT_EQ(JsonNumber(0.1), "0.1");
    EXPECT_EQ(JsonNumber(-2.5e-300), "-2.5e-300");
    // JSON has no literal for infinity or NaN.
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
}

} // namespace
} // namespace kio
