#pragma once
// What an HBITMAP points at on Windows: a 32-bit DIB section of the bitmap's pixels. Only the
// layer's own sources include this.

#include "WinTypes.h"

struct BitmapHandle {
    void* bitmap = nullptr; // an HBITMAP of <windows.h>
    int width = 0;
    int height = 0;
};
