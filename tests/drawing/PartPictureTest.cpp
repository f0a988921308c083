// The picture of a measured part: where each kind of line lands, the marks, and a PNG that an
// independent decoder reads back pixel for pixel.
#include "PartPicture.h"

#include "support/Occurrences.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace kio::drawing {
namespace {

// A 100 x 50 plate (closed), an open cut across its top, a centre line left out, one corner and
// two start points.
PartPicture Plate() {
    PartPicture picture;
    // A closed stroke repeats its first point at the end, so the outline needs no closing segment
    // from the drawing code.
    picture.strokes.push_back({StrokeKind::Closed, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}});
    picture.strokes.push_back({StrokeKind::Open, {{10, 40}, {90, 40}}});
    // The left-out line reaches 10 mm past the plate below and above, which makes the picture's
    // bounds 100 x 70 mm.
    picture.strokes.push_back({StrokeKind::Skipped, {{50, -10}, {50, 60}}});
    picture.corners = {{100, 0}};
    picture.starts = {{0, 0}, {10, 40}};
    return picture;
}

// The casts drop the fraction, giving the pixel that contains the point. The frame must be made
// from the same picture and size as the raster, or another place is read.
std::uint32_t PixelAt(const Raster& raster, const PictureFrame& frame, Vec2 mm) {
    const Vec2 p = frame.ToPixel(mm);
    return raster.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

TEST(PartPicture, FrameKeepsTheAspectAndTurnsYUp) {
    // 100 mm wide, 70 mm tall with the skipped line; 16 pixels of margin around: the height decides.
    const PictureFrame frame = FramePicture(Plate(), 432, 232);
    // The width would allow (432 - 32) / 100 = 4 pixels per mm, the height only (232 - 32) / 70 =
    // 2.857; the smaller scale fits both.
    EXPECT_DOUBLE_EQ(frame.scale, 200.0 / 70.0);
    // The bounds run from y = -10 to 60, so their middle is (50, 25), which lands in the middle of
    // the image.
    EXPECT_DOUBLE_EQ(frame.ToPixel({50, 25}).x, 216);
    EXPECT_DOUBLE_EQ(frame.ToPixel({50, 25}).y, 116);
    // Pixel rows count downwards, so the plate's top edge must have the smaller row.
    EXPECT_LT(frame.ToPixel({0, 50}).y, frame.ToPixel({0, 0}).y);
}

TEST(PartPicture, EachKindHasItsColourAndTheInsideStaysBlank) {
    const PartPicture picture = Plate();
    const Raster raster = RenderPicture(picture, 640, 400);
    const PictureFrame frame = FramePicture(picture, 640, 400);
    EXPECT_EQ(PixelAt(raster, frame, {30, 0.0}), kClosedColour);
    EXPECT_EQ(PixelAt(raster, frame, {30, 40}), kOpenColour);
    // Between the bottom edge at y = 0 and the open cut at y = 40 the centre line is crossed by
    // nothing.
    EXPECT_EQ(PixelAt(raster, frame, {50, 20}), kSkippedColour);
    EXPECT_EQ(PixelAt(raster, frame, {50, 0}), kClosedColour); // cut lines lie over skipped ones
    EXPECT_EQ(PixelAt(raster, frame, {100, 0}), kCornerColour);
    // One point on each side of the centre line, both within the closed outline: a fill would
    // colour them.
    EXPECT_EQ(PixelAt(raster, frame, {25, 20}), kPictureBackground);
    EXPECT_EQ(PixelAt(raster, frame, {75, 20}), kPictureBackground);
}

TEST(PartPicture, SvgHasEveryLineAndMark) {
    const std::string svg = PictureSvg(Plate(), 640, 400);
    const auto count = [&svg](std::string_view what) { return testing::Occurrences(svg, what); };
    EXPECT_EQ(count("<polyline class='closed'"), 1U);
    EXPECT_EQ(count("<polyline class='open'"), 1U);
    EXPECT_EQ(count("<polyline class='skipped'"), 1U);
    EXPECT_EQ(count("<rect class='corner'"), 1U);
    EXPECT_EQ(count("<circle class='start'"), 2U);
    EXPECT_NE(svg.find(">2</text>"), std::string::npos);
    // SVG paints in document order, so the skipped line must be written first for the cut lines to
    // cover it, as in the raster.
    EXPECT_LT(svg.find("class='skipped'"), svg.find("class='closed'"));
}

TEST(PartPicture, EmptyAndDegeneratePicturesDrawWithoutFault) {
    const PartPicture empty;
    EXPECT_EQ(RenderPicture(empty, 10, 10).pixels, std::vector<std::uint32_t>(100, kPictureBackground));
    PartPicture far;
    // Two equal points make a segment of length zero, and squaring 1e300 overflows a double.
    far.strokes.push_back({StrokeKind::Closed, {{1e300, -1e300}, {1e300, -1e300}}});
    // A single point has no segment at all.
    far.strokes.push_back({StrokeKind::Open, {{0, 0}}});
    EXPECT_EQ(RenderPicture(far, 50, 20).pixels.size(), 1000U);
    EXPECT_NE(PictureSvg(far, 50, 20).find("</svg>"), std::string::npos);
}

// Python's zlib, not this code, inflates the image and checks every chunk's CRC.
TEST(PartPicture, PngIsReadBackByAnotherDecoder) {
#ifdef _WIN32
    GTEST_SKIP() << "the other decoder is the build machine's Python, which a Windows program cannot start";
#endif
    const PartPicture picture = Plate();
    const Raster raster = RenderPicture(picture, 301, 150);
    const testing::TemporaryFolder folder("kio-picture");
    const std::string path = (folder.Path() / "plate.png").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Python opens it.
    std::ofstream(path, std::ios::binary) << EncodePng(raster);
    // The script wants filter byte 0 at the start of each row and folds the RGB values into one
    // order-dependent sum. A failed assert prints nothing to stdout, so the fgets below returns
    // null and the test fails.
    const std::string script = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
at, idat, size = 8, b'', None
while at < len(data):
    n, = struct.unpack('>I', data[at:at + 4]); kind = data[at + 4:at + 8]; body = data[at + 8:at + 8 + n]
    assert struct.unpack('>I', data[at + 8 + n:at + 12 + n])[0] == zlib.crc32(kind + body)
    if kind == b'IHDR': size = struct.unpack('>II', body[:8])
    if kind == b'IDAT': idat += body
    at += 12 + n
rows = zlib.decompress(idat); w, h = size
total = 0
for y in range(h):
    line = rows[y * (1 + 3 * w):(y + 1) * (1 + 3 * w)]
    assert line[0] == 0
    for x in range(w): total = (total * 31 + int.from_bytes(line[1 + 3 * x:4 + 3 * x], 'big')) % 1000000007
print(w, h, total)
)";
    std::ofstream(folder.Path() / "check.py") << script;
    // The pipe is declared after the folder and so destroyed first: pclose waits for Python before
    // the folder goes, also when an ASSERT leaves early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("/usr/bin/python3 '" + (folder.Path() / "check.py").string() + "' '" + path + "'").c_str(), "r"),
        pclose);
    ASSERT_TRUE(pipe);
    std::array<char, 128> line{};
    ASSERT_NE(std::fgets(line.data(), line.size(), pipe.get()), nullptr);
    // The same sum as in the script, which agrees when pixels are 0xRRGGBB with a zero top byte.
    // The total stays below 1000000007, so times 31 plus a pixel fits easily in 64 bits.
    std::uint64_t total = 0;
    for (const std::uint32_t p : raster.pixels)
        total = (total * 31 + p) % 1000000007;
    EXPECT_EQ(std::string(line.data()), "301 150 " + std::to_string(total) + "\n");
}

} // namespace
} // namespace kio::drawing
