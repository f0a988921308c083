/*
 * Words each way a paste into the speed list can end: no text, a block that does not fit, no
 * change, an unusual speed, or the question before storing. PasteSlice in the form tries them in
 * that order and stores only after the question is accepted. The functions change nothing
 * themselves. Rows and passes in SliceRowChange count from 0 and are shown plus one, whereas the
 * other functions print the numbers they are given.
 */
#include "SliceMessages.h"

#include "ExactNumber.h"

namespace kio {
namespace {

constexpr const char* kRefused = "剪贴板中的内容不能粘贴到速度列表：";
constexpr std::size_t kShownCellBytes = 40;

// A long cell is cut at a character boundary so that the message stays readable.
std::string ShownCell(const std::string& text) {
    if (text.size() <= kShownCellBytes)
        return text;
    std::size_t end = kShownCellBytes;
    // In UTF-8 a continuation byte has the top bits 10, so the cut moves back until the first
    // dropped byte starts a character. With 20 three-byte characters, byte 40 is inside the one
    // starting at 39, so 13 whole characters stay.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "…";
}

// Cell 1 is the thickness, so the pass is one less than the cell: cell 4 is pass 3.
std::string Where(const SliceTextProblem& problem) {
    return "第 " + std::to_string(problem.line) + " 行第 " + std::to_string(problem.cell) + " 格（第 " +
           std::to_string(problem.cell - 1) + " 刀）";
}

} // namespace

std::string NoSliceTextMessage() {
    return "剪贴板中没有文字可以粘贴。\n请在表格软件中复制 20 行（厚度和九刀速度）后再粘贴。";
}

std::string SliceUnusualSpeedMessage(int row, int pass, UnusualSpeed kind, double speed) {
    const std::string cell = "第 " + std::to_string(row) + " 行第 " + std::to_string(pass) + " 刀的速度 ";
    switch (kind) {
    case UnusualSpeed::NotFinite:
        return cell + FormatExactNumber(speed) +
               " 不是有限的数（inf 或 nan），窗口无法计算，未粘贴。\n请用 kio-table import --allow-unusual "
               "导入这类数值。";
    case UnusualSpeed::Negative:
        return cell + FormatExactNumber(speed) + " 是负数，未粘贴。";
    case UnusualSpeed::AboveLimit:
        return cell + FormatExactNumber(speed) + " 超过 " + FormatExactNumber(kSpeedLimit) +
               " mm/min，多半是小数点或位数打错了，未粘贴。\n确实需要这样的数值时，请用 kio-table import "
               "--allow-unusual "
               "导入。";
    }
    return {};
}

std::string SliceRefusedMessage(const SliceTextProblem& problem) {
    switch (problem.error) {
    // Here line is the number of rows found, and for ColumnCount cell is the number of cells
    // found; neither is a position.
    case SliceTextError::RowCount:
        return kRefused + std::string("共有 ") + std::to_string(problem.line) +
               " 行；应为 20 行速度（厚度和九刀速度），前面可另带一行标题。\n速度表没有改动。";
    case SliceTextError::ColumnCount:
        return kRefused + std::string("第 ") + std::to_string(problem.line) + " 行有 " + std::to_string(problem.cell) +
               " 格，应有 10 格（厚度和九刀速度，以制表符分隔）。\n速度表没有改动。";
    case SliceTextError::NotANumber:
        return kRefused + Where(problem) + " “" + ShownCell(problem.text) + "” 不是一个数。\n速度表没有改动。";
    case SliceTextError::OutOfRange:
        return kRefused + Where(problem) + " “" + ShownCell(problem.text) + "” 超出了数的范围。\n速度表没有改动。";
    }
    return kRefused;
}

std::string SliceUnchangedMessage() {
    return "粘贴的速度与列表中的相同，没有要存入的改动。";
}

std::string SlicePasteQuestion(const SlicePasteView& view, const std::vector<SliceRowChange>& changes) {
    std::string text = "粘贴将改变速度表（修刀 “" + view.trimEntry + "”，开口 “" + view.openingName + "”）中的 " +
                       std::to_string(changes.size()) + " 条记录：\n";
    for (const SliceRowChange& change : changes) {
        const auto row = static_cast<std::size_t>(change.thickness);
        // A row without an entry, or with an empty one, is named by its number: thickness 4
        // becomes "第 5 行".
        const std::string entry = row < view.thicknessEntries.size() ? view.thicknessEntries[row] : std::string();
        text += "厚度 " + (entry.empty() ? "第 " + std::to_string(change.thickness + 1) + " 行" : entry) + "：第 ";
        for (std::size_t i = 0; i < change.passes.size(); ++i)
            text += (i == 0 ? "" : "、") + std::to_string(change.passes[i] + 1);
        text += " 刀\n";
    }
    // Only a warning: PasteSlice stores by row position, whatever thickness the pasted text names.
    if (!view.thicknessMismatch.empty())
        text += "注意：粘贴内容的厚度与列表不一致（" + view.thicknessMismatch + "）；速度按行的顺序存入。\n";
    return text + "存入内存中的速度表吗？（写入文件仍需 “保存”。）";
}

} // namespace kio
