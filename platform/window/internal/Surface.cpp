#include "Surface.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// A fresh context holds GDI's white stock brush.
constexpr COLORREF kBrushColor = 0xFFFFFF;

// Enough for every text a list shows at once many times over; a full cache starts afresh.
constexpr std::size_t kShapedTextsPerFont = 4096;

DeviceContextHandle* g_painting = nullptr; // the context whose painter is active

// Laid-out texts by font, kept from paint to paint: a list repaints the same few texts. The
// last font's table is at hand without working out the font's key.
ShapedTextTable& ShapedTexts(const QFont& font) {
    static std::map<QString, ShapedTextTable> byFont; // a node map: the tables stay put
    static QFont lastFont;
    static ShapedTextTable* lastTable = nullptr;
    if (lastTable == nullptr || font != lastFont) {
        lastTable = &byFont[font.key()];
        lastFont = font;
    }
    return *lastTable;
}

constexpr QRgb kScratchPaper = 0xFFFFFFFF;
constexpr QRgb kScratchInk = 0xFF000000;

// Draws the text once in black on white, with room all round for glyphs that reach past its
// box, and notes the black pixels. Anything but black and white, or ink at the edge of the
// room, leaves the text to the painter.
bool FindInk(ShapedText& shaped, const QFont& font, int height) {
    const int margin = height + 1;
    QImage scratch(shaped.width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    scratch.fill(kScratchPaper);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(QColor(Qt::black));
        painter.drawStaticText(QPoint(margin, margin), shaped.layout);
    }
    const int right = scratch.width() - 1;
    const int bottom = scratch.height() - 1;
    for (int y = 0; y <= bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x <= right;) {
            if (line[x] == kScratchPaper) {
                ++x;
                continue;
            }
            if (line[x] != kScratchInk || x == 0 || y == 0 || y == bottom)
                return false;
            int end = x;
            while (end <= right && line[end] == kScratchInk)
                ++end;
            if (end > right)
                return false;
            shaped.ink.push_back({y - margin, x - margin, end - margin});
            shaped.inkBounds |= QRect(x - margin, y - margin, end - x, 1);
            x = end;
        }
    }
    return true;
}

// An image's rows, to set pixels without a painter: a painter's fill or text costs far more
// than the few pixels of a list cell.
class PixelRows {
public:
    explicit PixelRows(QImage& image) : m_bits(image.bits()), m_stride(image.bytesPerLine()) {}

    QRgb* Line(int y) const { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }

    // Every pixel of area, which lies inside the image.
    void Fill(const QRect& area, QRgb pixel) const {
        if (area.isEmpty())
            return;
        QRgb* const first = Line(area.top()) + area.left();
        std::fill_n(first, area.width(), pixel);
        const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
        for (int y = area.top() + 1; y <= area.bottom(); ++y)
            std::memcpy(Line(y) + area.left(), first, bytes);
    }

private:
    uchar* m_bits;
    qsizetype m_stride;
};

