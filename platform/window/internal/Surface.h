#pragma once
// What an HDC points at: an image to draw on, the objects selected into it, its colours and
// current position, and the region it may draw in. Drawing follows GDI's pixel rules: right
// and bottom edges exclusive, one-pixel pens, lines without their end point, text on its
// background colour (GDI's opaque mode). Unlike GDI, a dotted pen leaves the pixels between
// its dots as they were, so dotted lines stay dotted on any background; text is drawn without
// smoothing, and "&" has no meaning in it. Only the layer's own sources include this.

#include "Gdi.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QStaticText>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A window that keeps its client area as an image of its own, which its paint event shows.
class SurfaceOwner {
public:
    virtual ~SurfaceOwner() = default;
    virtual QImage& SurfaceImage() = 0;
    virtual QWidget* SurfaceWidget() const = 0; // shows the image
    // Takes the region waiting to be painted; it is valid afterwards (BeginPaint).
    virtual QRegion TakeUpdateRegion() = 0;
};

// One row of a text's glyph pixels, from the top left of its box; right is exclusive.
struct InkRun {
    int y;
    int left;
    int right;
};

// A text laid out once in one font, with its advance width and the pixels its glyphs set.
// Glyphs drawn without smoothing land on whole pixels, so those pixels are the same at any
// whole-pixel position: drawing the text again is a fill of its box and of its runs.
struct ShapedText {
    QStaticText layout;
    int width = 0;
    std::vector<InkRun> ink;
    QRect inkBounds;       // of the runs
    bool inkKnown = false; // false: glyphs of more than one colour, which the painter draws
};

// Shaped texts by the bytes a CDC is given, so that a text drawn again is not decoded again.
struct TextBytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
};
using ShapedTextTable = std::unordered_map<std::string, ShapedText, TextBytesHash, std::equal_to<>>;

// Ends the painting of whichever context is drawing with a painter of its own; it begins
// again at its next drawing. Call before replacing or painting on a surface directly.
void EndSurfacePainting();

struct DeviceContextHandle {
    // Draws on target, an image of Format_RGB32, limited to clip, and shows what it drew
    // through display.
    DeviceContextHandle(QImage& target, const QRegion& clip, const QFont& font, QWidget* display);
    // Draws on an image of its own that nobody shows.
    DeviceContextHandle(QSize size, const QFont& font);
    DeviceContextHandle(const DeviceContextHandle&) = delete;
    DeviceContextHandle& operator=(const DeviceContextHandle&) = delete;
    ~DeviceContextHandle();

    QImage& Image() { return *m_image; }

    void Fill(const QRect& rect, COLORREF color);
    // The pixels of a one-pixel line from `from` up to, not including, `to`, in the pen's colour
    // and pattern; phase carries a dotted pattern on from line to line.
    void PenLine(QPoint from, QPoint to, int& phase);
    void Outline(const QRect& rect);
    void InvertDottedOutline(const QRect& rect);
    // text in the bytes the window layer's strings hold.
    int Text(std::string_view text, const QRect& rect, UINT format);
    void Icon(QPoint at, const QImage& image);

    CPen defaultPen;     // black, one pixel: a fresh GDI context's pen
    CBrush defaultBrush; // a fresh GDI context's white brush
    CPen* pen = &defaultPen;
    CBrush* brush = &defaultBrush;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    QPoint position;
    std::unique_ptr<CDC> wrapper; // the object CDC::FromHandle hands out

private:
    friend void EndSurfacePainting();

    // One painter for the context's whole life rather than one per operation; at most one
    // context holds one at a time.
    QPainter& Painter();
    void ClipTo(const QRect& rect);
    void ClipToAll();
    const ShapedText& Shaped(std::string_view text);
    // Calls draw with each part of area that lies in the context's region.
    template <typename Draw> void InClip(const QRect& area, Draw draw);
    bool InClip(QPoint at) const;
    void Shown(const QRect& rect);

    std::optional<QImage> m_ownImage;
    QImage* m_image;
    QRegion m_clip;
    QRect m_clipBounds;
    bool m_clipIsRect;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_height;
    ShapedTextTable* m_shapes;
    QPointer<QWidget> m_display;
    QRect m_drawn;
    QPainter m_painter;
    std::optional<COLORREF> m_penColor; // the painter's pen, once Text has set one
};

QColor ColorFromRef(COLORREF color);
inline QRect ToQRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// A context on the window's client area (CClientDC), or for its WM_PAINT (CPaintDC).
HDC NewWindowContext(CWnd* wnd, bool beginPaint);
