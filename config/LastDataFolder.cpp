#include "LastDataFolder.h"

#include "FileIo.h"
#include "FileSave.h"

#include <cerrno>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

namespace kio {
namespace {

// Longer than any folder name the system accepts (PATH_MAX), so a longer file is not ours.
constexpr std::size_t kMaxFileBytes = 8192;

bool IsFolderName(std::string_view name) {
    return name.starts_with('/') && name.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

} // namespace

std::string LastDataFolderFile(const char* xdgConfigHome, const char* home) {
    std::string base;
    if (xdgConfigHome && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home && home[0] != '\0') {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    return base + "/kio/last-folder";
}

std::optional<std::string> ReadLastDataFolder(const std::string& file) {
    const FileDescriptor fd(OpenFile(file, OpenFor::Reading));
    if (!fd)
        return std::nullopt;
    std::string text(kMaxFileBytes + 1, '\0');
    const std::optional<std::size_t> got =
        ReadFully(fd.Get(), std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    if (!got || *got > kMaxFileBytes)
        return std::nullopt;
    text.resize(*got);
    if (text.ends_with('\n'))
        text.pop_back();
    if (!IsFolderName(text))
        return std::nullopt;
    return text;
}

int WriteLastDataFolder(const std::string& file, const std::string& folder) {
    if (!IsFolderName(folder) || file.empty())
        return EINVAL;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    if (error)
        return error.value();
    const std::string line = folder + "\n";
    const FileSaveOutcome saved =
        SaveFile(file, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
    return saved.result == FileSaveResult::Saved ? 0 : (saved.error != 0 ? saved.error : EIO);
}

} // namespace kio
