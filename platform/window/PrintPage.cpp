// Printing on Qt. The printer's part is a module of its own (PrintModule.cpp), loaded with Qt's
// print support when the first page is printed, so that neither costs the program's start-up.
// PDF files come from the layer's own writer (PagePdf.cpp); the test hook still prints through
// QPrinter into a PDF file, because that is the printer's own drawing, which no other test
// reaches.

#include "PrintPage.h"

#include "internal/DialogUnits.h"
#include "internal/PrintModule.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QFile>

#include <cstdlib>
#include <memory>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

PrintDialogHook& PrintHook() {
    static PrintDialogHook hook;
    return hook;
}

// The module's folder is on the program's run path: the build's module folder, or the
// installed one next to bin/. dlopen by name searches its caller's run path, and under a
// sanitizer the caller is the sanitizer's runtime, so the program's own search list is asked
// for and tried in its order.
void* OpenPrintModule() {
    if (void* program = ::dlopen(nullptr, RTLD_NOW)) {
        Dl_serinfo size{};
        if (::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size > 0) {
            const std::unique_ptr<Dl_serinfo, decltype(&std::free)> list(
                static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
            if (list && ::dlinfo(program, RTLD_DI_SERINFOSIZE, list.get()) == 0 &&
                ::dlinfo(program, RTLD_DI_SERINFO, list.get()) == 0) {
                for (unsigned int i = 0; i < list->dls_cnt; ++i) {
                    const std::string path = std::string(list->dls_serpath[i].dls_name) + "/" + kPrintModuleFile;
                    if (::access(path.c_str(), F_OK) == 0)
                        return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
                }
            }
        }
    }
    return ::dlopen(kPrintModuleFile, RTLD_NOW | RTLD_LOCAL);
}

// Loaded once and kept.
PrintPagesFunction PrintModule() {
    static const PrintPagesFunction print = []() -> PrintPagesFunction {
        void* module = OpenPrintModule();
        return module ? reinterpret_cast<PrintPagesFunction>(::dlsym(module, kPrintEntryName)) : nullptr;
    }();
    return print;
}

} // namespace

PageOutput PrintPageWithDialog(const PageDocument& pages, CWnd* parent) {
    const PrintPagesFunction print = PrintModule();
    if (!print)
        return {PageOutputResult::Failed, std::string("找不到打印模块 ") + kPrintModuleFile + "，请重新安装 kio"};
    PrintJob job;
    job.pages = &pages;
    job.font = DialogFont("宋体", 10);
    job.decode = &DecodeText;
    job.title = pages.empty() ? QString() : DecodeText(pages.front().title);
    if (const PrintDialogHook& hook = PrintHook()) {
        const std::optional<std::string> file = hook(pages.empty() ? std::string() : pages.front().title);
        if (!file)
            return {PageOutputResult::Cancelled, {}};
        job.pdfFile = QFile::decodeName(file->c_str());
    } else {
        job.owner = parent && parent->GetSafeHwnd() ? parent->GetSafeHwnd()->widget.data() : nullptr;
    }
    PageOutput output;
    print(job, output);
    return output;
}

void SetPrintDialogHook(PrintDialogHook hook) {
    PrintHook() = std::move(hook);
}
