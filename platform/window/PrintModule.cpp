// The page on Qt's printer. It is set to draw on the whole sheet (no margins of its own), so
// the page's millimetres are measured from the corner of the paper; the page keeps its own
// margins. Built as a module that the layer loads when it first prints (PrintPage.cpp).

#include "internal/PrintModule.h"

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

void DrawPage(const PrintJob& job, const PageLayout& page, QPainter& painter, double perMm) {
    QPen pen(Qt::black);
    pen.setWidthF(kRuleWidthMm * perMm);
    painter.setPen(pen);
    for (const PageRule& rule : page.rules)
        painter.drawLine(QPointF(rule.x1 * perMm, rule.y1 * perMm), QPointF(rule.x2 * perMm, rule.y2 * perMm));
    for (const PageText& text : page.texts) {
        QFont font = job.font;
        font.setPointSizeF(text.points);
        font.setBold(text.bold);
        painter.setFont(font);
        const QRectF box(text.x * perMm, text.y * perMm, text.width * perMm,
                         text.points * kMmPerPoint * kLineHeightFactor * perMm);
        const Qt::Alignment alignment = AlignmentOf(text.align) | Qt::AlignTop;
        painter.drawText(box, static_cast<int>(alignment.toInt()) | Qt::TextSingleLine, job.decode(text.text));
    }
}

// Draws the pages on a device whose painter origin is the sheet's top left corner.
bool DrawPages(const PrintJob& job, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double perMm = device.logicalDpiX() / kMmPerInch;
    for (std::size_t i = 0; i < job.pages->size(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        DrawPage(job, (*job.pages)[i], painter, perMm);
    }
    return painter.end();
}

void SetWholeA4Sheet(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

} // namespace

extern "C" __attribute__((visibility("default"))) void KioPrintPages(const PrintJob& job, PageOutput& output) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job.title);
    printer.setFullPage(true);
    SetWholeA4Sheet(printer);
    if (job.pdfFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*job.pdfFile);
    } else {
        QPrintDialog dialog(&printer, job.owner);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted) {
            output = {PageOutputResult::Cancelled, {}};
            return;
        }
    }
    if (!DrawPages(job, printer)) {
        output = {PageOutputResult::Failed, "打印机无法开始打印"};
        return;
    }
    output = {};
}
