#pragma once
// What an HDC points at on Windows: a system device context with the layer's objects selected
// into it and its colours and current position. Only the layer's own sources include this.

#include "Gdi.h"

#include <memory>

struct DeviceContextHandle {
    // Draws on the system context dc (an HDC of <windows.h>) that someone else releases.
    explicit DeviceContextHandle(void* dc) : native(dc) {}
    DeviceContextHandle(const DeviceContextHandle&) = delete;
    DeviceContextHandle& operator=(const DeviceContextHandle&) = delete;
    virtual ~DeviceContextHandle() = default; // window contexts release what they hold

    void* native;
    CPen defaultPen;     // black, one pixel: a fresh GDI context's pen
    CBrush defaultBrush; // a fresh GDI context's white brush
    CPen* pen = &defaultPen;
    CBrush* brush = &defaultBrush;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    POINT position;
    std::unique_ptr<CDC> wrapper; // the object CDC::FromHandle hands out
};

// A context on the window's client area (CClientDC), or for its WM_PAINT (CPaintDC).
HDC NewWindowContext(CWnd* wnd, bool beginPaint);
