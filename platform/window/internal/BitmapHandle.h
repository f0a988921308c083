#pragma once
// What an HBITMAP points at: the bitmap's pixels as an image. Only the layer's own sources
// include this.

#include "WinTypes.h"

#include <QImage>

struct BitmapHandle {
    QImage image;
};
