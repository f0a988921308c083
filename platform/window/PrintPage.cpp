// The page on Qt's printer. It is set to draw on the whole sheet (no margins of its own), so
// the page's millimetres are measured from the corner of the paper; the page keeps its own
// margins. Texts use the dialogs' Song-style font. PDF files come from the layer's own writer
// (PagePdf.cpp); the test hook still prints through QPrinter into a PDF file, because that is
// the printer's own drawing, which no other test reaches.

#include "PrintPage.h"

#include "internal/DialogUnits.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kLineHeightFactor = 1.6; // of the font's size: room for CJK ascenders and descenders
constexpr double kMmPerPoint = kMmPerInch / 72.0;
constexpr double kRuleWidthMm = 0.25;

PrintDialogHook& PrintHook() {
    static PrintDialogHook hook;
    return hook;
}

Qt::Alignment AlignmentOf(PageAlign align) {
    switch (align) {
    case PageAlign::Centre:
        return Qt::AlignHCenter;
    case PageAlign::Right:
        return Qt::AlignRight;
    case PageAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

void DrawPage(const PageLayout& page, QPainter& painter, double perMm) {
    const QFont base = DialogFont("宋体", 10);
    QPen pen(Qt::black);
    pen.setWidthF(kRuleWidthMm * perMm);
    painter.setPen(pen);
    for (const PageRule& rule : page.rules)
        painter.drawLine(QPointF(rule.x1 * perMm, rule.y1 * perMm), QPointF(rule.x2 * perMm, rule.y2 * perMm));
    for (const PageText& text : page.texts) {
        QFont font = base;
        font.setPointSizeF(text.points);
        font.setBold(text.bold);
        painter.setFont(font);
        const QRectF box(text.x * perMm, text.y * perMm, text.width * perMm,
                         text.points * kMmPerPoint * kLineHeightFactor * perMm);
        const Qt::Alignment alignment = AlignmentOf(text.align) | Qt::AlignTop;
        painter.drawText(box, static_cast<int>(alignment.toInt()) | Qt::TextSingleLine, DecodeText(text.text));
    }
}

// Draws the pages on a device whose painter origin is the sheet's top left corner.
bool DrawPages(const PageDocument& pages, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double perMm = device.logicalDpiX() / kMmPerInch;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        DrawPage(pages[i], painter, perMm);
    }
    return painter.end();
}

QString DocumentTitle(const PageDocument& pages) {
    return pages.empty() ? QString() : DecodeText(pages.front().title);
}

void SetWholeA4Sheet(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

} // namespace

PageOutput PrintPageWithDialog(const PageDocument& pages, CWnd* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocumentTitle(pages));
    printer.setFullPage(true);
    SetWholeA4Sheet(printer);
    if (const PrintDialogHook& hook = PrintHook()) {
        const std::optional<std::string> file = hook(pages.empty() ? std::string() : pages.front().title);
        if (!file)
            return {PageOutputResult::Cancelled, {}};
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QFile::decodeName(file->c_str()));
    } else {
        QWidget* owner = parent && parent->GetSafeHwnd() ? parent->GetSafeHwnd()->widget.data() : nullptr;
        QPrintDialog dialog(&printer, owner);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return {PageOutputResult::Cancelled, {}};
    }
    if (!DrawPages(pages, printer))
        return {PageOutputResult::Failed, "打印机无法开始打印"};
    return {};
}

void SetPrintDialogHook(PrintDialogHook hook) {
    PrintHook() = std::move(hook);
}
