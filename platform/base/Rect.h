/*
 * Adds constructors, size arithmetic and pointer conversions to plain RECT and POINT, so a CRect
 * can be passed directly where LPRECT or LPCRECT is expected.
 */
#pragma once
// Rectangles and points in pixels; right and bottom are exclusive.

#include "WinTypes.h"

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int x0, int y0) : POINT{x0, y0} {}
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Each side moves inward, so the width shrinks by 2 * dx: 0 to 10 with dx 3 becomes 3 to 7.
    void DeflateRect(int dx, int dy) {
        left += dx;
        top += dy;
        right -= dx;
        bottom -= dy;
    }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
