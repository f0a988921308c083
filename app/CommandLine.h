#pragma once
// The command line of the kio program: kio [--part FILE] [--screenshot FILE] [DIR],
// kio --set-admin-password [DIR], kio --version, kio --help. DIR is the data folder (kio.ini, the
// speed tables and the administrator password setting); without it the program looks for one
// (DataFolder.h).

#include <span>
#include <string>
#include <variant>

namespace kio {

enum class KioAction { Run, Version, Help, SetAdminPassword };

struct KioCommandLine {
    KioAction action = KioAction::Run;
    std::string folder;         // empty: none given
    std::string screenshotPath; // Run only; empty: no screenshot
    std::string partPath;       // Run only; empty: no part file

    friend bool operator==(const KioCommandLine&, const KioCommandLine&) = default;
};

struct CommandLineError {
    std::string message;
};

// The arguments without the program name.
std::variant<KioCommandLine, CommandLineError> ParseCommandLine(std::span<const std::string> args);

std::string UsageText();
std::string VersionText();

} // namespace kio
