/*
 * Each drawing call paints on a QImage, by QPainter or pixel by pixel, limited to the context's
 * clip region. The touched rectangles gather in one region, which the destructor hands to the
 * display widget, so a drawing shows up only once its context is gone. Outlines are built from pen
 * lines that share a running phase, and fills, pens and text turn COLORREF values into Qt colours
 * in one place.
 */
#include "Surface.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

namespace {

// A fresh context holds GDI's white stock brush.
constexpr COLORREF kBrushColor = 0xFFFFFF;

QFont GdiFont(QFont font) {
    // GDI's text has no smoothing; it also keeps the colours exact.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

QColor ColorFromRef(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The clip is cut to the image here, so the pixel-wise code can test the clip alone and still
// never write outside the image.
DeviceContextHandle::DeviceContextHandle(QImage& target, const QRegion& clip, const QFont& font, QWidget* display)
    : m_image(&target), m_clip(clip.intersected(target.rect())), m_font(GdiFont(font)), m_display(display) {}

// An empty size becomes 1 by 1, as a QImage without pixels could not be painted on. No display is
// set, so the destructor has nothing to update.
DeviceContextHandle::DeviceContextHandle(QSize size, const QFont& font)
    : m_ownImage(QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32)), m_image(&*m_ownImage),
      m_clip(m_image->rect()), m_font(GdiFont(font)) {
    m_image->fill(Qt::white);
}

// The QPointer turns null when the widget dies first, and then the update is skipped.
DeviceContextHandle::~DeviceContextHandle() {
    if (m_display && !m_drawn.isEmpty())
        m_display->update(m_drawn);
}

// Plot records nothing, so whoever calls it must report the area here once.
void DeviceContextHandle::Shown(const QRect& rect) {
    m_drawn += rect.intersected(m_image->rect());
}

void DeviceContextHandle::Fill(const QRect& rect, COLORREF color) {
    if (rect.isEmpty())
        return;
    QPainter painter(m_image);
    painter.setClipRegion(m_clip);
    painter.fillRect(rect, ColorFromRef(color));
    Shown(rect);
}

void DeviceContextHandle::Plot(QPoint at, QRgb color) {
    if (m_clip.contains(at))
        m_image->setPixel(at, color);
}

// From (0,0) to (3,1) with a solid one-pixel pen, dx is 3, dy is -1 and the error starts at 2: the
// walk plots (0,0), (1,0) and (2,1), then stops at (3,1) without drawing it.
void DeviceContextHandle::PenLine(QPoint from, QPoint to, int& phase) {
    if (pen->IsNull() || from == to)
        return;
    if (pen->Width() > 1 && pen->Style() == PS_SOLID) {
        QPainter painter(m_image);
        painter.setClipRegion(m_clip);
        painter.setPen(QPen(ColorFromRef(pen->Color()), pen->Width(), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
        Shown(QRect(from, to).normalized().adjusted(-pen->Width(), -pen->Width(), pen->Width(), pen->Width()));
        return;
    }
    // Bresenham's walk; every pixel for a solid pen, every other one for a dotted pen.
    const QRgb color = ColorFromRef(pen->Color()).rgb();
    const bool dotted = pen->Style() == PS_DOT;
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint at = from;
    while (at != to) {
        if (!dotted || phase % 2 == 0)
            Plot(at, color);
        ++phase;
        // Both tests must use the error from before either step; one pass may move in x and y
        // together, which makes the diagonal steps.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            at.ry() += sy;
        }
    }
    Shown(QRect(from, to).normalized());
}

// QRect's right and bottom are the last pixels inside it. Each side leaves out its end point and
// the next one starts there, so a 4 by 3 rectangle gets 3 + 2 + 3 + 2 = 10 pixels, each corner
// once, and a dotted pattern runs on around the corners.
void DeviceContextHandle::Outline(const QRect& rect) {
    if (rect.isEmpty())
        return;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    if (!brush->IsHollow()) {
        // Inside the outline; without a pen GDI's rectangle is a pixel smaller to the right and bottom.
        const QRect inside = pen->IsNull() ? rect.adjusted(0, 0, -1, -1) : rect.adjusted(1, 1, -1, -1);
        Fill(inside, kBrushColor);
    }
    int phase = 0;
    PenLine({l, t}, {r, t}, phase);
    PenLine({r, t}, {r, b}, phase);
    PenLine({r, b}, {l, b}, phase);
    PenLine({l, b}, {l, t}, phase);
}

// The XOR flips the colour bits and leaves alpha alone. A pixel inverted twice in one call would
// vanish, so the columns skip the corner rows, and a rectangle one pixel high or wide has its
// single line done once.
void DeviceContextHandle::InvertDottedOutline(const QRect& rect) {
    if (rect.isEmpty())
        return;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    auto invert = [this](int x, int y) {
        const QPoint at(x, y);
        if (m_clip.contains(at))
            m_image->setPixel(at, m_image->pixel(at) ^ 0x00FFFFFFu);
    };
    // Every other pixel, in a pattern fixed to the pixel grid so the same call undoes it.
    for (int x = l; x <= r; ++x) {
        if ((x + t) % 2 == 0)
            invert(x, t);
        if (b != t && (x + b) % 2 == 0)
            invert(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        if ((l + y) % 2 == 0)
            invert(l, y);
        if (r != l && (r + y) % 2 == 0)
            invert(r, y);
    }
    Shown(rect);
}

// Returns the distance from the rectangle's top to the text's bottom, even when an empty rectangle
// draws nothing. With a height of 20, a font height of 12 and single-line vertical centring, the
// text starts 4 down and the result is 16.
int DeviceContextHandle::Text(const QString& text, const QRect& rect, UINT format) {
    const QFontMetrics metrics(m_font);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    int x = rect.left();
    if (format & DT_CENTER)
        x += (rect.width() - width) / 2;
    int y = rect.top();
    if ((format & DT_VCENTER) && (format & DT_SINGLELINE))
        y += (rect.height() - height) / 2;
    if (rect.isEmpty())
        return y - rect.top() + height;

    const QRect box = QRect(x, y, width, height).intersected(rect);
    QPainter painter(m_image);
    painter.setClipRegion(m_clip.intersected(rect));
    painter.fillRect(box, ColorFromRef(bkColor));
    painter.setFont(m_font);
    painter.setPen(ColorFromRef(textColor));
    // drawText places the baseline, not the top, hence the added ascent.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    Shown(rect);
    return y - rect.top() + height;
}

void DeviceContextHandle::Icon(QPoint at, const QImage& image) {
    QPainter painter(m_image);
    painter.setClipRegion(m_clip);
    painter.drawImage(at, image);
    Shown(QRect(at, image.size()));
}
