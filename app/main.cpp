// kio: parses the command line, picks the data folder, then runs the form on it.
#include "AdminPassword.h"
#include "CommandLine.h"
#include "ConsoleText.h"
#include "DataFolder.h"
#include "ExitStatus.h"
#include "KioResources.h"
#include "LastDataFolder.h"
#include "Utf8Path.h"
#include "kio.h"

#include "Afx.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// The folder argument as an absolute name, or the reason it cannot be a data folder.
std::error_code CheckFolder(const std::string& folder, std::string& absolute) {
    std::error_code error;
    const std::filesystem::path path = kio::PathFromUtf8(folder);
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return error;
    }
    if (!std::filesystem::is_directory(status)) {
        return std::make_error_code(std::errc::not_a_directory);
    }
#ifndef _WIN32
    // A folder may be listed but not entered; Windows has no such right of its own.
    if (::access(folder.c_str(), X_OK) != 0) {
        return {errno, std::generic_category()};
    }
#endif
    absolute = kio::Utf8FromPath(std::filesystem::absolute(path, error).lexically_normal());
    if (absolute.size() > 1 && absolute.ends_with('/')) {
        absolute.pop_back();
    }
    return error;
}

// The data folder of a run that never asks: the one found, else the current folder.
std::string FolderWithoutAsking(const kio::DataFolderChoice& choice, const std::string& current) {
    if (choice.source != kio::FolderSource::None) {
        return choice.folder;
    }
    return current.empty() ? "." : current;
}

constexpr const char* kNoDisplayMessage =
    "kio: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set, so the form cannot be shown.\n"
    "Start kio from a desktop session, or save a picture of the form without a display:\n"
    "  kio --screenshot FILE.png [DIR]\n";

int Run(int argc, char** argv) {
    const std::vector<std::string> args = kio::ProgramArguments(argc, argv);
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

    std::string argument;
    if (!command.folder.empty()) {
        if (const std::error_code error = CheckFolder(command.folder, argument)) {
            std::cerr << "kio: cannot open the folder '" << command.folder << "': " << error.message() << '\n';
            return 1;
        }
    }
    std::error_code noCurrent;
    const std::string current = kio::Utf8FromPath(std::filesystem::current_path(noCurrent));
    const std::string lastFolderFile = kio::UserLastDataFolderFile();
    const kio::DataFolderChoice choice =
        kio::ChooseDataFolder(argument, current, kio::ReadLastDataFolder(lastFolderFile));
    if (choice.source == kio::FolderSource::Remembered) {
        std::cerr << "kio: the current folder has no kio.ini; using the data folder of the last run, '" << choice.folder
                  << "'\n";
    }

    if (command.action == kio::KioAction::SetAdminPassword) {
        const std::string setting =
            kio::Utf8FromPath(kio::PathFromUtf8(FolderWithoutAsking(choice, current)) / kio::kAdminPasswordFileName);
        const kio::SetPasswordResult result =
            kio::SetAdminPassword(setting, kio::StandardInputSecretReader(), "kio", std::cout, std::cerr);
        return result == kio::SetPasswordResult::Saved ? 0 : 1;
    }

    if (!command.screenshotPath.empty()) {
        // The picture's name is taken relative to where kio was started, not to the data folder.
        const std::string picture =
            kio::Utf8FromPath(std::filesystem::absolute(kio::PathFromUtf8(command.screenshotPath)));
        AfxScreenshotFirstDialog(picture.c_str());
        // An unattended run asks for nothing and leaves no trace in the user's settings.
        theApp.m_dataFolder = FolderWithoutAsking(choice, current);
    } else {
        if (!AfxDisplayAvailable()) {
            std::cerr << kNoDisplayMessage;
            return 1;
        }
        theApp.m_dataFolder = choice.folder;
        theApp.m_lastFolderFile = lastFolderFile;
    }
    theApp.m_partFile = command.partPath;
    // The toolkit sees only the program name: every argument has been taken above.
    return AfxWinMain(1, argv, KioResources());
}

} // namespace

// Anything thrown past the form's own handlers (no memory, a file system that fails a query)
// ends the program with its reason instead of an abort.
int main(int argc, char** argv) {
    kio::SetUpStandardStreams();
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kio: " << error.what() << '\n';
        return 1;
    }
}
