#pragma once
// A picture of what was measured: the cut contours, the open paths, what was left out in grey,
// the corners and the numbered start points. The same picture is drawn as SVG for scripts, as
// pixels for the drawing dialog and as PNG; none of it needs a window toolkit.

#include "Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kio::drawing {

enum class StrokeKind { Skipped, Open, Closed };

struct PictureStroke {
    StrokeKind kind = StrokeKind::Closed;
    std::vector<Vec2> points; // mm, y up
};

struct PartPicture {
    std::vector<PictureStroke> strokes;
    std::vector<Vec2> corners;
    std::vector<Vec2> starts; // numbered from 1 in this order
};

// Pixels as 0xRRGGBB, row by row from the top.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

inline constexpr std::uint32_t kPictureBackground = 0xFFFFFF;
inline constexpr std::uint32_t kClosedColour = 0x1F4E9C;
inline constexpr std::uint32_t kOpenColour = 0xD2691E;
inline constexpr std::uint32_t kSkippedColour = 0xB4B4B4;
inline constexpr std::uint32_t kCornerColour = 0xD01818;
inline constexpr std::uint32_t kStartColour = 0x178A2E;

// Where the drawing's millimetres land in a picture of this size: the whole part, centred, with
// a margin, x to the right and y up as in the drawing.
struct PictureFrame {
    double scale = 1; // pixels per mm
    double left = 0;  // pixel x of mm x = 0
    double top = 0;   // pixel y of mm y = 0
    Vec2 ToPixel(Vec2 mm) const { return {left + scale * mm.x, top - scale * mm.y}; }
};
PictureFrame FramePicture(const PartPicture& picture, int width, int height);

std::string PictureSvg(const PartPicture& picture, int width, int height);
Raster RenderPicture(const PartPicture& picture, int width, int height);
// An 8-bit RGB PNG of the raster.
std::string EncodePng(const Raster& raster);

} // namespace kio::drawing
