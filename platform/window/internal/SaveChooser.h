#pragma once
// The system's own save chooser, which ChooseSaveFile (FileChooser.cpp) shows when no test
// hook answers. Each system defines it.

#include "FileChooser.h"

std::optional<std::string> ShowSaveFileChooser(CWnd* parent, const SaveFileRequest& request);
