/*
 * Checks how a start-up file, a run of tokens parted by white space in which a numeric key is
 * followed by its text, becomes lists and captions. A table of cases drives ParseStartupText, with
 * expected values built by Settings. The fixture writes bytes to a temporary kio.ini for
 * ReadStartupFile and LoadStartupFile. Entries are kept as the bytes of the file, and the encoding
 * is stored beside them, so a test that wants readable text goes through settings.Text.
 */
#include "StartupFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace kio {

// Stands in kio and not in the unnamed namespace, where the argument-dependent lookup of
// GoogleTest would not find it.
void PrintTo(const StartupSettings& settings, std::ostream* os) {
    for (int key = 0; key < kListKeyCount; ++key) {
        *os << "\n  list " << key << ":";
        for (const auto& entry : settings.lists[key]) {
            *os << " " << testing::PrintToString(entry);
        }
    }
    for (int i = 0; i < kCaptionKeyCount; ++i) {
        // A caption the file does not give is an empty optional and is left out, so it can be told
        // from a caption with an empty text.
        if (settings.captions[i]) {
            *os << "\n  caption " << kFirstCaptionKey + i << ": " << testing::PrintToString(*settings.captions[i]);
        }
    }
}

namespace {

using namespace std::string_literals;

using Lists = std::array<std::vector<std::string>, kListKeyCount>;
using Captions = std::vector<std::pair<int, std::string>>; // (key, text)

// Builds an expected value from lists in key order and captions by their key in the file. Every
// key must be a caption key: it is turned into an index by subtracting kFirstCaptionKey, and
// nothing checks the result. With captions starting at 5, key 6 fills slot 1. The encoding keeps
// its default.
StartupSettings Settings(Lists lists, const Captions& captions = {}) {
    StartupSettings settings;
    settings.lists = std::move(lists);
    for (const auto& [key, text] : captions) {
        settings.captions[key - kFirstCaptionKey] = text;
    }
    return settings;
}

const std::string kLong59(59, 'x');
// The first 59 characters differ from the other 11, so a cut at the wrong place shows as a 'z' too
// many or a 'y' too few.
const std::string kLong70 = std::string(59, 'y') + std::string(11, 'z');

std::string Repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}
const std::string kUtf8Steel = "\xe9\x92\xa2"; // 钢 in UTF-8
const std::string kGbkSteel = "\xb8\xd6";      // 钢 in GBK
const std::string kEmoji = "\xf0\x9f\x98\x80";

// The cut keeps only whole characters: of UTF-8 when the whole token is valid UTF-8, of GBK otherwise.
struct CutCase {
    std::string token;
    std::string kept;
};
// A token keeps at most 59 bytes. Twenty characters of 3 bytes make 60, so the cut falls inside
// the last one and 19 characters, 57 bytes, remain.
const CutCase kUtf8ThreeByte{Repeat(kUtf8Steel, 20), Repeat(kUtf8Steel, 19)};
// One byte and 15 characters of 4 make 61; the next whole character would end at byte 61, so 1 +
// 14 * 4 = 57 bytes stay.
const CutCase kUtf8FourByte{"a" + Repeat(kEmoji, 15), "a" + Repeat(kEmoji, 14)};
const CutCase kGbkPairSplit{Repeat(kGbkSteel, 30), Repeat(kGbkSteel, 29)};
// The leading 'a' shifts the pairs by one byte, so the 29th ends exactly at 1 + 58 = 59 and
// nothing more than the excess is lost.
const CutCase kGbkPairsEndAt59{"a" + Repeat(kGbkSteel, 30), "a" + Repeat(kGbkSteel, 29)};
// The second byte of this pair is 0x40, an '@' in ASCII. A cut that took every byte below 0x80 for
// a character of its own would misjudge where the pairs begin.
const CutCase kGbkAsciiTrail{Repeat("\x81\x40", 30), Repeat("\x81\x40", 29)};
// Valid UTF-8 up to the cut but not as a whole: read as GBK pairs, which end at byte 58.
const CutCase kInvalidUtf8Tail{Repeat(kUtf8Steel, 20) + "\xff", Repeat(kUtf8Steel, 20).substr(0, 58)};

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct ParseCase {
    const char* name;
    std::string text;
    StartupSettings expected;
};

const StartupSettings kSmall = Settings({{{"A1", "B2"}, {"0.18"}, {}, {}, {}}}, {{6, "\xcb\xbf\xbe\xb6"}});

