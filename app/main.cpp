// kio: parses the command line, picks the data folder, then runs the form on it.
#include "AdminPassword.h"
#include "CommandLine.h"
#include "ConsoleText.h"
#include "DataFolder.h"
#include "ErrorReason.h"
#include "ExitStatus.h"
#include "KioResources.h"
#include "LastDataFolder.h"
#include "StandardStreams.h"
#include "Utf8Path.h"
#include "kio.h"

#include "Afx.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

#ifdef KIO_WINDOW_PROGRAM
// kio.exe is a window program: started from the Start menu or Explorer it has no console, so
// what kio.com and the Linux kio print goes into a message box instead.
constexpr bool kWindowProgram = true;
#else
constexpr bool kWindowProgram = false;
#endif

// Where the start's notices go: standard error, or, without a console, a message box in the
// window's language.
struct Voice {
    bool console = true;

    void Notice(const std::string& english, const std::string& chinese) const {
        if (console) {
            kio::StandardError() << english;
        } else {
            AfxMessageBox(chinese.c_str(), MB_OK | MB_ICONEXCLAMATION);
        }
    }
};

// The reason in the window's language where the error is one of the C library's.
std::string ReasonOf(const std::error_code& error) {
    if (error.category() == std::generic_category()) {
        return kio::ErrorReason(error.value());
    }
    return "系统错误（代码 " + std::to_string(error.value()) + "）";
}

constexpr const char* kUseConsoleProgram = "在命令提示符中运行 kio.com --help 可查看命令行用法。";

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

int Run(const Voice& voice, int argc, char** argv) {
    const std::vector<std::string> args = kio::ProgramArguments(argc, argv);
    const auto parsed = kio::ParseCommandLine(args);
    if (const auto* error = std::get_if<kio::CommandLineError>(&parsed)) {
        voice.Notice("kio: " + error->message + "\n\n" + kio::UsageText(),
                     std::string("命令行参数有误。\n") + kUseConsoleProgram);
        return kio::kExitUsage;
    }
    const auto& command = std::get<kio::KioCommandLine>(parsed);
    switch (command.action) {
    case kio::KioAction::Help:
        if (!voice.console) {
            AfxMessageBox(kUseConsoleProgram, MB_OK);
            return 0;
        }
        kio::StandardOutput() << kio::UsageText();
        return 0;
    case kio::KioAction::Version:
        if (!voice.console) {
            AfxMessageBox(kio::VersionText().c_str(), MB_OK);
            return 0;
        }
        kio::StandardOutput() << kio::VersionText();
        return 0;
    case kio::KioAction::Run:
        break;
    case kio::KioAction::SetAdminPassword:
        // A window program cannot read a password from the console it was started from: the
        // console's shell reads the same keys. A file or a pipe is read as kio.com reads it.
        if (kWindowProgram && !kio::StandardInputConnected()) {
            voice.Notice("kio: kio.exe cannot read a password from the console; run kio.com --set-admin-password\n",
                         "请在命令提示符中运行 kio.com --set-admin-password 设置管理员密码。");
            return 1;
        }
        break;
    }

    std::string argument;
    if (!command.folder.empty()) {
        if (const std::error_code error = CheckFolder(command.folder, argument)) {
            voice.Notice("kio: cannot open the folder '" + command.folder + "': " + error.message() + '\n',
                         "无法打开文件夹“" + command.folder + "”：" + ReasonOf(error));
            return 1;
        }
    }
    std::error_code noCurrent;
    const std::string current = kio::Utf8FromPath(std::filesystem::current_path(noCurrent));
    const std::string lastFolderFile = kio::UserLastDataFolderFile();
    const std::optional<std::string> remembered = kio::ReadLastDataFolder(lastFolderFile);
    kio::DataFolderChoice choice = kio::ChooseDataFolder(argument, current, remembered);
#ifdef _WIN32
    // The first start after installing: the user gets an own copy of the read-only demo data.
    if (choice.source == kio::FolderSource::None && !remembered && command.action == kio::KioAction::Run &&
        command.screenshotPath.empty()) {
        const std::string documents = kio::DocumentsDataFolder();
        const kio::DemoCopyOutcome copy = kio::CopyDemoFolder(kio::InstalledDemoFolder(), documents);
        if (copy.result == kio::DemoCopyResult::Copied || copy.result == kio::DemoCopyResult::Existing) {
            choice = {documents, kio::FolderSource::FirstStart};
        } else if (copy.result == kio::DemoCopyResult::Failed) {
            voice.Notice("kio: cannot copy the demo data to '" + documents + "': " + copy.error.message() + '\n',
                         "无法把演示数据复制到“" + documents + "”：" + ReasonOf(copy.error));
        }
    }
#endif
    if (choice.source == kio::FolderSource::Remembered) {
        kio::StandardError() << "kio: the current folder has no kio.ini; using the data folder of the last run, '"
                             << choice.folder << "'\n";
    }

    if (command.action == kio::KioAction::SetAdminPassword) {
        const std::string setting =
            kio::Utf8FromPath(kio::PathFromUtf8(FolderWithoutAsking(choice, current)) / kio::kAdminPasswordFileName);
        const kio::SetPasswordResult result = kio::SetAdminPassword(setting, kio::StandardInputSecretReader(), "kio",
                                                                    kio::StandardOutput(), kio::StandardError());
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
            kio::StandardError() << kNoDisplayMessage;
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
    const Voice voice{!kWindowProgram || kio::ConnectWindowProgramOutput()};
    kio::SetUpStandardStreams();
    try {
        return Run(voice, argc, argv);
    } catch (const std::exception& error) {
        voice.Notice(std::string("kio: ") + error.what() + '\n', std::string("kio 无法继续运行：") + error.what());
        return 1;
    }
}
