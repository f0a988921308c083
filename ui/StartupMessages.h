#pragma once
// The words kio says about its data folder while it starts, in the form's language.

#include <string>

namespace kio {

// Why the form's lists are empty: the data folder has no kio.ini, or it cannot be read (the
// file is looked at again to say which). An empty folder name stands for the current folder.
std::string StartupFileProblemMessage(const std::string& folder);

// The title of the folder chooser, and what is said when the chosen folder has no kio.ini.
std::string ChooseDataFolderTitle();
std::string ChosenFolderLacksStartupFileMessage(const std::string& folder);

} // namespace kio
