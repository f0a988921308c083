/*
 * Turns the outcome of reading a speed table into the text of a notice. A switch over the result
 * picks the sentence, and a shared helper adds which speeds remain on screen when none was
 * replaced. An empty string means there is nothing to tell; showing the text is left to the
 * caller.
 */
#include "LoadMessages.h"
#include "ExactNumber.h"
#include "UnusualSpeed.h"

#include "SaveMessages.h"

namespace kio {
namespace {

// What the speeds on screen are now, since the load replaced none of them.
std::string StillShown(bool hadTable) {
    return hadTable ? "屏幕和列表上仍是之前显示的速度" : "屏幕和列表上的速度全为 0";
}

} // namespace

std::string TableLoadNotice(const std::string& fileName, const LoadOutcome& outcome, bool hadTable) {
    const std::string file = "“" + fileName + "”";
    switch (outcome.result) {
    case LoadResult::Loaded:
        return {};
    case LoadResult::CreatedEmpty:
    case LoadResult::Missing:
        return "速度表文件 " + file + " 不存在，已新建一个空文件。\n" + StillShown(hadTable) +
               "；保存会把这些速度写入 " + file + "。";
    case LoadResult::Short:
        // The integer division drops a value that was cut off: with 8-byte doubles, 20 bytes count
        // as 2 speeds.
        return "速度表文件 " + file + " 不完整：只读到 " + std::to_string(outcome.bytesRead / sizeof(double)) +
               " 个速度值（共 " + std::to_string(kValueCount) + " 个）。\n读到的速度已替换，其余的" +
               (hadTable ? "仍是之前显示的速度" : "为 0") + "；保存会把这样拼成的整张表写入 " + file + "。";
    case LoadResult::OpenFailed:
        return "无法读取速度表文件 " + file + "：" + ErrorReason(outcome.error) + "。\n" + StillShown(hadTable) +
               "；保存会把这些速度写入 " + file + "。";
    case LoadResult::InvalidName:
        // With such a name saving is impossible too, so this text promises no write to the file.
        return "速度表文件名 " + file + " 无效（不能为空，不能含有 “/”）。\n" + StillShown(hadTable) + "；无法保存。";
    }
    // Reached by a result that no case above handles; it gives no notice.
    return {};
}

std::string UnusualSpeedsNotice(const std::string& fileName, const UnusualSpeedsSeen& seen) {
    return "速度表 “" + fileName + "” 中有 " + std::to_string(seen.count) + " 个异常的速度（负数、inf 或 nan，或超过 " +
           FormatExactNumber(kSpeedLimit) + " mm/min），第一个在 修刀 " + seen.trim + "、" + seen.opening + "、厚度 " +
           seen.thickness + " 的第 " + std::to_string(seen.pass) + " 刀：" + FormatExactNumber(seen.speed) +
           "。\n计算仍按表中的数值进行，请检查这张表（kio-table check 会列出全部）。";
}

} // namespace kio
