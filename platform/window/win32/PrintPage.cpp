// Printing on Windows. The pages become plain sheets for the system's side (NativePrint.cpp),
// which shows the print dialog and draws them with GDI. PDF files come from the layer's own
// writer (PagePdf.cpp), which the test hook prints into: no printer needs to be installed.

#include "PrintPage.h"

#include "internal/NativePrint.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

namespace {

PrintDialogHook& PrintHook() {
    static PrintDialogHook hook;
    return hook;
}

native::PrintAlign AlignmentOf(PageAlign align) {
    switch (align) {
    case PageAlign::Centre:
        return native::PrintAlign::Centre;
    case PageAlign::Right:
        return native::PrintAlign::Right;
    case PageAlign::Left:
        break;
    }
    return native::PrintAlign::Left;
}

std::vector<native::PrintSheet> Sheets(const PageDocument& pages) {
    std::vector<native::PrintSheet> sheets;
    for (const PageLayout& page : pages) {
        native::PrintSheet& sheet = sheets.emplace_back();
        for (const PageText& text : page.texts)
            sheet.texts.push_back(
                {text.x, text.y, text.width, text.points, text.bold, AlignmentOf(text.align), DecodeText(text.text)});
        for (const PageRule& rule : page.rules)
            sheet.rules.push_back({rule.x1, rule.y1, rule.x2, rule.y2});
    }
    return sheets;
}

} // namespace

PageOutput PrintPageWithDialog(const PageDocument& pages, CWnd* parent) {
    const std::string title = pages.empty() ? std::string() : pages.front().title;
    if (const PrintDialogHook& hook = PrintHook()) {
        const std::optional<std::string> file = hook(title);
        if (!file)
            return {PageOutputResult::Cancelled, {}};
        return WritePagePdf(pages, *file);
    }
    void* owner = parent && parent->GetSafeHwnd() ? parent->GetSafeHwnd()->native : nullptr;
    std::string reason;
    switch (native::PrintSheets(owner, DecodeText(title), Sheets(pages), reason)) {
    case native::PrintOutcome::Done:
        break;
    case native::PrintOutcome::Cancelled:
        return {PageOutputResult::Cancelled, {}};
    case native::PrintOutcome::Failed:
        return {PageOutputResult::Failed, reason};
    }
    return {};
}

void SetPrintDialogHook(PrintDialogHook hook) {
    PrintHook() = std::move(hook);
}
