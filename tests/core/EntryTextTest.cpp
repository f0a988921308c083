#include "EntryText.h"

#include <gtest/gtest.h>

namespace kio {
namespace {

using namespace std::string_literals;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string text;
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
    {"Gb18030FourBytes", "\x81\x30\x81\x30\xB8\xD6", "\u0080钢"},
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

} // namespace
} // namespace kio
