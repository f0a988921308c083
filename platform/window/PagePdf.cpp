// The quote's PDF pages, written by the layer's own writer on every system, so that a page
// comes out the same wherever it is made.

#include "PrintPage.h"

#include "ErrorReason.h"
#include "FileSave.h"
#include "internal/PdfWriter.h"

#include <cstdint>
#include <span>

namespace {

std::string Reason(const char* what, int error) {
    return error != 0 ? std::string(what) + "：" + kio::ErrorReason(error) : std::string(what);
}

std::string SaveFailure(const kio::FileSaveOutcome& outcome) {
    switch (outcome.result) {
    case kio::FileSaveResult::Saved:
        break;
    case kio::FileSaveResult::Refused: // no check is asked for
    case kio::FileSaveResult::OpenFailed:
        return Reason("无法创建文件", outcome.error);
    case kio::FileSaveResult::WriteFailed:
        return Reason("写入失败", outcome.error) + "，原文件保持不变";
    case kio::FileSaveResult::RenameFailed:
        return Reason("无法替换原文件", outcome.error) + "，原文件保持不变";
    case kio::FileSaveResult::Locked:
        return "文件正在被其他程序保存，请稍后再试";
    case kio::FileSaveResult::Damaged:
        return Reason("写入失败", outcome.error) + "，文件可能已损坏" +
               (outcome.backup.empty() ? std::string() : "；原来的内容保存在 “" + outcome.backup + "” 中");
    }
    return {};
}

} // namespace

PageOutput WritePagePdf(const PageDocument& pages, const std::string& path) {
    const std::string bytes = PdfDocumentBytes(pages);
    const kio::FileSaveOutcome saved =
        kio::SaveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (saved.result != kio::FileSaveResult::Saved)
        return {PageOutputResult::Failed, SaveFailure(saved)};
    return {};
}
