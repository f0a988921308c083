#include "DataFolder.h"

#include "StartupFile.h"

#include <filesystem>
#include <system_error>

namespace kio {

bool HasStartupFile(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_regular_file(std::filesystem::path(folder) / kStartupFileName, error);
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

} // namespace kio
