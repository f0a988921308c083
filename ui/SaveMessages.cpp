/*
 * Builds the Chinese texts shown around a save of a speed table or of the rates: refusals,
 * questions and failure reports. The functions only return strings; the caller shows them, reads
 * the answer and decides whether to write or retry. Failure texts are picked by the result code,
 * and Reason adds the system's error where one is known. An outcome that may have harmed the file
 * gets a message of its own, since the common ending states that the old file is unchanged.
 */
#include "SaveMessages.h"

namespace kio {
namespace {

// An error of 0 means that no system reason is known, so the phrase stands alone, without the
// colon.
std::string Reason(const char* what, int error) {
    return error != 0 ? std::string(what) + "：" + ErrorReason(error) : std::string(what);
}

} // namespace

std::string AdminPasswordProblemMessage(const AdminPasswordSetting& setting) {
    const std::string file = kAdminPasswordFileName;
    switch (setting.state) {
    // Leaves the switch for the empty string at the end, so a caller checks the state before
    // showing a box.
    case AdminPasswordState::Set:
        break;
    case AdminPasswordState::Missing:
        return "未设置管理员密码，数据未保存。\n请在数据文件夹中运行 kio --set-admin-password 设置密码。";
    case AdminPasswordState::Unreadable:
        return Reason(("无法读取管理员密码设置 " + file).c_str(), setting.error) + "，数据未保存。";
    case AdminPasswordState::Malformed:
        return "管理员密码设置 " + file + " 无效，数据未保存。\n请运行 kio --set-admin-password 重新设置密码。";
    }
    return {};
}

std::string WrongPasswordMessage() {
    return "密码错误，数据未保存。";
}

std::string SaveFailedMessage(const std::string& fileName, const SaveOutcome& outcome) {
    std::string reason;
    switch (outcome.result) {
    case SaveResult::Saved:
        return {};
    case SaveResult::InvalidName:
        reason = "文件名无效";
        break;
    case SaveResult::OpenFailed:
        reason = Reason("无法创建文件", outcome.error);
        break;
    case SaveResult::WriteFailed:
        reason = Reason("写入失败", outcome.error);
        break;
    case SaveResult::RenameFailed:
        reason = Reason("无法替换原文件", outcome.error);
        break;
    case SaveResult::Locked:
        return FileLockedMessage(fileName);
    // SaveTableProtected asks about Changed and Deleted and retries until neither comes back, so
    // its failure box does not show these two reasons.
    case SaveResult::Changed:
        reason = "文件已被其他程序修改";
        break;
    case SaveResult::Deleted:
        reason = "文件已被其他程序删除";
        break;
    case SaveResult::Damaged:
        return FileDamagedMessage(fileName, outcome);
    }
    // The reasons carry no full stop because this line adds it. A new result that can harm the old
    // file must return earlier, as Damaged does.
    return "无法保存文件 “" + fileName + "”：" + reason + "。\n原文件保持不变。";
}

std::string NoTableSelectedMessage() {
    return "没有选择速度表：请先选择机台、线经和工件材料。数据未保存。";
}

std::string StoreEditedSpeedsQuestion() {
    return "屏幕上的九个速度与速度表中选中的记录不同，还没有导入数据库。\n"
           "保存前先把它们导入数据库吗？\n\n是：导入后保存\n否：不导入，只保存速度表中已有的数据\n取消：不保存";
}

std::string UnsavedTableQuestion(const std::string& fileName) {
    return "速度表 “" + fileName + "” 有导入数据库但尚未保存的修改。\n关闭前保存吗？";
}

std::string TypedSpeedsQuestion(const std::string& fileName) {
    return "第一刀至第九刀中输入的速度还没有导入数据库，速度表 “" + fileName + "” 也未保存。\n关闭前导入并保存吗？";
}

std::string FileChangedQuestion(const std::string& fileName) {
    return "速度表文件 “" + fileName + "” 已被其他程序修改。\n覆盖它的修改吗？";
}

std::string FileDeletedQuestion(const std::string& fileName) {
    return "速度表文件 “" + fileName + "” 已被其他程序删除。\n重新创建它吗？";
}

std::string FileLockedMessage(const std::string& fileName) {
    return "速度表文件 “" + fileName + "” 正在被其他用户保存，数据未保存。\n请稍后再试。";
}

std::string FileDamagedMessage(const std::string& fileName, const SaveOutcome& outcome) {
    const std::string kept =
        outcome.backup.empty() ? "未能保留原来的数据。" : "原来的数据保存在 “" + outcome.backup + "” 中。";
    return "无法保存文件 “" + fileName + "”：" + Reason("写入失败", outcome.error) + "，文件可能已损坏。\n" + kept;
}

std::string RatesSaveFailedMessage(const std::string& fileName, const FileSaveOutcome& outcome) {
    switch (outcome.result) {
    case FileSaveResult::Locked:
        return "费率文件 “" + fileName + "” 正在被其他用户保存，费率未保存。\n请稍后再试。";
    case FileSaveResult::Damaged: {
        const std::string kept =
            outcome.backup.empty() ? "未能保留原来的费率。" : "原来的费率保存在 “" + outcome.backup + "” 中。";
        return "无法保存费率文件 “" + fileName + "”：" + Reason("写入失败", outcome.error) + "，文件可能已损坏。\n" +
               kept;
    }
    // The other results share the text below, which states that the old file is unchanged; one for
    // which that is untrue needs its own case.
    default:
        break;
    }
    return "无法保存费率文件 “" + fileName + "”：" + ErrorReason(outcome.error) + "。\n原文件保持不变。";
}

} // namespace kio
