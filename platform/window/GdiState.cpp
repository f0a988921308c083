// The parts of the drawing objects that only keep state, the same on every system: a pen's
// fields, a context's colours and selected pen and brush, the stock objects, and the
// rectangle forms that come down to the toolkit's own operations.

#include "Gdi.h"

#include <internal/Surface.h>

#include <memory>
#include <utility>

namespace {

CBrush& NullBrush() {
    static CBrush brush(true);
    return brush;
}

CPen& NullPen() {
    static CPen pen(NULL_PEN, 0, 0);
    return pen;
}

} // namespace

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    m_style = style;
    m_width = width;
    m_color = color;
    return TRUE;
}

CDC::~CDC() = default;

CDC* CDC::FromHandle(HDC hdc) {
    if (hdc == nullptr)
        return nullptr;
    if (!hdc->wrapper) {
        hdc->wrapper = std::make_unique<CDC>();
        hdc->wrapper->m_hDC = hdc;
    }
    return hdc->wrapper.get();
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(rect, color);
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(m_hDC->textColor, color);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_hDC->bkColor, color);
}

COLORREF CDC::GetBkColor() const {
    return m_hDC->bkColor;
}

CPen* CDC::SelectObject(CPen* pen) {
    return pen != nullptr ? std::exchange(m_hDC->pen, pen) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return brush != nullptr ? std::exchange(m_hDC->brush, brush) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    switch (index) {
    case NULL_BRUSH:
        return SelectObject(&NullBrush());
    case NULL_PEN:
        return SelectObject(&NullPen());
    default:
        return nullptr;
    }
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    const CRect rect(left, top, right, bottom);
    return Rectangle(rect);
}

CClientDC::CClientDC(CWnd* wnd) {
    m_hDC = NewWindowContext(wnd, false);
}

CPaintDC::CPaintDC(CWnd* wnd) {
    m_hDC = NewWindowContext(wnd, true);
}

CClientDC::~CClientDC() {
    delete m_hDC;
}

CPaintDC::~CPaintDC() {
    delete m_hDC;
}

CBitmap::~CBitmap() {
    DeleteObject();
}
