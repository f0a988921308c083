/*
 * Keeps one absolute folder name on a single line of a small per-user file. The file's path is
 * built from the environment or, on Windows, the known folder. Reading and writing put the name
 * through the same check, so a damaged file gives nothing rather than a bad folder. Reading
 * reports failure as an empty optional, writing as a nonzero error number.
 */
#include "LastDataFolder.h"

#include "FileSave.h"
#include "ReadFile.h"
#include "Utf8Path.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace kio {
namespace {

// Longer than any folder name the system accepts (PATH_MAX), so a longer file is not ours.
constexpr std::size_t kMaxFileBytes = 8192;

bool IsFolderName(std::string_view name) {
    // The explicit length 2 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    if (name.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos)
        return false;
#ifdef _WIN32
    // A drive's folder (C:\data) or a share (\\server\data).
    return !name.empty() && PathFromUtf8(name).is_absolute();
#else
    return name.starts_with('/');
#endif
}

#ifdef _WIN32
std::string RoamingAppData() {
    PWSTR folder = nullptr;
    std::string name;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
        name = Utf8FromWide(folder);
    ::CoTaskMemFree(folder);
    // Reached empty when the known folder was refused or its name converted to nothing; the
    // variable is then the second source.
    if (name.empty()) {
        if (const wchar_t* variable = ::_wgetenv(L"APPDATA"))
            name = Utf8FromWide(variable);
    }
    return name;
}
#endif

} // namespace

std::string LastDataFolderFile(const char* xdgConfigHome, const char* home) {
    std::string base;
    // A relative XDG_CONFIG_HOME falls through to HOME: "conf" with "/home/u" gives
    // "/home/u/.config/kio/last-folder".
    if (xdgConfigHome && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home && home[0] != '\0') {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    return base + "/kio/last-folder";
}

std::string UserLastDataFolderFile() {
#ifdef _WIN32
    const std::string appData = RoamingAppData();
    return appData.empty() ? std::string() : appData + "\\kio\\last-folder";
#else
    return LastDataFolderFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
#endif
}

std::optional<std::string> ReadLastDataFolder(const std::string& file) {
    auto read = ReadFile(file, kMaxFileBytes);
    auto* text = std::get_if<std::string>(&read);
    if (!text)
        return std::nullopt;
    // Takes off one line end only, so "/data\n\n" keeps a break and is refused below.
    if (text->ends_with('\n'))
        text->pop_back();
    if (!IsFolderName(*text))
        return std::nullopt;
    return std::move(*text);
}

int WriteLastDataFolder(const std::string& file, const std::string& folder) {
    if (!IsFolderName(folder) || file.empty())
        return EINVAL;
    std::error_code error;
    std::filesystem::create_directories(PathFromUtf8(file).parent_path(), error);
    if (error)
        return error.value();
    const std::string line = folder + "\n";
    const FileSaveOutcome saved =
        SaveFile(file, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    // A failed save that carries no error number becomes EIO, so 0 is returned only for a saved
    // file.
    return saved.result == FileSaveResult::Saved ? 0 : (saved.error != 0 ? saved.error : EIO);
}

} // namespace kio
