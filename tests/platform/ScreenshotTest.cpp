// A screenshot of the first modal dialog, as the program's --screenshot takes it.

#include "TestDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(Screenshot, FirstDialogIsSavedAsPngAndClosed) {
    StartTestWindows();
    const std::string path = "platform-screenshot.png";
    std::filesystem::remove(path);
    AfxScreenshotFirstDialog(path.c_str());
    TestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    std::ifstream png(path, std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

} // namespace