// Keys 0 to 4 add to a list, 5 to 15 set a caption, negative ones and 16 to 30 are skipped without
// taking a value, and 31 or more ends the reading. So in '20 0 A1 99' the 0 is a key again, while
// in '4 99' the 99 is a value. A key token counts by its leading number and as 0 if it has none,
// which makes 'A1 B2' add B2 to list 0. This table must stay below kSmall and the cut cases, since
// globals of a file are initialised in order.
const ParseCase kParseCases[] = {
    {"OneLine", "0 A1 0 B2 1 0.18 6 \xcb\xbf\xbe\xb6 99", kSmall},
    {"OneTokenPerLine", "0\nA1\n0\nB2\n1\n0.18\n6\n\xcb\xbf\xbe\xb6\n99\n", kSmall},
    {"Tabs", "0\tA1\t0\tB2\t\t1\t0.18\t6\t\xcb\xbf\xbe\xb6\t99", kSmall},
    {"CrLf", "0 A1\r\n0 B2\r\n1 0.18\r\n6 \xcb\xbf\xbe\xb6\r\n99\r\n", kSmall},
    {"BlankLinesAndEveryWhiteSpaceByte", "\n\r\n  0 A1\v\f0 B2\n\n\n1 \t 0.18 6 \xcb\xbf\xbe\xb6  99", kSmall},
    {"InterleavedKeysKeepFileOrder", "0 B2 1 0.12 0 A1 2 \xb8\xd6 1 0.15 99",
     Settings({{{"B2", "A1"}, {"0.12", "0.15"}, {"\xb8\xd6"}, {}, {}}})},
    {"SameTextTwiceListedTwice", "3 1 3 1 99", Settings({{{}, {}, {}, {"1", "1"}, {}}})},
    {"CaptionTwiceLastWins", "13 A 14 C 13 B 99", Settings({}, {{13, "B"}, {14, "C"}})},
    {"EveryCaptionKey", "5 a 6 b 7 c 8 d 9 e 10 f 11 g 12 h 13 i 14 j 15 k 31",
     Settings({}, {{5, "a"},
                   {6, "b"},
                   {7, "c"},
                   {8, "d"},
                   {9, "e"},
                   {10, "f"},
                   {11, "g"},
                   {12, "h"},
                   {13, "i"},
                   {14, "j"},
                   {15, "k"}})},
    {"LoneKey20Skipped", "20 0 A1 99", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"Keys16And30Skipped", "16 30 4 10 99", Settings({{{}, {}, {}, {}, {"10"}}})},
    {"LeadingZeroKey", "05 X 99", Settings({}, {{5, "X"}})},
    {"DigitsThenLetters", "5abc Y 99", Settings({}, {{5, "Y"}})},
    {"PlusSign", "+7 Z 99", Settings({}, {{7, "Z"}})},
    {"WordIsKeyZero", "A1 B2 99", Settings({{{"B2"}, {}, {}, {}, {}}})},
    {"NegativeKeySkipped", "-2 0 A1 99", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"SignWithoutDigitsIsKeyZero", "- A1 99", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"HugeNegativeKeySkipped", "-99999999999999999999 0 A1 99", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"HugePositiveKeyEnds", "0 A1 99999999999999999999 0 B2", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"LargestKeyEnds", "0 A1 2147483647 0 B2", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"ValueIsNeverAKey", "4 40 4 99 99 4 50", Settings({{{}, {}, {}, {}, {"40", "99"}}})},
    {"EndKeyBeforeMalformedText", "0 A1 31 0 \xff\xfe 7 " + kLong70 + " 0", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"ByteSubEndsText",
     "0 A1 0 B\x1a"
     "2 0 C3 99",
     Settings({{{"A1", "B"}, {}, {}, {}, {}}})},
    {"ByteSubBetweenTokens", "0 A1 \x1a 0 B2 99", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"Utf8ByteOrderMarkMakesKeyZero",
     "\xef\xbb\xbf"
     "5 X 0 A1 99",
     Settings({{{"X", "A1"}, {}, {}, {}, {}}})},
    {"GbkBytesByteForByte", "2 \xb8\xd6 2 \xc2\xc1 2 \xd3\xb2\xd6\xca\xba\xcf\xbd\xf0 99",
     Settings({{{}, {}, {"\xb8\xd6", "\xc2\xc1", "\xd3\xb2\xd6\xca\xba\xcf\xbd\xf0"}, {}, {}}})},
    {"NulAndHighBytesBelongToTokens", "0 a\0b\x80\xff 99"s, Settings({{{"a\0b\x80\xff"s}, {}, {}, {}, {}}})},
    {"Value59BytesWhole", "0 " + kLong59 + " 99", Settings({{{kLong59}, {}, {}, {}, {}}})},
    {"Value70BytesCutTo59", "0 " + kLong70 + " 0 B2 99", Settings({{{kLong70.substr(0, 59), "B2"}, {}, {}, {}, {}}})},
    {"LongCaptionCut", "15 " + kLong70 + " 99", Settings({}, {{15, kLong70.substr(0, 59)}})},
    {"Utf8CutBeforeSplitCharacter", "0 " + kUtf8ThreeByte.token + " 99",
     Settings({{{kUtf8ThreeByte.kept}, {}, {}, {}, {}}})},
    {"Utf8FourByteCharacters", "0 " + kUtf8FourByte.token + " 99", Settings({{{kUtf8FourByte.kept}, {}, {}, {}, {}}})},
    {"GbkCutBeforeSplitPair", "2 " + kGbkPairSplit.token + " 99", Settings({{{}, {}, {kGbkPairSplit.kept}, {}, {}}})},
    {"GbkPairsEndingAtTheLimitKept", "2 " + kGbkPairsEndAt59.token + " 99",
     Settings({{{}, {}, {kGbkPairsEndAt59.kept}, {}, {}}})},
    {"GbkTrailInAsciiRange", "2 " + kGbkAsciiTrail.token + " 99", Settings({{{}, {}, {kGbkAsciiTrail.kept}, {}, {}}})},
    {"InvalidUtf8TailCutAsGbk", "15 " + kInvalidUtf8Tail.token + " 99", Settings({}, {{15, kInvalidUtf8Tail.kept}})},
    // A byte-order mark says UTF-8, but a token of stray bytes has no UTF-8 character to keep.
    {"StrayBytesInAUtf8FileCutAsGbk",
     "\xef\xbb\xbf"
     "0 " +
         std::string(70, '\x80') + " 99",
     Settings({{{std::string(59, '\x80')}, {}, {}, {}, {}}})},
    {"ListKeyAtEndWithoutValueDropped", "0 A1 0", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"CaptionKeyAtEndWithoutValueDropped", "0 A1\n7\n", Settings({{{"A1"}, {}, {}, {}, {}}})},
    {"NoEndKeyKeepsWhatWasRead", "0 A1 1 0.18", Settings({{{"A1"}, {"0.18"}, {}, {}, {}}})},
    {"Empty", "", StartupSettings{}},
    {"OnlyWhiteSpace", " \r\n\t ", StartupSettings{}},
};

