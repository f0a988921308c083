// kio: parses the command line, then runs the form on the data folder.
#include "AdminPassword.h"
#include "CommandLine.h"
#include "KioResources.h"

#include "Afx.h"

#include <filesystem>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = kio::ParseCommandLine(args);
    if (const auto* error = std::get_if<kio::CommandLineError>(&parsed)) {
        std::cerr << "kio: " << error->message << "\n\n" << kio::UsageText();
        return kio::kExitUsage;
    }
    const auto& command = std::get<kio::KioCommandLine>(parsed);
    switch (command.action) {
    case kio::KioAction::Help:
        std::cout << kio::UsageText();
        return 0;
    case kio::KioAction::Version:
        std::cout << kio::VersionText();
        return 0;
    case kio::KioAction::Run:
    case kio::KioAction::SetAdminPassword:
        break;
    }

    // The picture's name is taken relative to where kio was started, not to the data folder.
    const std::string screenshot =
        command.screenshotPath.empty() ? std::string() : std::filesystem::absolute(command.screenshotPath).string();
    if (!command.folder.empty()) {
        std::error_code error;
        std::filesystem::current_path(command.folder, error);
        if (error) {
            std::cerr << "kio: cannot open the folder '" << command.folder << "': " << error.message() << '\n';
            return 1;
        }
    }

    if (command.action == kio::KioAction::SetAdminPassword) {
        const std::string setting = (std::filesystem::current_path() / kio::kAdminPasswordFileName).string();
        return kio::SetAdminPassword(setting, kio::StandardInputSecretReader(), std::cout, std::cerr);
    }
    if (!screenshot.empty()) {
        AfxScreenshotFirstDialog(screenshot.c_str());
    }
    // The toolkit sees only the program name: every argument has been taken above.
    return AfxWinMain(1, argv, KioResources());
}
