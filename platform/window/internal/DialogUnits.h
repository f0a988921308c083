#pragma once
// Dialog units: the template font and the base units that turn template geometry into pixels.

#include "WinTypes.h"

#include <QFont>
#include <QRect>

// The font of a template: its face when fontconfig knows it, else a Song-style CJK face
// ("SimSun", then "AR PL UMing CN"), at the point size converted to whole pixels at the
// primary screen's logical DPI.
QFont DialogFont(const char* faceName, int pointSize);

struct DialogUnits {
    int baseX = 0; // (average width of "A"…"Z", "a"…"z" in pixels / 26 + 1) / 2
    int baseY = 0; // the font's height in pixels

    static DialogUnits ForFont(const QFont& font);
    int X(int units) const { return MulDiv(units, baseX, 4); }
    int Y(int units) const { return MulDiv(units, baseY, 8); }
    QRect ToPixels(int x, int y, int cx, int cy) const { return {X(x), Y(y), X(cx), Y(cy)}; }
};
