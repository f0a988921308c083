/*
 * Checks what ParseCommandLine makes of an argument list: either a KioCommandLine or a
 * CommandLineError, held in one variant. Two tables drive this, one of accepted lines and one of
 * refused lines, each run by its own parameterised test that asserts which alternative is held
 * before reading it. Accepted lines are compared as whole values, so an unexpected field fails
 * too; refused ones are matched by a part of their message. A last test checks how the version
 * text begins.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kio::KioAction;
using kio::KioCommandLine;

struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    // The fields are in the order action, folder, screenshot file and part file; an empty string
    // stands for one not given.
    KioCommandLine expected;
};

class ParseCommandLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, GivesTheCommand) {
    const auto parsed = kio::ParseCommandLine(GetParam().args);
    // ASSERT, not EXPECT: std::get below throws if the variant holds the error. The error's
    // message is read just when the assertion fails.
    ASSERT_TRUE(std::holds_alternative<KioCommandLine>(parsed)) << std::get<kio::CommandLineError>(parsed).message;
    EXPECT_EQ(std::get<KioCommandLine>(parsed), GetParam().expected);
}

// An option's file may follow as the next argument or after an equals sign, and the next argument
// is taken even if it starts with dashes, as with "--x.png". A folder that starts with a dash
// needs "--" before it. Help changes the action but keeps the other values read, here "a.png".
INSTANTIATE_TEST_SUITE_P(
    Commands, ParseCommandLineTest,
    testing::Values(
        ParseCase{"NoArguments", {}, {KioAction::Run, "", "", ""}},
        ParseCase{"Folder", {"/srv/kio"}, {KioAction::Run, "/srv/kio", "", ""}},
        ParseCase{"Version", {"--version"}, {KioAction::Version, "", "", ""}},
        ParseCase{"Help", {"--help"}, {KioAction::Help, "", "", ""}},
        ParseCase{"ShortHelp", {"-h"}, {KioAction::Help, "", "", ""}},
        ParseCase{"HelpWinsOverRun", {"--screenshot", "a.png", "--help"}, {KioAction::Help, "", "a.png", ""}},
        ParseCase{"SetPassword", {"--set-admin-password"}, {KioAction::SetAdminPassword, "", "", ""}},
        ParseCase{"SetPasswordInFolder", {"--set-admin-password", "d"}, {KioAction::SetAdminPassword, "d", "", ""}},
        ParseCase{"Screenshot", {"--screenshot", "out.png", "demo"}, {KioAction::Run, "demo", "out.png", ""}},
        ParseCase{"ScreenshotAfterFolder", {"demo", "--screenshot=o.png"}, {KioAction::Run, "demo", "o.png", ""}},
        ParseCase{"DashFolderAfterDoubleDash", {"--", "-odd"}, {KioAction::Run, "-odd", "", ""}},
        ParseCase{"ScreenshotNamedLikeOption", {"--screenshot", "--x.png"}, {KioAction::Run, "", "--x.png", ""}},
        ParseCase{"Part", {"--part", "a.dxf"}, {KioAction::Run, "", "", "a.dxf"}},
        ParseCase{"PartInFolder", {"--part=零件.3b", "demo"}, {KioAction::Run, "demo", "", "零件.3b"}},
        ParseCase{"PartWithScreenshot",
                  {"demo", "--screenshot", "o.png", "--part", "p.nc"},
                  {KioAction::Run, "demo", "o.png", "p.nc"}}),
    [](const auto& test) { return std::string(test.param.name); });

struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    // A part of the message that must appear, so the rest of the wording can change without
    // failing the test.
    const char* mentions;
};

class CommandLineErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrorTest, IsRefusedWithAReason) {
    const auto parsed = kio::ParseCommandLine(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<kio::CommandLineError>(parsed));
    EXPECT_NE(std::get<kio::CommandLineError>(parsed).message.find(GetParam().mentions), std::string::npos)
        << std::get<kio::CommandLineError>(parsed).message;
}

// The cases check that the message points to the cause: the second folder 'b', not the first, or
// the option given twice. PartTwice mixes both spellings of the option, so they have to count as
// the same one. An empty file name is refused like a missing one.
INSTANTIATE_TEST_SUITE_P(
    Errors, CommandLineErrorTest,
    testing::Values(ErrorCase{"UnknownOption", {"--verbose"}, "--verbose"},
                    ErrorCase{"UnknownShortOption", {"-x"}, "-x"},
                    ErrorCase{"ScreenshotWithoutFile", {"--screenshot"}, "file name"},
                    ErrorCase{"ScreenshotWithEmptyFile", {"--screenshot="}, "file name"},
                    ErrorCase{"ScreenshotTwice", {"--screenshot", "a", "--screenshot", "b"}, "twice"},
                    ErrorCase{"TwoFolders", {"a", "b"}, "'b'"}, ErrorCase{"EmptyFolder", {""}, "empty"},
                    ErrorCase{"PasswordAndScreenshot", {"--set-admin-password", "--screenshot", "a"}, "together"},
                    ErrorCase{"PartWithoutFile", {"demo", "--part"}, "'--part' needs a file name"},
                    ErrorCase{"PartWithEmptyFile", {"--part="}, "'--part' needs a file name"},
                    ErrorCase{"PartTwice", {"--part=a", "--part", "b"}, "twice: '--part'"},
                    ErrorCase{"PasswordAndPart", {"--part", "a", "--set-admin-password"}, "'--part' cannot"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CommandLineTexts, VersionNamesTheProductAndVersion) {
    // rfind with position 0 can match at the start alone, so this is a test for a prefix; the text
    // after the first line is left open.
    EXPECT_EQ(kio::VersionText().rfind("kio 应用程序 1.0.0.1\n", 0), 0U) << kio::VersionText();
}

} // namespace