// The pixel that a painter sets for the colour on an RGB32 image.
QRgb PixelFromRef(COLORREF color) {
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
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
      m_shapes(&ShapedTexts(m_font)), m_display(display) {
    Q_ASSERT(target.format() == QImage::Format_RGB32);
}

DeviceContextHandle::DeviceContextHandle(QSize size, const QFont& font)
    : m_ownImage(QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32)), m_image(&*m_ownImage),
      m_clip(m_image->rect()), m_clipBounds(m_image->rect()), m_clipIsRect(true), m_font(GdiFont(font)),
      m_metrics(m_font), m_height(m_metrics.height()), m_shapes(&ShapedTexts(m_font)) {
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

const ShapedText& DeviceContextHandle::Shaped(std::string_view text) {
    if (const auto found = m_shapes->find(text); found != m_shapes->end())
        return found->second;
    if (m_shapes->size() >= kShapedTextsPerFont)
        m_shapes->clear();
    const QString decoded = DecodeText(text);
    ShapedText shaped{QStaticText(decoded), m_metrics.horizontalAdvance(decoded), {}, {}, false};
    shaped.layout.setTextFormat(Qt::PlainText);
    shaped.layout.prepare(QTransform(), m_font);
    shaped.inkKnown = FindInk(shaped, m_font, m_height);
    return m_shapes->emplace(text, std::move(shaped)).first->second;
}

void DeviceContextHandle::Shown(const QRect& rect) {
    m_drawn |= rect.intersected(m_image->rect());
}

template <typename Draw> void DeviceContextHandle::InClip(const QRect& area, Draw draw) {
    if (m_clipIsRect) {
        if (const QRect part = area & m_clipBounds; !part.isEmpty())
            draw(part);
        return;
    }
    for (const QRect& clipPart : m_clip) {
        if (const QRect part = area & clipPart; !part.isEmpty())
            draw(part);
    }
}

void DeviceContextHandle::Fill(const QRect& rect, COLORREF color) {
    if (rect.isEmpty())
        return;
    const PixelRows pixels(*m_image);
    const QRgb pixel = PixelFromRef(color);
    InClip(rect, [&](const QRect& part) { pixels.Fill(part, pixel); });
    Shown(rect);
}

bool DeviceContextHandle::InClip(QPoint at) const {
    if (!m_clipIsRect)
        return m_clip.contains(at);
    return at.x() >= m_clipBounds.left() && at.x() <= m_clipBounds.right() && at.y() >= m_clipBounds.top() &&
           at.y() <= m_clipBounds.bottom();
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
    const QRgb color = PixelFromRef(pen->Color());
    const PixelRows pixels(*m_image);
    const bool dotted = pen->Style() == PS_DOT;
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint at = from;
    while (at != to) {
        if ((!dotted || phase % 2 == 0) && InClip(at))
            pixels.Line(at.y())[at.x()] = color;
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
    const PixelRows pixels(*m_image);
    auto invert = [&](int x, int y) {
        if (InClip(QPoint(x, y)))
            pixels.Line(y)[x] = 0xFF000000u | (pixels.Line(y)[x] ^ 0x00FFFFFFu);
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

int DeviceContextHandle::Text(std::string_view text, const QRect& rect, UINT format) {
    const int height = m_height;
    int y = rect.top();
    if ((format & DT_VCENTER) && (format & DT_SINGLELINE))
        y += (rect.height() - height) / 2;
    // Drawn within rect only: a text outside the region (a list row's other cells) costs nothing.
    if (rect.isEmpty() || !rect.intersects(m_clipBounds))
        return y - rect.top() + height;
    const ShapedText& shaped = Shaped(text);
    const int width = shaped.width;
    int x = rect.left();
    if (format & DT_CENTER)
        x += (rect.width() - width) / 2;

    const QRect box = QRect(x, y, width, height).intersected(rect);
    if (shaped.inkKnown) {
        const PixelRows pixels(*m_image);
        const QRgb background = PixelFromRef(bkColor);
        const QRgb ink = PixelFromRef(textColor);
        const QRect inkBounds = shaped.inkBounds.translated(x, y);
        InClip(rect, [&](const QRect& part) {
            pixels.Fill(box & part, background);
            if (part.contains(inkBounds)) {
                for (const InkRun& run : shaped.ink) {
                    QRgb* const line = pixels.Line(y + run.y) + x;
                    std::fill(line + run.left, line + run.right, ink);
                }
                return;
            }
            for (const InkRun& run : shaped.ink) {
                const int row = y + run.y;
                const int left = std::max(x + run.left, part.left());
                const int right = std::min(x + run.right, part.right() + 1);
                if (row >= part.top() && row <= part.bottom() && left < right)
                    std::fill(pixels.Line(row) + left, pixels.Line(row) + right, ink);
            }
        });
    } else {
        QPainter& painter = Painter();
        ClipTo(rect);
        painter.fillRect(box, ColorFromRef(bkColor));
        if (m_penColor != textColor) {
            painter.setPen(ColorFromRef(textColor));
            m_penColor = textColor;
        }
        painter.drawStaticText(QPoint(x, y), shaped.layout);
        ClipToAll();
    }
    Shown(rect);
    return y - rect.top() + height;
}

void DeviceContextHandle::Icon(QPoint at, const QImage& image) {
    Painter().drawImage(at, image);
    Shown(QRect(at, image.size()));
}
