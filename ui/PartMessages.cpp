/*
 * Words the result of reading a part file, for the form's message boxes and for the drawing
 * dialog, and gives the rounded length that both of them show. No state is kept: each text is
 * built from the summary, error or choices passed in. Paths are cut down to the file name, and a
 * reader's findings are worded by FindingWords or, where the position in the file matters, by
 * FindingWordsAt.
 */
#include "PartMessages.h"

#include "FindingWords.h"
#include "Length.h"
#include "PartReport.h"
#include "Utf8Path.h"

#include <cstdio>

namespace kio {
namespace {

constexpr const char* kUnchanged = "线长、转角和孔数未改动。";

// The name without its folder, by the system's rules (Windows has backslashes too).
std::string FileName(const std::string& path) {
    return Utf8FromPath(PathFromUtf8(path).filename());
}

const char* FormatWords(drawing::PartFormat format) {
    switch (format) {
    case drawing::PartFormat::Dxf:
        return "DXF 图纸";
    case drawing::PartFormat::ThreeB:
        return "3B 程序";
    case drawing::PartFormat::Iso:
        // Iso shares the return after the switch, which also gives a value outside the cases a
        // text.
        break;
    }
    return "ISO 程序";
}

std::string Warnings(const drawing::PartSummary& part) {
    std::string text;
    if (!part.warnings.empty()) {
        text = "\n\n注意：";
        for (const Finding& warning : part.warnings) {
            text += "\n· " + FindingWords(warning);
        }
    }
    return text;
}

std::string FileLine(const drawing::PartSummary& part) {
    return "文件：" + FileName(part.file) + "（" + FormatWords(part.format) + "）";
}

} // namespace

double PartFieldLength(const drawing::PartSummary& part) {
    // The form keeps this value and later compares it with its length for equality before it names
    // the part in a quote, so the dialog and the form must both take the length from here.
    return RoundToMicrometre(part.length);
}

std::string PartReadMessage(const drawing::PartSummary& part) {
    std::size_t closed = 0;
    for (const drawing::Contour& contour : part.contours) {
        closed += contour.closed ? 1 : 0;
    }
    std::string text = "已从零件图读入线长、转角和孔数。\n" + FileLine(part) + "\n";
    // At a scale of exactly 1 the drawing's units are millimetres and the line is left out. %g
    // prints 25.4 without trailing zeros.
    if (part.unitScale != 1) {
        char scale[40];
        std::snprintf(scale, sizeof scale, "%g", part.unitScale);
        text += "单位：每个图纸单位 " + std::string(scale) + " mm\n";
    }
    text += "轮廓：" + std::to_string(part.contours.size()) + " 个，其中闭合 " + std::to_string(closed) + " 个\n";
    text += "线长：" + drawing::FormatMm(part.length) + " mm\n";
    text += "转角：" + std::to_string(part.corners) + "\n";
    text += "孔数：" + std::to_string(part.holes) + "\n";
    text += "工时要按 计算 才会重新算出。";
    // The warnings bring their own blank line and heading, and add nothing when there are none.
    return text + Warnings(part);
}

std::string PartFileWords(const std::string& path, drawing::PartFormat format) {
    return FileName(path) + "（" + FormatWords(format) + "）";
}

std::string DrawingUnitWords(double unitScale) {
    for (const PartUnitChoice& unit : kPartUnits) {
        // The lookup gives an optional, and an empty one equals no number, so a name without a
        // scale is passed over. The comparison is exact; a scale that matches no listed unit is
        // shown as a number below.
        if (drawing::UnitScaleFromName(unit.name) == unitScale) {
            return std::string("图纸单位（") + unit.name + "）";
        }
    }
    char scale[40];
    std::snprintf(scale, sizeof scale, "%g", unitScale);
    return "图纸单位（每单位 " + std::string(scale) + " mm）";
}

std::string PartDialogNote(const drawing::PartSummary& part) {
    std::size_t closed = 0;
    for (const drawing::Contour& contour : part.contours) {
        closed += contour.closed ? 1 : 0;
    }
    std::string text = "轮廓：" + std::to_string(part.contours.size()) + " 个，其中闭合 " + std::to_string(closed) +
                       " 个。按 确定 填入线长、转角和孔数，工时要按 计算 才会重新算出。";
    // Once the gapped lines are cut as well, they are part of the length and the advice to switch
    // the linetypes would be pointless.
    if (part.leftOut.gapped > 0 && !part.leftOut.gappedCut) {
        text += "\n未切割的中心线、虚线等：" + std::to_string(part.leftOut.gapped) + " 个（" +
                drawing::FormatMm(part.leftOut.gappedLength) + " mm，图中灰色），线型选“全部线型”时切割。";
    }
    if (!part.warnings.empty()) {
        text += "\n注意：";
        for (std::size_t i = 0; i < part.warnings.size(); ++i) {
            // The warnings share one line here, separated by semicolons, while the message box
            // gives each its own.
            text += (i > 0 ? "；" : "") + FindingWords(part.warnings[i]);
        }
    }
    return text;
}

std::string PartDialogProblem(const drawing::PartError& error, const PartChoices& choices) {
    constexpr const char* kCannotFill = "线长、转角和孔数不能填入。";
    if (error.code == drawing::PartErrorCode::NothingToCut) {
        // A part without layers counts as having one chosen, since there is no box to tick.
        bool anyLayer = choices.layers.empty();
        for (const bool taken : choices.layers) {
            anyLayer = anyLayer || taken;
        }
        // Tested before the linetypes, because changing those cannot help while no layer is
        // ticked. Layers {false, false} give the advice on layers, {true, false} with solid lines
        // the advice on linetypes, and {true, false} with all linetypes only the finding itself.
        if (!anyLayer) {
            return std::string("没有勾选图层，没有要切割的线：") + kCannotFill + "请至少勾选一个图层。";
        }
        if (choices.linetypes == drawing::PartLinetypes::Solid) {
            return FindingWords(error.finding) + "：" + kCannotFill + "线型可以选“全部线型”。";
        }
    }
    return FindingWords(error.finding) + "：" + kCannotFill;
}

std::string PartRefusedMessage(const std::string& path, const drawing::PartError& error) {
    return "无法读取零件图 “" + FileName(path) + "”，" + kUnchanged + "\n\n" + FindingWordsAt(error.finding);
}

std::string PartSeveralFilesMessage(unsigned count) {
    return "一次只能读入一个零件图，拖入的是 " + std::to_string(count) + " 个文件；" + kUnchanged +
           "\n请只拖入一个 DXF、3B 或 ISO 文件。";
}

} // namespace kio
