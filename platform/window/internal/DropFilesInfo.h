#pragma once
// The files of one drop, as the window level hands them to WM_DROPFILES.

#include <string>
#include <vector>

struct DropFilesInfo {
    std::vector<std::string> paths; // UTF-8 on Windows, the file system's bytes elsewhere
};
