/*
 * Settles the folder kio works on and can make one from the demo data. HasStartupFile is the
 * shared test: it ranks the candidates, ends the asking, and tells a usable copy target from one
 * merely in the way. The copy passes one error_code through making, filling and renaming a
 * temporary folder, so the first failure stops the rest and starts the cleanup.
 */
#include "DataFolder.h"

#include "FileIo.h"
#include "StartupFile.h"
#include "Utf8Path.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace kio {

// Without the check for an empty name, the joined path would be the bare file name and the current
// folder would be tested. A failed query gives false, not an exception.
bool HasStartupFile(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_regular_file(PathFromUtf8(folder) / kStartupFileName, error);
}

DataFolderChoice ChooseDataFolder(const std::string& argument, const std::string& current,
                                  const std::optional<std::string>& remembered) {
    if (!argument.empty()) {
        return {argument, FolderSource::Argument};
    }
    if (HasStartupFile(current)) {
        return {current, FolderSource::Current};
    }
    if (remembered && HasStartupFile(*remembered)) {
        return {*remembered, FolderSource::Remembered};
    }
    return {};
}

std::optional<std::string> AskForDataFolder(const FolderChooser& choose, const NoStartupFileNotice& notice) {
    for (;;) {
        std::optional<std::string> folder = choose();
        if (!folder || HasStartupFile(*folder)) {
            return folder;
        }
        notice(*folder);
    }
}

namespace {

namespace fs = std::filesystem;

// A new, empty folder beside target for the copy to be made in.
std::optional<fs::path> MakeTemporaryBeside(const fs::path& target, std::error_code& error) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path name = target;
        // Extends the last name rather than adding a level: data/kio becomes
        // data/kio.copying-4711. The shared parent lets a plain rename finish the copy.
        name += ".copying-" + std::to_string(random() % 1000000);
        if (fs::create_directory(name, error))
            return name;
        // create_directory gives false without an error when the folder exists already; only then
        // is another number tried.
        if (error)
            return std::nullopt;
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

// Copies the folders and files in from into the empty folder to. The installed files are
// read-only; the user's copies are theirs to change.
void CopyTree(const fs::path& from, const fs::path& to, std::error_code& error) {
    for (fs::recursive_directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path copy = to / entry->path().lexically_relative(from);
        if (entry->is_directory(error)) {
            if (!error)
                fs::create_directory(copy, error);
        } else if (!error && fs::copy_file(entry->path(), copy, error)) {
            fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add, error);
        }
        if (error)
            return;
    }
}

} // namespace

DemoCopyOutcome CopyDemoFolder(const std::string& demo, const std::string& target) {
    if (target.empty())
        return {DemoCopyResult::Failed, std::make_error_code(std::errc::invalid_argument)};
    const fs::path to = PathFromUtf8(target);
    std::error_code error;
    // Asks about the link itself, so a dangling link counts as something already there.
    if (fs::exists(fs::symlink_status(to, error)))
        return {HasStartupFile(target) ? DemoCopyResult::Existing : DemoCopyResult::NotUsable};
    if (!HasStartupFile(demo))
        return {DemoCopyResult::NoDemo};

    const std::optional<fs::path> temporary = MakeTemporaryBeside(to, error);
    if (!temporary)
        return {DemoCopyResult::Failed, error};
    CopyTree(PathFromUtf8(demo), *temporary, error);
    // Never over a folder that appeared meanwhile: a rename that does not replace.
    if (!error && !RenameFile(Utf8FromPath(*temporary), target, false))
        error = {errno, std::generic_category()};
    if (error) {
        // A separate code keeps the cleanup from overwriting the reason for the failure.
        std::error_code ignored;
        fs::remove_all(*temporary, ignored);
        // If the target turned up during the copy, the answer is the same as if it had been there
        // at the start.
        if (fs::exists(fs::symlink_status(to, ignored)))
            return {HasStartupFile(target) ? DemoCopyResult::Existing : DemoCopyResult::NotUsable};
        return {DemoCopyResult::Failed, error};
    }
    return {DemoCopyResult::Copied};
}

#ifdef _WIN32
std::string InstalledDemoFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        // A name that does not fit is cut and the buffer's size returned, so only a shorter length
        // means the name is whole. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);
    }
    return Utf8FromPath(fs::path(name).parent_path() / L"examples");
}

std::string DocumentsDataFolder() {
    // Starts null so that the one CoTaskMemFree below suits both outcomes: freeing null does
    // nothing.
    PWSTR folder = nullptr;
    std::string name;
    if (::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder) == S_OK)
        name = Utf8FromPath(fs::path(folder) / L"kio");
    ::CoTaskMemFree(folder);
    return name;
}
#endif

} // namespace kio
