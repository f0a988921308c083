#pragma once
// What an HDC points at: an image to draw on, the objects selected into it, its colours and
// current position, and the region it may draw in. Drawing follows GDI's pixel rules: right
// and bottom edges exclusive, one-pixel pens, lines without their end point, text on its
// background colour (GDI's opaque mode). Unlike GDI, a dotted pen leaves the pixels between
// its dots as they were, so dotted lines stay dotted on any background; text is drawn without
// smoothing, and "&" has no meaning in it. Only the layer's own sources include this.

#include "../Gdi.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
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
    void Plot(QPoint at, QRgb color);
    void Shown(const QRect& rect);

    std::optional<QImage> m_ownImage;
    QImage* m_image;
    QRegion m_clip;
    QFont m_font;
    QPointer<QWidget> m_display;
    QRegion m_drawn;
};

QColor ColorFromRef(COLORREF color);
inline QRect ToQRect(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}
