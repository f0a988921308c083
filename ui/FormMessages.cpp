/*
 * Builds the texts of two notices from the strings passed in; an empty restored entry is worded as
 * there having been no selection.
 */
#include "FormMessages.h"

namespace kio {

std::string NoSuchEntryMessage(const std::string& listName, const std::string& typed, const std::string& restored) {
    const std::string shown = restored.empty() ? "原来的选择（无）" : "原来的选择 “" + restored + "”";
    return "“" + listName + "” 列表中没有 “" + typed + "” 这一项。\n已恢复为" + shown + "；请从列表中选择。";
}

std::string ResultOutOfRangeMessage() {
    return "计算结果超出范围：线长和速度得出的时间太大，无法显示。\n各刀时间和工时已清零；请检查线长和速度。";
}

} // namespace kio
