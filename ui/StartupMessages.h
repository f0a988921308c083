#pragma once
// The words kio says about its data folder while it starts, in the form's language.

#include "Finding.h"

#include <string>

namespace kio {

// Why the form's lists are empty: the data folder has no kio.ini, or it cannot be read, as the
// reader found. An empty folder name stands for the current folder.
std::string StartupFileProblemMessage(const std::string& folder, const Finding& problem);

// The title of the folder chooser, and what is said when the chosen folder has no kio.ini.
std::string ChooseDataFolderTitle();
std::string ChosenFolderLacksStartupFileMessage(const std::string& folder);

} // namespace kio
