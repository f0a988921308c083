/*
 * Words what the user reads when a data folder gives no usable kio.ini, telling a missing file,
 * where another folder may help, from one that cannot be read, where the finding is quoted.
 */
#include "StartupMessages.h"

#include "FindingWords.h"
#include "StartupFile.h"

#include <filesystem>
#include <system_error>

namespace kio {
namespace {

constexpr const char* kEmptyLists = "机台、线经、材料、修刀和厚度的列表都是空的。";

// Spells out the current folder for an empty name. The error_code overload reports failure as an
// empty path instead of throwing.
std::string Shown(const std::string& folder) {
    std::error_code error;
    return folder.empty() ? std::filesystem::current_path(error).string() : folder;
}

} // namespace

std::string StartupFileProblemMessage(const std::string& folder, const Finding& problem) {
    const std::string shown = Shown(folder);
    if (problem.code == FindingCode::FileMissing) {
        return "数据文件夹“" + shown + "”中没有 " + kStartupFileName + "，" + kEmptyLists +
               "\n请在含有 kio.ini 的数据文件夹中启动 kio，或在启动时给出它：kio 数据文件夹";
    }
    const std::string reason = "（" + FindingWords(problem) + "）";
    return "无法读取数据文件夹“" + shown + "”中的 " + kStartupFileName + reason + "，" + kEmptyLists;
}

std::string ChooseDataFolderTitle() {
    return "选择 kio 数据文件夹（含 kio.ini 和速度表文件）";
}

std::string ChosenFolderLacksStartupFileMessage(const std::string& folder) {
    return "所选文件夹“" + folder + "”中没有 " + kStartupFileName + "。\n请选择含有 kio.ini 的数据文件夹。";
}

} // namespace kio
