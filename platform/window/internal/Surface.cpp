#include "Surface.h"

#include <cstdlib>
#include <map>

namespace {

// A fresh context holds GDI's white stock brush.
constexpr COLORREF kBrushColor = 0xFFFFFF;

// Enough for every text a list shows at once many times over; a full cache starts afresh.
constexpr qsizetype kShapedTextsPerFont = 4096;

DeviceContextHandle* g_painting = nullptr; // the context whose painter is active

// Laid-out texts by font, kept from paint to paint: a list repaints the same few texts.
QHash<QString, ShapedText>& ShapedTexts(const QFont& font) {
    static std::map<QString, QHash<QString, ShapedText>> byFont; // a node map: the tables stay put
    return byFont[font.key()];
}

QFont GdiFont(QFont font) {
    // GDI's text has no smoothing; it also keeps the colours exact.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

QColor ColorFromRef(COLORREF color) {
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

void EndSurfacePainting() {
    if (g_painting != nullptr)
        g_painting->m_painter.end();
    g_painting = nullptr;
}

DeviceContextHandle::DeviceContextHandle(QImage& target, const QRegion& clip, const QFont& font, QWidget* display)
    : m_image(&target), m_clip(clip.intersected(target.rect())), m_clipBounds(m_clip.boundingRect()),
      m_clipIsRect(m_clip.rectCount() <= 1), m_font(GdiFont(font)), m_metrics(m_font), m_height(m_metrics.height()),
      m_ascent(m_metrics.ascent()), m_shapes(&ShapedTexts(m_font)), m_display(display) {}

DeviceContextHandle::DeviceContextHandle(QSize size, const QFont& font)
    : m_ownImage(QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32)), m_image(&*m_ownImage),
      m_clip(m_image->rect()), m_clipBounds(m_image->rect()), m_clipIsRect(true), m_font(GdiFont(font)),
      m_metrics(m_font), m_height(m_metrics.height()), m_ascent(m_metrics.ascent()), m_shapes(&ShapedTexts(m_font)) {
    m_image->fill(Qt::white);
}

DeviceContextHandle::~DeviceContextHandle() {
    if (g_painting == this)
        EndSurfacePainting();
    if (m_display && !m_drawn.isEmpty())
        m_display->update(m_drawn);
}

QPainter& DeviceContextHandle::Painter() {
    if (g_painting != this) {
        EndSurfacePainting();
        m_painter.begin(m_image);
        m_painter.setFont(m_font);
        m_penColor.reset();
        g_painting = this;
        ClipToAll();
    }
    return m_painter;
}

// Outside of Text the painter is clipped to the context's region.
void DeviceContextHandle::ClipTo(const QRect& rect) {
    if (m_clipIsRect)
        m_painter.setClipRect(m_clipBounds.intersected(rect));
    else
        m_painter.setClipRegion(m_clip.intersected(rect));
}

void DeviceContextHandle::ClipToAll() {
    if (m_clipIsRect)
        m_painter.setClipRect(m_clipBounds);
    else
        m_painter.setClipRegion(m_clip);
}

const ShapedText& DeviceContextHandle::Shaped(const QString& text) {
    const auto found = m_shapes->constFind(text);
    if (found != m_shapes->cend())
        return *found;
    if (m_shapes->size() >= kShapedTextsPerFont)
        m_shapes->clear();
    // The ink bounds, a pixel wider all round for the rasteriser's rounding.
    ShapedText shaped{QStaticText(text), m_metrics.horizontalAdvance(text),
                      m_metrics.boundingRect(text).adjusted(-1, -1, 1, 1)};
    shaped.layout.setTextFormat(Qt::PlainText);
    shaped.layout.prepare(QTransform(), m_font);
    return *m_shapes->insert(text, shaped);
}

void DeviceContextHandle::Shown(const QRect& rect) {
    m_drawn |= rect.intersected(m_image->rect());
}

void DeviceContextHandle::Fill(const QRect& rect, COLORREF color) {
    if (rect.isEmpty())
        return;
    Painter().fillRect(rect, ColorFromRef(color));
    Shown(rect);
}

void DeviceContextHandle::Plot(QPoint at, QRgb color) {
    if (m_clip.contains(at))
        m_image->setPixel(at, color);
}

void DeviceContextHandle::PenLine(QPoint from, QPoint to, int& phase) {
    if (pen->IsNull() || from == to)
        return;
    if (pen->Width() > 1 && pen->Style() == PS_SOLID) {
        Painter().setPen(QPen(ColorFromRef(pen->Color()), pen->Width(), Qt::SolidLine, Qt::RoundCap));
        m_penColor.reset();
        m_painter.drawLine(from, to);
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

int DeviceContextHandle::Text(const QString& text, const QRect& rect, UINT format) {
    const ShapedText& shaped = Shaped(text);
    const int width = shaped.width;
    const int height = m_height;
    int x = rect.left();
    if (format & DT_CENTER)
        x += (rect.width() - width) / 2;
    int y = rect.top();
    if ((format & DT_VCENTER) && (format & DT_SINGLELINE))
        y += (rect.height() - height) / 2;
    if (rect.isEmpty())
        return y - rect.top() + height;

    const QRect box = QRect(x, y, width, height).intersected(rect);
    // A text whose pixels all lie inside the rectangle needs no clipping of its own.
    const bool inside = m_clipIsRect && rect.contains(shaped.ink.translated(x, y + m_ascent));
    QPainter& painter = Painter();
    if (!inside)
        ClipTo(rect);
    painter.fillRect(box, ColorFromRef(bkColor));
    if (m_penColor != textColor) {
        painter.setPen(ColorFromRef(textColor));
        m_penColor = textColor;
    }
    painter.drawStaticText(QPoint(x, y), shaped.layout);
    if (!inside)
        ClipToAll();
    Shown(rect);
    return y - rect.top() + height;
}

void DeviceContextHandle::Icon(QPoint at, const QImage& image) {
    Painter().drawImage(at, image);
    Shown(QRect(at, image.size()));
}
