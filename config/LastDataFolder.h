#pragma once
// The data folder kio last opened with a kio.ini in it, remembered for a start from a folder
// that has none (the desktop entry starts kio in the home folder): the folder's absolute name
// on one line in kio/last-folder of the user's configuration folder (on Windows the roaming
// application data folder, %APPDATA%\kio\last-folder).

#include <optional>
#include <string>

namespace kio {

// XDG_CONFIG_HOME/kio/last-folder, or HOME/.config/kio/last-folder when XDG_CONFIG_HOME is
// unset or not absolute (the XDG base directory rules); empty when neither gives a folder.
std::string LastDataFolderFile(const char* xdgConfigHome, const char* home);

// The file for this user: by the rules above from the environment, or on Windows in the roaming
// application data folder (the known folder, else the APPDATA variable); empty when there is none.
std::string UserLastDataFolderFile();

// Nothing when the file is missing or unreadable, or does not hold one absolute folder name.
std::optional<std::string> ReadLastDataFolder(const std::string& file);

// Replaces the file atomically (a temporary beside it, flushed, renamed over it), making its
// folders when needed. Returns 0, or the errno of the failure (EINVAL for a name that is not
// absolute or holds a line break).
int WriteLastDataFolder(const std::string& file, const std::string& folder);

} // namespace kio
