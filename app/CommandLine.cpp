#include "CommandLine.h"

#include "Version.h"

#include <optional>
#include <string_view>

namespace kio {
namespace {

CommandLineError Error(std::string_view what, std::string_view argument) {
    return {std::string(what) + " '" + std::string(argument) + "'"};
}

} // namespace

std::variant<KioCommandLine, CommandLineError> ParseCommandLine(std::span<const std::string> args) {
    KioCommandLine line;
    bool help = false;
    bool version = false;
    bool setPassword = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> folder;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            help = true;
        } else if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (!optionsEnded && arg == "--set-admin-password") {
            setPassword = true;
        } else if (!optionsEnded && (arg == "--screenshot" || arg.starts_with("--screenshot="))) {
            if (screenshot) {
                return Error("option given twice:", "--screenshot");
            }
            if (arg == "--screenshot") {
                if (i + 1 == args.size()) {
                    return CommandLineError{"option '--screenshot' needs a file name"};
                }
                screenshot = args[++i];
            } else {
                screenshot = arg.substr(std::string_view("--screenshot=").size());
            }
            if (screenshot->empty()) {
                return CommandLineError{"option '--screenshot' needs a file name"};
            }
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            return Error("unknown option", arg);
        } else if (folder) {
            return Error("only one folder can be given, not also", arg);
        } else if (arg.empty()) {
            return CommandLineError{"the folder name is empty"};
        } else {
            folder = arg;
        }
    }
    if (setPassword && screenshot) {
        return CommandLineError{"'--set-admin-password' and '--screenshot' cannot be used together"};
    }

    if (help) {
        line.action = KioAction::Help;
    } else if (version) {
        line.action = KioAction::Version;
    } else if (setPassword) {
        line.action = KioAction::SetAdminPassword;
    }
    line.folder = folder.value_or("");
    line.screenshotPath = screenshot.value_or("");
    return line;
}

std::string UsageText() {
    return "Usage: kio [--screenshot FILE] [DIR]\n"
           "       kio --set-admin-password [DIR]\n"
           "       kio --version | --help\n"
           "\n"
           "Opens the wire-cut machining time form on the data folder DIR, which holds kio.ini,\n"
           "the speed table files and kio-admin.conf. Without DIR: the current folder when it\n"
           "holds kio.ini, else the data folder of the last run, else one chosen in a dialog\n"
           "(--screenshot and --set-admin-password use the current folder instead of asking).\n"
           "\n"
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
