#include "EntryText.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kio {
namespace {

using namespace std::string_literals;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string text;
    bool fourByteGb18030 = false; // needs the system's GB18030 table, not only GBK's
};

const DecodeCase kDecodeCases[] = {
    {"Empty", "", ""},
    {"Ascii", "DK-A0.18.dat", "DK-A0.18.dat"},
    {"Utf8AsItIs", "\xE6\xB2\x99\xE8\xBF\xAA\xE5\x85\x8B", "沙迪克"},
    {"Utf8ByteOrderMarkKept",
     "\xEF\xBB\xBF"
     "0",
     "\xEF\xBB\xBF"
     "0"},
    {"GbkDecoded", "\xC9\xB3\xB5\xCF\xBF\xCB\xD2\xBB\xBA\xC5", "沙迪克一号"},
    {"GbkAmongAscii",
     "DK-A\xB8\xD6"
     "0.18.dat",
     "DK-A钢0.18.dat"},
    {"Gb18030FourBytes", "\x81\x30\x81\x30\xB8\xD6", "\u0080钢", true},
    {"Gb18030FourBytesBeyondTheBmp", "\x95\x32\x82\x36", "\U00020000", true},
    {"CutFourByteSequence", "\x81\x30\x81", "\uFFFD0\uFFFD"},
    {"NulByteKept", "a\0b"s, "a\0b"s},
    // Not UTF-8 (a surrogate's encoding), so all of it is read as GB18030.
    {"SurrogateIsNotUtf8", "\xED\xA0\x80", "頎\uFFFD"},
    {"CutSequenceAtTheEnd", "\xB8\xD6\xB8", "钢\uFFFD"},
    {"LoneHighByte",
     "\xFF"
     "a",
     "\uFFFDa"},
};

class EntryDisplayTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(EntryDisplayTextTest, Decodes) {
#ifdef _WIN32
    if (GetParam().fourByteGb18030 && !::IsValidCodePage(54936))
        GTEST_SKIP() << "this system has no GB18030 code page (54936), only GBK (Wine)";
#endif
    EXPECT_EQ(EntryDisplayText(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryDisplayTextTest, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& test) { return std::string(test.param.name); });

TEST(EntryDisplayTextTest, OutputIsAlwaysUtf8) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    EXPECT_TRUE(IsUtf8(EntryDisplayText(bytes)));
    EXPECT_TRUE(IsUtf8(EntryDisplayText(std::string(bytes.rbegin(), bytes.rend()))));
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string text; // the whole text decoded
};

// GBK 钢 is B8 D6 (not UTF-8); GBK 铜 is CD AD, which is also UTF-8 of U+036D.
const EncodingCase kEncodingCases[] = {
    {"Empty", "", TextEncoding::Utf8, ""},
    {"Ascii", "0 DK-A\r\n99", TextEncoding::Utf8, "0 DK-A\r\n99"},
    {"ChineseUtf8", "2 \xE9\x92\xA2 2 \xE9\x93\x9C", TextEncoding::Utf8, "2 钢 2 铜"},
    {"GbkSteelAndCopper", "2 \xB8\xD6\r\n2 \xCD\xAD\r\n", TextEncoding::Gb18030, "2 钢\r\n2 铜\r\n"},
    // Valid UTF-8 of two-byte sequences only: GBK here, the whole file at once.
    {"GbkCopperAlone", "2 \xCD\xAD", TextEncoding::Gb18030, "2 铜"},
    {"GbkPairsThatAreAllUtf8", "\xC9\xB3\xD0\xA1", TextEncoding::Gb18030, "沙小"},
    // One three-byte character makes two-byte ones UTF-8 too.
    {"Utf8WithTwoByteSign",
     "\xCF\x86"
     "0.18 \xE9\x92\xA2",
     TextEncoding::Utf8, "φ0.18 钢"},
    {"ByteOrderMarkSettlesIt",
     "\xEF\xBB\xBF"
     "2 \xCD\xAD",
     TextEncoding::Utf8,
     "\xEF\xBB\xBF"
     "2 \u036D"},
    {"ByteOrderMarkWithStrayByte",
     "\xEF\xBB\xBF"
     "a\xFF",
     TextEncoding::Utf8,
     "\xEF\xBB\xBF"
     "a\uFFFD"},
    {"CutUtf8AtTheEnd", "\xE9\x92", TextEncoding::Gb18030, "閽"},
    {"FourByteUtf8", "\xF0\x9F\x98\x80", TextEncoding::Utf8, "\U0001F600"},
};

class TextEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(TextEncodingTest, DecidesOnceForTheWholeText) {
    const EncodingCase& c = GetParam();
    EXPECT_EQ(DecideTextEncoding(c.bytes), c.encoding);
    EXPECT_EQ(DecodeText(c.bytes, c.encoding), c.text);
    // Fed in pieces of one byte, the decision is the same.
    TextEncodingCheck check;
    for (const char byte : c.bytes) {
        check.Add(std::string_view(&byte, 1));
    }
    EXPECT_EQ(check.Decision(), c.encoding);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextEncodingTest, testing::ValuesIn(kEncodingCases),
                         [](const testing::TestParamInfo<EncodingCase>& test) { return std::string(test.param.name); });

#ifdef _WIN32
// Names on Windows are Unicode and reach kio as UTF-8: two-byte characters are no GBK there.
TEST(TextEncodingTest, NameStandingAloneIsUtf8) {
    EXPECT_EQ(NameText("caf\xC3\xA9.dat"), "café.dat");
    EXPECT_EQ(NameText("DK-A\xE9\x93\x9C"
                       "0.18.dat"),
              "DK-A铜0.18.dat");
}
#else
TEST(TextEncodingTest, NameStandingAloneUsesTheRuleOnItself) {
    EXPECT_EQ(NameText("DK-A\xCD\xAD"
                       "0.18.dat"),
              "DK-A铜0.18.dat");
    EXPECT_EQ(NameText("DK-A\xE9\x93\x9C"
                       "0.18.dat"),
              "DK-A铜0.18.dat");
}
#endif

} // namespace
} // namespace kio
