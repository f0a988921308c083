// Drawing contexts over the layer's surfaces. A window with a surface of its own (the list
// view) is drawn on directly, at any moment; for any other window a CClientDC or CPaintDC
// draws on a scratch image of its client size that nobody shows, since Qt paints such
// windows itself.

#include "Gdi.h"

#include "internal/BitmapHandle.h"
#include "internal/IconHandle.h"
#include "internal/Surface.h"
#include "internal/WindowHandle.h"

#include <QPixmap>

#include <utility>

// The caller owns the returned context; CClientDC and CPaintDC delete it in their destructors. A
// null window passes the cast as null and ends up on a scratch image.
HDC NewWindowContext(CWnd* wnd, bool beginPaint) {
    HWND hWnd = wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
    if (auto* owner = dynamic_cast<SurfaceOwner*>(hWnd); owner != nullptr && owner->SurfaceWidget() != nullptr) {
        QImage& image = owner->SurfaceImage();
        // Painting is clipped to the invalid region, which is taken from the owner in the same
        // step; a client context may draw on the whole image.
        const QRegion clip = beginPaint ? owner->TakeUpdateRegion() : QRegion(image.rect());
        return new DeviceContextHandle(image, clip, owner->SurfaceWidget()->font(), owner->SurfaceWidget());
    }
    CRect client;
    if (hWnd != nullptr)
        wnd->GetClientRect(client);
    const QFont font = hWnd != nullptr && hWnd->widget ? hWnd->widget->font() : QFont();
    return new DeviceContextHandle(QSize(client.Width(), client.Height()), font);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    m_hDC->Fill(ToQRect(*rect), color);
    m_hDC->bkColor = color;
}

BOOL CDC::Rectangle(LPCRECT rect) {
    m_hDC->Outline(ToQRect(*rect));
    return TRUE;
}

void CDC::DrawFocusRect(LPCRECT rect) {
    m_hDC->InvertDottedOutline(ToQRect(*rect));
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return m_hDC->Text(text.str(), ToQRect(*rect), format);
}

CPoint CDC::MoveTo(int x, int y) {
    const QPoint previous = std::exchange(m_hDC->position, QPoint(x, y));
    return {previous.x(), previous.y()};
}

// The end point becomes the new position, so calls chain: MoveTo(0, 0), LineTo(10, 0), LineTo(10,
// 5) draws two joined lines. phase starts at 0 in each call.
BOOL CDC::LineTo(int x, int y) {
    int phase = 0;
    m_hDC->PenLine(m_hDC->position, QPoint(x, y), phase);
    m_hDC->position = QPoint(x, y);
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (icon == nullptr)
        return FALSE;
    m_hDC->Icon(QPoint(x, y), icon->icon.pixmap(icon->size).toImage());
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Refusing a second bitmap keeps the first handle from being overwritten and leaked.
    if (m_hBitmap != nullptr || width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 32)
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Source pixels are packed by row: with width 4, x = 1 and y = 2 read element 9.
        // Format_RGB32 expects 0xFF in the top byte, so 0x00112233 is stored as 0xFF112233. Null
        // bits give a black bitmap.
        for (int x = 0; x < width; ++x)
            line[x] = pixels != nullptr
                          ? 0xFF000000u | pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                 static_cast<std::size_t>(x)]
                          : 0xFF000000u;
    }
    m_hBitmap = new BitmapHandle{std::move(image)};
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    if (m_hBitmap == nullptr)
        return FALSE;
    // The handle is cleared as it is deleted, so the destructor's own call after an explicit one
    // finds null and does nothing.
    delete std::exchange(m_hBitmap, nullptr);
    return TRUE;
}
