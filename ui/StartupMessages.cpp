#include "StartupMessages.h"

#include "StartupFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace kio {
namespace {

constexpr const char* kEmptyLists = "机台、线经、材料、修刀和厚度的列表都是空的。";

std::string Shown(const std::string& folder) {
    std::error_code error;
    return folder.empty() ? std::filesystem::current_path(error).string() : folder;
}

// errno of opening or reading the file's first byte; 0 when both work.
int ReadError(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    char byte = 0;
    const int error = ::read(fd, &byte, 1) < 0 ? errno : 0;
    ::close(fd);
    return error;
}

} // namespace

std::string StartupFileProblemMessage(const std::string& folder) {
    const std::string shown = Shown(folder);
    const int error = ReadError((std::filesystem::path(shown) / kStartupFileName).string());
    if (error == ENOENT) {
        return "数据文件夹“" + shown + "”中没有 " + kStartupFileName + "，" + kEmptyLists +
               "\n请在含有 kio.ini 的数据文件夹中启动 kio，或在启动时给出它：kio 数据文件夹";
    }
    const std::string reason = error != 0 ? "（" + std::generic_category().message(error) + "）" : std::string();
    return "无法读取数据文件夹“" + shown + "”中的 " + kStartupFileName + reason + "，" + kEmptyLists;
}

std::string ChooseDataFolderTitle() {
    return "选择 kio 数据文件夹（含 kio.ini 和速度表文件）";
}

std::string ChosenFolderLacksStartupFileMessage(const std::string& folder) {
    return "所选文件夹“" + folder + "”中没有 " + kStartupFileName + "。\n请选择含有 kio.ini 的数据文件夹。";
}

} // namespace kio
