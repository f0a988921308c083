#pragma once
// Which data folder kio opens: the folder given on the command line; else the current folder
// when it holds a kio.ini; else the folder remembered from an earlier run when it still holds
// one; else one the user picks. kio never changes into it: every file is named within it.

#include <functional>
#include <optional>
#include <string>

namespace kio {

enum class FolderSource { Argument, Current, Remembered, None };

struct DataFolderChoice {
    std::string folder; // empty when the source is None
    FolderSource source = FolderSource::None;

    friend bool operator==(const DataFolderChoice&, const DataFolderChoice&) = default;
};

// Whether the folder holds a kio.ini (a file, or a link to one). False for an empty name.
bool HasStartupFile(const std::string& folder);

// The first that fits: the argument when not empty, the current folder when it holds a
// kio.ini, the remembered folder when it holds one.
DataFolderChoice ChooseDataFolder(const std::string& argument, const std::string& current,
                                  const std::optional<std::string>& remembered);

// Asks until the user picks a folder that holds a kio.ini, telling the user about each one
// that does not; nothing when the user cancels the chooser.
using FolderChooser = std::function<std::optional<std::string>()>;
using NoStartupFileNotice = std::function<void(const std::string& folder)>;
std::optional<std::string> AskForDataFolder(const FolderChooser& choose, const NoStartupFileNotice& notice);

} // namespace kio
