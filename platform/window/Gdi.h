#pragma once
// Drawing: device contexts over the layer's drawing surfaces, pens and stock objects.
// A window's surface is what its paint event shows, so drawing at any moment (inside a
// WM_PAINT handler, from a CClientDC, during an owner-draw request) reaches the screen.

#include "Rect.h"
#include "String.h"

class CWnd;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DOT = 2;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int NULL_PEN = 8;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    int Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    bool IsNull() const { return m_style == NULL_PEN; }

private:
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = 0;
};

class CBrush : public CGdiObject {
public:
    explicit CBrush(bool hollow = false) : m_hollow(hollow) {}
    bool IsHollow() const { return m_hollow; }

private:
    bool m_hollow;
};

// A bitmap of pixels that a picture control (a static with SS_BITMAP) shows. A control shows a
// copy: the bitmap may be deleted while it is shown.
class CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    ~CBitmap() override;
    // Only 1 plane of 32 bits per pixel is taken: each pixel a DWORD 0x00RRGGBB, rows from the
    // top, width pixels a row. FALSE for anything else, or when a bitmap was made already.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL DeleteObject();
    HBITMAP GetSafeHandle() const { return m_hBitmap; }
    operator HBITMAP() const { return m_hBitmap; }

private:
    HBITMAP m_hBitmap = nullptr;
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // A temporary context for a handle; valid while the handle is.
    static CDC* FromHandle(HDC hdc);
    HDC GetSafeHdc() const { return m_hDC; }

    // Fills with the colour and makes it the background colour.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    // NULL_BRUSH or NULL_PEN; returns the object that was selected before.
    CGdiObject* SelectStockObject(int index);
    BOOL Rectangle(LPCRECT rect);
    BOOL Rectangle(int left, int top, int right, int bottom);
    void DrawFocusRect(LPCRECT rect);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL DrawIcon(int x, int y, HICON icon);

protected:
    HDC m_hDC = nullptr;
};

// The client area of a window, outside of painting; released when destroyed.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
};

// The context of a WM_PAINT: it validates what was invalid.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
};
