/*
 * Checks both directions between an opening's number and its text. ParseOpeningName turns text
 * into an optional number and is driven by a table of accepted and refused spellings. OpeningName
 * turns a number into text, and its test feeds each name back through the parser, so the two
 * cannot drift apart unnoticed.
 */
#include "OpeningName.h"

#include "SpeedTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

struct SpellingCase {
    std::string_view text;
    std::optional<int> opening;
};

// Every spelling the form, kio-table export, kio-estimate and the batch have shown or written,
// and near misses that must stay refused.
constexpr SpellingCase kSpellings[] = {
    {"close", 0},
    {"open U", 1},
    {"open-U", 1},
    {"open all", 2},
    {"open-all", 2},
    {"0", 0},
    {"1", 1},
    {"2", 2},
    {"#0", 0},
    {"#2", 2},
    {"3", std::nullopt},
    {"-1", std::nullopt},
    {"#3", std::nullopt},
    {"open", std::nullopt},
    {"Open-U", std::nullopt},
    {"open u", std::nullopt},
    {"open  U", std::nullopt},
    {" close", std::nullopt},
    {"open_all", std::nullopt},
    {"", std::nullopt},
};

TEST(OpeningName, ReadsEverySpellingAndNothingElse) {
    for (const SpellingCase& c : kSpellings)
        EXPECT_EQ(kio::ParseOpeningName(c.text), c.opening) << "'" << c.text << "'";
}

TEST(OpeningName, WritesTheFormsNamesAndReadsThemBack) {
    EXPECT_EQ(kio::OpeningName(0), "close");
    EXPECT_EQ(kio::OpeningName(1), "open U");
    EXPECT_EQ(kio::OpeningName(2), "open all");
    for (int opening = 0; opening < kio::kOpeningCount; ++opening)
        EXPECT_EQ(kio::ParseOpeningName(kio::OpeningName(opening)), opening);
    // The numbers just outside 0 to kOpeningCount - 1 give empty text, which the table above
    // expects the parser to refuse.
    EXPECT_EQ(kio::OpeningName(-1), "");
    EXPECT_EQ(kio::OpeningName(kio::kOpeningCount), "");
}

} // namespace
