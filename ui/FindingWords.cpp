/*
 * Turns a finding, which is a code with a list of text values and a position, into a Chinese
 * sentence for the user. FindingWords picks the sentence by code and fills in the values by index,
 * PositionWords describes the place, and FindingWordsAt joins the two. The meaning of each index
 * depends on the code, so whoever creates a finding and the case that words it must agree on the
 * order of the values. Nothing is parsed or computed from the values here; they are inserted as
 * the text they already are. The helpers at the top hold phrases shared by several cases.
 */
#include "FindingWords.h"

#include "FindingText.h"

namespace kio {
namespace {

std::string Quoted(const std::string& text) {
    return "“" + text + "”";
}

// "，实为“x”" or "，实为行尾".
std::string Found(const Finding& finding, std::size_t index) {
    // An empty value is the signal that the line ended where something else was expected; it is
    // worded as such instead of as an empty pair of quotes.
    const std::string& found = FindingValue(finding, index);
    return "，实为" + (found.empty() ? std::string("行尾") : Quoted(found));
}

// The upper bound is an optional third value: with "100" there the phrase is "，且不大于 100", and with
// two values it is empty, so the sentence ends after the lower bound.
std::string AtMost(const Finding& finding) {
    return finding.values.size() > 2 ? "，且不大于 " + FindingValue(finding, 2) : std::string();
}

// Value 0 is how many were skipped and value 1 what they are: "3" and "CIRCLE" with the reason
// "半径不为正" give "跳过 3 个 CIRCLE（半径不为正）".
std::string Skipped(const Finding& finding, const char* why) {
    return "跳过 " + FindingValue(finding, 0) + " 个 " + FindingValue(finding, 1) + "（" + why + "）";
}

// Unlike PositionWords this does not test for 0, so a finding worded with it needs its line set.
std::string AtLine(const Finding& finding) {
    return "第 " + std::to_string(finding.position.line) + " 行";
}

} // namespace

std::string FindingWords(const Finding& finding) {
    const auto v = [&finding](std::size_t index) { return FindingValue(finding, index); };
    // There is no default label, so a compiler that checks switches over enumerations can report a
    // code without a case.
    switch (finding.code) {
    case FindingCode::FileMissing:
        return "文件不存在";
    case FindingCode::FileAccessDenied:
        return "没有读取权限";
    case FindingCode::FileIsFolder:
        return "这是文件夹，不是文件";
    case FindingCode::FileNotRegular:
        return "这不是普通文件";
    case FindingCode::FileTooLarge:
        return "文件大于 " + v(0) + " MB";
    case FindingCode::FileReadFailed:
        return "读取失败（错误号 " + v(0) + "）";
    case FindingCode::PartUnknownFormat:
        return "既不是 DXF 图纸，也不是 3B 或 ISO（G 代码）程序";
    case FindingCode::PartNothingToCut:
        return "没有找到要切割的轮廓";
    case FindingCode::DxfBinary:
        return "这是二进制 DXF，只能读取 ASCII DXF（请把图纸另存为 ASCII DXF）";
    case FindingCode::DxfGroupCode:
        return "应为组码（-5 到 1071 的整数），实为" + Quoted(v(0));
    case FindingCode::DxfGroupValue:
        return "组码 " + v(0) + " 缺少值，文件已结束";
    case FindingCode::DxfNumber:
        // Value 0 is the group code and value 1 the text found in place of a number.
        return "组码 " + v(0) + " 应为数字，实为" + Quoted(v(1));
    case FindingCode::DxfInteger:
        return "组码 " + v(0) + " 应为整数";
    case FindingCode::DxfSectionStart:
        return "段应以组码 0 开始，实为组码 " + v(0);
    case FindingCode::DxfSectionOrEof:
        return "应为 SECTION 或 EOF，实为" + Quoted(v(0));
    case FindingCode::DxfSectionName:
        return "缺少段名（组码 2）";
    case FindingCode::DxfBlockName:
        return "块名为空或与已有的块重名";
    case FindingCode::DxfEntityStart:
        return "图元应以组码 0 开始，实为组码 " + v(0);
    case FindingCode::DxfNestingTooDeep:
        return "块的嵌套超过 " + v(0) + " 层";
    case FindingCode::DxfTooManyPieces:
        return "展开块之后图元超过 " + v(0) + " 个";
    case FindingCode::DxfEndsInSection:
        return "文件在段中间结束（可能不完整）";
    case FindingCode::DxfNoEof:
        return "文件没有 EOF 结束标记（可能不完整）";
    case FindingCode::DxfUnknownUnit:
        return "未知的图纸单位 $INSUNITS " + v(0) + "，按 mm 计";
    case FindingCode::DxfSplineFitPoints:
        return AtLine(finding) + "的 SPLINE 只有拟合点：按各点之间的直线计算";
    case FindingCode::DxfInsertUndefined:
        return AtLine(finding) + "插入的块" + Quoted(v(0)) + "没有定义，已跳过";
    case FindingCode::DxfInsertItself:
        return AtLine(finding) + "插入的块" + Quoted(v(0)) + "插入了自身，已跳过";
    case FindingCode::DxfSkippedRadius:
        return Skipped(finding, "半径不为正");
    case FindingCode::DxfSkippedMesh:
        return Skipped(finding, "网格，不是切割路径");
    case FindingCode::DxfSkippedVertex:
        return Skipped(finding, "多段线之外的顶点");
    case FindingCode::DxfSkippedUnsupported:
        return Skipped(finding, "不支持");
    case FindingCode::DxfSkippedAxes:
        return Skipped(finding, "轴无效");
    case FindingCode::DxfSkippedSplineKnots:
        return Skipped(finding, "节点、阶数与控制点不一致");
    case FindingCode::DxfSkippedSplineWeights:
        return Skipped(finding, "权重无效");
    case FindingCode::DxfSkippedNoBlockName:
        return Skipped(finding, "没有块名");
    case FindingCode::DxfSkippedSplineDegree:
        // This reason is built from values 2 and 3, the degree found and the highest supported.
        // The temporary string behind c_str() lives until the whole return expression is
        // evaluated, by which time Skipped has copied it into its result.
        return Skipped(finding, ("阶数 " + v(2) + " 高于支持的 " + v(3)).c_str());
    case FindingCode::ThreeBSymbol:
        // The expected symbol takes index 0 here, which moves the text found to index 1; the 3B
        // cases below with a fixed expectation have it at index 0.
        return "应为 " + v(0) + Found(finding, 1);
    case FindingCode::ThreeBCommand:
        return "应为 B（3B 指令）、D 或 DD" + Found(finding, 0);
    case FindingCode::ThreeBSecondB:
        return "应为第二个 B" + Found(finding, 0);
    case FindingCode::ThreeBThirdB:
        return "应为第三个 B（计数长度 J）" + Found(finding, 0);
    case FindingCode::ThreeBDirection:
        return "应为计数方向 GX 或 GY" + Found(finding, 0);
    case FindingCode::ThreeBMoveKind:
        return "应为 L1–L4、SR1–SR4 或 NR1–NR4" + Found(finding, 0);
    case FindingCode::ThreeBQuadrant:
        return "应为象限 1 到 4" + Found(finding, 0);
    case FindingCode::ThreeBDigits:
        return "数字最多 12 位" + Found(finding, 0);
    case FindingCode::ThreeBLineAxis:
        return "直线应沿它移动的轴计数（B x 或 B y 为 0）";
    case FindingCode::ThreeBArcStart:
        return "圆弧的起点不能在圆心上（B x、B y 不能都为 0）";
    case FindingCode::ThreeBArcCount:
        // Counted along one axis, each quarter of a circle covers one radius, so a full turn
        // covers four: with radius 5 the count can reach 20.
        return "计数长度 J 不能超过整个圆（4 倍半径）";
    case FindingCode::ThreeBNoEnd:
        return "程序没有结束标记 DD（可能不完整）";
    case FindingCode::ThreeBJumpAtEnd:
        return "最后一个停止 D 之后的移动按跳步计（不切割）";
    case FindingCode::IsoCommentOpen:
        return "注释缺少“)”" + Found(finding, 0);
    case FindingCode::IsoWord:
        return "应为指令字（一个字母加一个数）" + Found(finding, 0);
    case FindingCode::IsoNumber:
        return v(0) + " 之后应为 1 到 15 位数字" + Found(finding, 1);
    case FindingCode::IsoArcCentreOrRadius:
        return "圆弧缺少圆心（I、J）或半径（R）";
    case FindingCode::IsoArcRadiusZero:
        // With the end on the start, a radius alone does not fix the centre, as circles in every
        // direction would fit.
        return "用 R 给出的圆弧，终点须离开起点，且 R 不能为 0";
    case FindingCode::IsoArcRadiusShort:
        // A chord is at most twice the radius, so an end point 10 mm away needs R of at least 5.
        return "圆弧半径 R 至少应为到终点距离的一半";
    case FindingCode::IsoArcCentreAtStart:
        return "圆心 I、J 不能在圆弧的起点上";
    case FindingCode::IsoOtherPlane:
        return "其他平面（G18/G19）中的移动按其 XY 路径计";
    case FindingCode::IsoTaper:
        return "锥度移动（U/V）按其 XY 路径计";
    case FindingCode::IsoArcsOffCircle:
        return v(0) + " 段圆弧的终点偏离其圆超过 0.01 mm";
    case FindingCode::PiecesOutOfRange:
        return "跳过 " + v(0) + " 个坐标超出范围的图元";
    case FindingCode::PiecesZeroLength:
        return "跳过 " + v(0) + " 个长度为零的图元";
    case FindingCode::PiecesTooShort:
        return "跳过 " + v(0) + " 个短于容差的图元";
    case FindingCode::DuplicateEntities:
        return v(0) + " 个重复的图元只计一次";
    case FindingCode::GapNotClosed:
        // The sentence order differs from the value order: value 0 is the gap's width, and 1 and 2
        // are its X and Y. "0.3", "10", "20" read as "(10, 20) 处有 0.3 mm 的缺口".
        return "(" + v(1) + ", " + v(2) + ") 处有 " + v(0) + " mm 的缺口未闭合（大于容差）";
    case FindingCode::MoreGapsNotClosed:
        return "另有 " + v(0) + " 个缺口未闭合";
    case FindingCode::ImplausibleExtents:
        return "零件尺寸 " + v(0) + " × " + v(1) + " mm 不像线切割零件，请检查图纸的单位";
    case FindingCode::EndsMeet:
        // Value 0 is the number of end points, 1 and 2 the place, and 3 the source lines of the
        // entities, already joined into one text.
        return "(" + v(1) + ", " + v(2) + ") 处有 " + v(0) + " 个端点相接（第 " + v(3) +
               " 行的图元），已按最近的端点配对";
    case FindingCode::MoreEndsMeet:
        return "另有 " + v(0) + " 处三个以上端点相接";
    case FindingCode::LineNotKeyValue:
        return "应为“键 = 值”或以 # 开头的注释";
    case FindingCode::KeyMissing:
        return "“=”前缺少键名";
    case FindingCode::UnknownKey:
        return "未知的键" + Quoted(v(0));
    case FindingCode::MachineEntryMissing:
        return "machine_rate. 之后缺少机台";
    case FindingCode::ValueTooLong:
        return Quoted(v(0)) + "超过 " + v(1) + " 个字符";
    case FindingCode::NotANumber:
        return Quoted(v(0)) + "不是数字";
    case FindingCode::NumberBelow:
        // The bound itself is allowed here, while the next case excludes it. For "-1", "0", "100"
        // the text is "“-1”超出范围：须不小于 0，且不大于 100".
        return Quoted(v(0)) + "超出范围：须不小于 " + v(1) + AtMost(finding);
    case FindingCode::NumberNotAbove:
        return Quoted(v(0)) + "超出范围：须大于 " + v(1) + AtMost(finding);
    case FindingCode::QuoteNotClosed:
        return "第 " + v(0) + " 个字符处的引号没有闭合";
    case FindingCode::TextAfterQuote:
        return "第 " + v(0) + " 个字符处的闭合引号之后还有文字";
    case FindingCode::TooManyColumns:
        // A decimal comma splits one number into two cells, 12,5 becoming 12 and 5, which is why
        // the surplus of columns comes with this hint and the shortage below does not.
        return "这一行有 " + v(0) + " 列，应为 " + v(1) + " 列（小数点请写 12.5，不要写成 12,5）";
    case FindingCode::TooFewColumns:
        return "这一行有 " + v(0) + " 列，应为 " + v(1) + " 列";
    case FindingCode::OpeningUnknown:
        return Quoted(v(0)) + "不是 " + v(1) + " 之一";
    case FindingCode::LengthMissing:
        return "需要线长或零件文件";
    case FindingCode::QuantityNotWhole:
        return Quoted(v(0)) + "不是不小于 1 的整数";
    case FindingCode::CsvSeparatorExpected:
        return "带引号的单元格之后应为分隔符或行尾";
    case FindingCode::CsvQuoteNotClosed:
        return "从这里开始的带引号的单元格没有闭合引号";
    case FindingCode::CsvNoHeader:
        return "没有标题行，应为 " + v(0);
    case FindingCode::CsvUnknownColumn:
        return "未知的列" + Quoted(v(0)) + "，应为 " + v(1);
    case FindingCode::CsvColumnTwice:
        // The column number of the other occurrence is optional and is added when a second value
        // is present.
        return "列" + Quoted(v(0)) + "出现了两次" +
               (finding.values.size() > 1 ? "（另一次是第 " + v(1) + " 列）" : std::string());
    case FindingCode::CsvColumnMissing:
        return "标题行中没有列" + Quoted(v(0)) + "，应有 " + v(1);
    case FindingCode::CsvCellCount:
        return "有 " + v(0) + " 个单元格，应与标题行一样有 " + v(1) + " 个";
    case FindingCode::CsvNotAnIndex:
        return Quoted(v(0)) + "不是序号，应为 0 到 " + v(1);
    case FindingCode::CsvRecordTwice:
        // Value 1 is printed without a label between the other two, so its text has to make sense
        // by itself; the same holds for value 3 of CsvRecordsMissing.
        return "记录（修刀 " + v(0) + "、" + v(1) + "、厚度 " + v(2) + "）出现了两次（第一次在第 " + v(3) + " 行）";
    case FindingCode::CsvSpeedOutOfRange:
        return Quoted(v(0)) + "超出双精度数的范围";
    case FindingCode::CsvSpeedNegative:
        return Quoted(v(0)) + "是负数";
    case FindingCode::CsvSpeedNotFinite:
        return Quoted(v(0)) + "不是有限的速度";
    case FindingCode::CsvSpeedAboveLimit:
        return Quoted(v(0)) + "超过 " + v(1) + " mm/min";
    case FindingCode::CsvSpeedNotANumber:
        return Quoted(v(0)) + "不是数字，应为 12.5 或 1e-3 这样的小数（小数点用“.”）、inf、-inf 或 nan";
    case FindingCode::CsvRecordsMissing:
        // Value 1, the total, is printed before value 0, the number missing. The ranges named in
        // the sentence make 9 × 3 × 20 = 540 combinations, and values 2 to 4 identify the first
        // one absent.
        return "共 " + v(1) + " 条记录，缺少 " + v(0) + " 条，第一条是修刀 " + v(2) + "、" + v(3) + "、厚度 " + v(4) +
               "；每个修刀 0–8、开口 0–2、厚度 0–19 都应有一行";
    case FindingCode::CsvNoEntry:
        // Value 1 is the last valid index, not the number of entries: with 12 entries it has to be
        // "11".
        return Quoted(v(0)) + "不是 kio.ini 中有表行的条目，应为条目文字或 #0 到 #" + v(1);
    case FindingCode::CsvNoJobs:
        return "标题行之后没有作业";
    }
    // A code that no case handles falls through to its name, so the user still gets some text.
    return FindingName(finding.code);
}

std::string PositionWords(const SourcePosition& position) {
    std::string text;
    if (position.line > 0)
        text += "第 " + std::to_string(position.line) + " 行";
    if (position.column > 0)
        text += "第 " + std::to_string(position.column) + " 列";
    if (!position.field.empty())
        text += "（" + position.field + "）";
    return text;
}

std::string FindingWordsAt(const Finding& finding) {
    const std::string where = PositionWords(finding.position);
    return where.empty() ? FindingWords(finding) : where + "：" + FindingWords(finding);
}

} // namespace kio
