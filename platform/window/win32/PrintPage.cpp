// The printed page on Windows: not written yet here. Both calls fail with a reason the form
// shows, rather than pretend to have written or printed anything.

#include "PrintPage.h"

#include <utility>

namespace {

PrintDialogHook& PrintHook() {
    static PrintDialogHook hook;
    return hook;
}

const char* const kNotYet = "此版本尚不能在 Windows 上生成 PDF 或打印。";

} // namespace

PageOutput WritePagePdf(const PageDocument&, const std::string&) {
    return {PageOutputResult::Failed, kNotYet};
}

PageOutput PrintPageWithDialog(const PageDocument&, CWnd*) {
    return {PageOutputResult::Failed, kNotYet};
}

void SetPrintDialogHook(PrintDialogHook hook) {
    PrintHook() = std::move(hook);
}
