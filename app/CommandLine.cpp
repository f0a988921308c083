/*
 * Turns the argument list into a KioCommandLine or the first error met, without printing or
 * touching a file. ParseCommandLine walks the arguments with one index, which TakeValueOption may
 * advance to take in an option's value. What was seen waits in flags and optionals until the loop
 * ends; then clashes are checked and the action is chosen.
 */
#include "CommandLine.h"

#include "Version.h"

#include <optional>
#include <string_view>

namespace kio {
namespace {

CommandLineError Error(std::string_view what, std::string_view argument) {
    return {std::string(what) + " '" + std::string(argument) + "'"};
}

// An option with a value, as "--name VALUE" or "--name=VALUE": true when args[i] is it. The
// value is taken into value, or the reason it cannot be into error.
bool TakeValueOption(std::string_view name, std::span<const std::string> args, std::size_t& i,
                     std::optional<std::string>& value, std::optional<CommandLineError>& error) {
    const std::string& arg = args[i];
    const std::string prefix = std::string(name) + "=";
    if (arg != name && !arg.starts_with(prefix)) {
        return false;
    }
    const CommandLineError needsValue{"option '" + std::string(name) + "' needs a file name"};
    // An earlier value makes this a repeat, even with the same file name.
    if (value) {
        error = Error("option given twice:", name);
    } else if (arg != name) {
        // For --part=a.dxf the prefix has 7 characters, so a.dxf remains.
        value = arg.substr(prefix.size());
    } else if (i + 1 == args.size()) {
        error = needsValue;
    } else {
        // Moves the caller's index onto the value, so the loop's own step goes past it. The value
        // is taken as it is, even with a leading dash.
        value = args[++i];
    }
    // Without an error, value was set just above and can be read. This catches both --part= and an
    // empty argument after --part.
    if (!error && value->empty()) {
        error = needsValue;
    }
    return true;
}

} // namespace

std::variant<KioCommandLine, CommandLineError> ParseCommandLine(std::span<const std::string> args) {
    KioCommandLine line;
    bool help = false;
    bool version = false;
    bool setPassword = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> part;
    std::optional<std::string> folder;
    std::optional<CommandLineError> error;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            // From here on every argument is a folder name, so "-- -old" names the folder -old.
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            help = true;
        } else if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (!optionsEnded && arg == "--set-admin-password") {
            setPassword = true;
        } else if (!optionsEnded && (TakeValueOption("--screenshot", args, i, screenshot, error) ||
                                     TakeValueOption("--part", args, i, part, error))) {
            if (error) {
                return *error;
            }
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            // A lone - is too short to get here and counts as a folder name.
            return Error("unknown option", arg);
        } else if (folder) {
            return Error("only one folder can be given, not also", arg);
        } else if (arg.empty()) {
            // An empty folder in the result means none was given, so an explicit empty name is
            // refused here rather than mistaken for that.
            return CommandLineError{"the folder name is empty"};
        } else {
            folder = arg;
        }
    }
    // Comes before the action is chosen, so the clash is an error even beside --help. With both
    // file options given, the message names --screenshot.
    if (setPassword && (screenshot || part)) {
        return CommandLineError{std::string("'--set-admin-password' and '") + (screenshot ? "--screenshot" : "--part") +
                                "' cannot be used together"};
    }

    // Help wins over version, and version over setting the password, whatever their order.
    if (help) {
        line.action = KioAction::Help;
    } else if (version) {
        line.action = KioAction::Version;
    } else if (setPassword) {
        line.action = KioAction::SetAdminPassword;
    }
    line.folder = folder.value_or("");
    line.screenshotPath = screenshot.value_or("");
    line.partPath = part.value_or("");
    return line;
}

// Nothing ties this text to ParseCommandLine, so a changed option needs changing in both.
std::string UsageText() {
    return "Usage: kio [--part FILE] [--screenshot FILE] [DIR]\n"
           "       kio --set-admin-password [DIR]\n"
           "       kio --version | --help\n"
           "\n"
           "Opens the wire-cut machining time form on the data folder DIR, which holds kio.ini,\n"
           "the speed table files and kio-admin.conf. Without DIR: the current folder when it\n"
           "holds kio.ini, else the data folder of the last run, else one chosen in a dialog\n"
           "(--screenshot and --set-admin-password use the current folder instead of asking).\n"
           "\n"
           "  --part FILE            fill 线长, 转角 and 孔数 (cut length, corners, holes) from a DXF\n"
           "                         drawing or a 3B or ISO program, as dropping it on the form does\n"
           "  --screenshot FILE      save a PNG picture of the form once it is shown, then quit\n"
           "  --set-admin-password   set the password that guards 保存 (saving a speed table);\n"
           "                         reads it twice, without echo on a terminal\n"
           "  --version              print the version\n"
           "  --help                 print this help\n";
}

std::string VersionText() {
    return std::string(version::kProductName) + " " + version::kVersion + "\n" + version::kLegalCopyright + "\n";
}

} // namespace kio