class ParseStartupTextTest : public testing::TestWithParam<ParseCase> {};

// The encoding has tests of its own below.
TEST_P(ParseStartupTextTest, GivesListsAndCaptions) {
    StartupSettings settings = ParseStartupText(GetParam().text);
    // The expected values carry only the default encoding, so it is copied over to leave lists and
    // captions as the things compared.
    settings.encoding = GetParam().expected.encoding;
    EXPECT_EQ(settings, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseStartupTextTest, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

// The example start-up file of the manual, in GBK with CR LF line ends; the junk after the
// end key and after 0x1A is never read.
std::string ExampleFile() {
    std::string text = "0 A1 0 B2\r\n1 0.12 1 0.15 1 0.18 1 0.20\r\n2 \xb8\xd6 2 \xc2\xc1\r\n";
    for (int trim = 1; trim <= 9; ++trim) {
        text += "3 " + std::to_string(trim) + "\r\n";
    }
    for (int thickness = 10; thickness <= 200; thickness += 10) {
        text += "4 " + std::to_string(thickness) + "\r\n";
    }
    // C3 and D4 would land in list 0 if the reading went past the 99.
    return text + "6 \xcb\xbf\xbe\xb6\r\n99\r\n0 C3 \x1a 0 D4\r\n";
}

class ReadStartupFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart when they run at the same
        // time in several processes. What an interrupted run left behind is removed before the
        // folder is made anew.
        m_dir = std::filesystem::temp_directory_path() /
                ("kio-config-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& bytes) const {
        const auto path = m_dir / "kio.ini";
        // Binary mode keeps the bytes as given; in text mode Windows would turn each LF into CR
        // LF. The stream closes with this statement, so the caller can read the file at once.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path m_dir;
};

TEST_F(ReadStartupFileTest, ReadsTheExampleFile) {
    const auto settings = ReadStartupFile(Write(ExampleFile()));
    ASSERT_TRUE(settings.has_value());

    // The fourth and fifth lists start empty and are filled by the loops below, in the same order
    // as ExampleFile writes them: trims 1 to 9, then thicknesses 10 to 200 in steps of 10.
    StartupSettings expected =
        Settings({{{"A1", "B2"}, {"0.12", "0.15", "0.18", "0.20"}, {"\xb8\xd6", "\xc2\xc1"}, {}, {}}},
                 {{6, "\xcb\xbf\xbe\xb6"}});
    for (int trim = 1; trim <= 9; ++trim) {
        expected.lists[TrimList].push_back(std::to_string(trim));
    }
    for (int thickness = 10; thickness <= 200; thickness += 10) {
        expected.lists[ThicknessList].push_back(std::to_string(thickness));
    }
    // The byte pair B8 D6 is not valid UTF-8, and the file has no byte-order mark.
    expected.encoding = TextEncoding::Gb18030;
    EXPECT_EQ(*settings, expected);
}

// 铜 in GBK (CD AD) is also valid UTF-8; the file as a whole decides how every entry reads,
// and the bytes stay as they are for the table file names.
TEST_F(ReadStartupFileTest, OneEncodingForTheWholeFile) {
    struct Case {
        const char* name;
        std::string text;
        TextEncoding encoding;
        std::vector<std::string> materials; // as read
    };
    // The bytes CD AD occur in three cases. Without a mark they are read as GBK, alone or beside a
    // pair that is not UTF-8; after a UTF-8 mark the same two bytes are the one character U+036D.
    const Case cases[] = {
        {"GbkSteelAndCopper", "2 \xb8\xd6\r\n2 \xcd\xad\r\n99\r\n", TextEncoding::Gb18030, {"钢", "铜"}},
        {"GbkCopperAlone", "2 \xcd\xad\r\n99\r\n", TextEncoding::Gb18030, {"铜"}},
        {"Utf8", "2 钢 2 铜 99", TextEncoding::Utf8, {"钢", "铜"}},
        {"Utf8ByteOrderMark",
         "\xef\xbb\xbf"
         "0 A1 2 \xcd\xad 99",
         TextEncoding::Utf8,
         {"\u036d"}},
        // Bytes after the end key are never read, so they decide nothing.
        {"JunkAfterTheEndKey", "2 钢 99 \xff\xfe", TextEncoding::Utf8, {"钢"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = ReadStartupFile(Write(c.text));
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(settings->encoding, c.encoding);
        std::vector<std::string> materials;
        for (const std::string& entry : settings->lists[MaterialList]) {
            // The entry itself is still the raw bytes; Text converts it by the encoding found for
            // the whole file.
            materials.push_back(settings->Text(entry));
        }
        EXPECT_EQ(materials, c.materials);
    }
}

TEST_F(ReadStartupFileTest, FileAndTextGiveTheSame) {
    // The literal is split after \x1a because a hex escape takes in every hex digit that follows,
    // and the 2 would become part of it. The 0x1A ends the text either way, so B is the last entry
    // and the long token is not reached.
    const std::string text = "0 A1\r\n0 B\x1a"
                             "2\r\n4 " +
                             kLong70;
    // The left side is an optional, so a failed read is unequal to any settings and cannot pass.
    // The comparison takes in the encoding as well.
    EXPECT_EQ(ReadStartupFile(Write(text)), ParseStartupText(text));
}

TEST_F(ReadStartupFileTest, MissingFileGivesNothing) {
    EXPECT_EQ(ReadStartupFile((m_dir / "kio.ini").string()), std::nullopt);
    // ReadStartupFile gives only nullopt on failure, while LoadStartupFile gives a Finding in
    // place of the settings, with the reason and the path as it was passed in.
    const auto read = LoadStartupFile((m_dir / "kio.ini").string());
    ASSERT_TRUE(std::holds_alternative<Finding>(read));
    EXPECT_EQ(std::get<Finding>(read).code, FindingCode::FileMissing);
    EXPECT_EQ(std::get<Finding>(read).position.file, (m_dir / "kio.ini").string());
}

TEST_F(ReadStartupFileTest, UnreadableFileGivesNothing) {
    EXPECT_EQ(ReadStartupFile(m_dir.string()), std::nullopt); // a folder opens but cannot be read
    const auto read = LoadStartupFile(m_dir.string());
    ASSERT_TRUE(std::holds_alternative<Finding>(read));
    EXPECT_EQ(std::get<Finding>(read).code, FindingCode::FileIsFolder);
}

} // namespace
} // namespace kio
