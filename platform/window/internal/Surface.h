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
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QStaticText>
#include <QWidget>

#include <memory>
#include <optional>

// A window that keeps its client area as an image of its own, which its paint event shows.
class SurfaceOwner {
public:
    virtual ~SurfaceOwner() = default;
    virtual QImage& SurfaceImage() = 0;
    virtual QWidget* SurfaceWidget() const = 0; // shows the image
    // Takes the region waiting to be painted; it is valid afterwards (BeginPaint).
    virtual QRegion TakeUpdateRegion() = 0;
};

// A text laid out once in one font, with its advance width.
struct ShapedText {
    QStaticText layout;
    int width = 0;
    QRect ink; // the pixels it may cover, from the start of its baseline
};

// Ends the painting of whichever context is drawing with a painter of its own; it begins
// again at its next drawing. Call before replacing or painting on a surface directly.
void EndSurfacePainting();

struct DeviceContextHandle {
    // Draws on target, limited to clip, and shows what it drew through display.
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
    int Text(const QString& text, const QRect& rect, UINT format);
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
    const ShapedText& Shaped(const QString& text);
    void Plot(QPoint at, QRgb color);
    void Shown(const QRect& rect);

    std::optional<QImage> m_ownImage;
    QImage* m_image;
    QRegion m_clip;
    QRect m_clipBounds;
    bool m_clipIsRect;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_height;
    int m_ascent;
    QHash<QString, ShapedText>* m_shapes;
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
