/*
 * Draws a PartPicture as SVG text or as pixels, and packs pixels into a PNG. PictureSvg and
 * RenderPicture both take their mapping from FramePicture and paint strokes in kPaintOrder, then
 * corners, then starts, so the two agree in position and layering. RenderPicture collects the
 * shapes of one colour in a Coverage, blends them onto the Raster in one pass and clears it before
 * the next colour. EncodePng lays the raster out as rows, compresses them with Zlib, which writes
 * its bits through a BitWriter, and wraps the result in chunks.
 */
#include "PartPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kio::drawing {
namespace {

constexpr double kMarginPx = 16;
constexpr double kStrokeWidthPx = 2; // a line between two pixel rows still covers one of them fully
// Odd, so that the mark has a middle pixel: 5 / 2 = 2 pixels lie on either side of it.
constexpr int kCornerMarkPx = 5;
constexpr double kStartRadiusPx = 4.5;
// Each digit cell becomes a block of 2 x 2 pixels, so a digit is 6 wide and 10 high.
constexpr int kDigitScale = 2;

// 3 x 5 digits, a row a nibble, for the start numbers: the picture needs no font.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// Starts inverted, with min above max, so that the first point added sets both ends and Empty can
// tell that none was.
struct Bounds {
    Vec2 min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vec2 max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    void Add(Vec2 p) {
        // One infinite or NaN coordinate would spoil the scale of the whole picture, so such a
        // point is left out of the bounds.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    bool Empty() const { return min.x > max.x; }
};

// One coverage value per pixel for the strokes of one kind, so that where two chords of a curve
// meet the pixel is not painted twice.
class Coverage {
public:
    Coverage(int width, int height)
        : m_width(width), m_height(height),
          m_values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0F) {}

    void Clear() { std::fill(m_values.begin(), m_values.end(), 0.0F); }

    // Walks the longer axis of the segment pixel by pixel and, at each step, visits only the few
    // pixels across the line. The work grows with the length of the line and not with the area of
    // its bounding box.
    void Segment(Vec2 a, Vec2 b, double width) {
        const double half = width / 2;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        const bool alongX = std::abs(dx) >= std::abs(dy);
        const double from = alongX ? std::min(a.x, b.x) : std::min(a.y, b.y);
        const double to = alongX ? std::max(a.x, b.x) : std::max(a.y, b.y);
        // Touch paints pixel centres up to half + 0.5 from the line. On a 45 degree line that is
        // 1.41 times as far when measured along the minor axis: for width 2 it is 1.5 * 1.41 =
        // 2.12, within the reach of 2.5. Widths above about 3.8 would need a larger margin.
        const double reach = half + 1.5;
        // Only what lies in the picture is visited, however far outside the segment reaches.
        const int lastMajor = std::min(Floor(to + reach), (alongX ? m_width : m_height) + 1);
        for (int major = std::max(Floor(from - reach), -2); major <= lastMajor; ++major) {
            const double centre = major + 0.5;
            // Where the line crosses this column (or row); clamped to the segment's extent.
            double cross = alongX ? a.y : a.x;
            // With alongX, dx is 0 only if both points coincide. The division is then skipped,
            // cross stays at a, and the segment becomes a round dot.
            if (alongX && dx != 0)
                cross = a.y + dy * (std::clamp(centre, from, to) - a.x) / dx;
            else if (!alongX && dy != 0)
                cross = a.x + dx * (std::clamp(centre, from, to) - a.y) / dy;
            for (int minor = Floor(cross - reach); minor <= Floor(cross + reach); ++minor) {
                const int x = alongX ? major : minor;
                const int y = alongX ? minor : major;
                Touch(x, y, DistanceToSegment({x + 0.5, y + 0.5}, a, dx, dy, length2), half);
            }
        }
    }

    // A filled disc has full coverage up to its radius and fades out over the next pixel. A ring
    // gets 1.1 minus the distance from the circle, at most 1: with radius 4.5, a pixel centre 5
    // away from the middle gets 0.6.
    void Disc(Vec2 centre, double radius, bool filled) {
        for (int y = Floor(centre.y - radius - 1); y <= Floor(centre.y + radius + 1); ++y) {
            for (int x = Floor(centre.x - radius - 1); x <= Floor(centre.x + radius + 1); ++x) {
                const double d = Distance({x + 0.5, y + 0.5}, centre);
                Touch(x, y, filled ? std::max(0.0, d - radius) : std::abs(d - radius), filled ? 0.5 : 0.6);
            }
        }
    }

    void Box(int left, int top, int size) {
        for (int y = top; y < top + size; ++y)
            for (int x = left; x < left + size; ++x)
                Set(x, y, 1);
    }

    // The number must not be negative, since a minus sign would index outside kDigits. Digits run
    // to the right from left, with top as their upper edge.
    void Number(int number, int left, int top) {
        const std::string text = std::to_string(number);
        for (const char c : text) {
            const auto& rows = kDigits[static_cast<std::size_t>(c - '0')];
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column)
                    if ((rows[static_cast<std::size_t>(row)] >> (2 - column)) & 1)
                        Box(left + column * kDigitScale, top + row * kDigitScale, kDigitScale);
            // Three columns and an empty one, so digits start 8 pixels apart.
            left += 4 * kDigitScale;
        }
    }

    // The raster must have the size this Coverage was made with, because both are walked with the
    // same index. Each 8-bit channel is mixed by itself: white 255 under a channel value of 31 at
    // coverage 0.5 gives 255 - 224 * 0.5 = 143.
    void PaintOnto(Raster& raster, std::uint32_t colour) const {
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            const float a = m_values[i];
            if (a <= 0)
                continue;
            std::uint32_t& pixel = raster.pixels[i];
            std::uint32_t mixed = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const double under = (pixel >> shift) & 0xFF;
                const double over = (colour >> shift) & 0xFF;
                mixed |= static_cast<std::uint32_t>(std::lround(under + (over - under) * a)) << shift;
            }
            pixel = mixed;
        }
    }

private:
    static int Floor(double v) {
        constexpr double kLimit = 1 << 20; // far outside any picture: nothing is drawn there anyway
        // The clamp comes before the cast because converting a double outside the range of int is
        // undefined.
        return static_cast<int>(std::floor(std::clamp(v, -kLimit, kLimit)));
    }

    // Projects p onto the line and limits t to the segment, which makes the ends round. From (0,0)
    // to (10,0), the point (13,4) has t = 1.3, limited to 1, and so a distance of 5.
    static double DistanceToSegment(Vec2 p, Vec2 a, double dx, double dy, double length2) {
        double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return Distance(p, {a.x + t * dx, a.y + t * dy});
    }

    // Full coverage up to half - 0.5, falling evenly to none at half + 0.5. For a stroke 2 wide
    // (half 1), a distance of 0.5 gives 1, 1 gives 0.5 and 1.5 gives 0.
    void Touch(int x, int y, double distance, double half) {
        Set(x, y, static_cast<float>(std::clamp(half + 0.5 - distance, 0.0, 1.0)));
    }

    void Set(int x, int y, float value) {
        // Callers loop without checking the picture's edges, so pixels outside it are dropped
        // here.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height || value <= 0)
            return;
        float& v =
            m_values[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
        // Keeping the maximum instead of a sum holds the value at 1 or below and makes the order
        // of the shapes irrelevant.
        v = std::max(v, value);
    }

    int m_width;
    int m_height;
    std::vector<float> m_values;
};

std::uint32_t ColourOf(StrokeKind kind) {
    switch (kind) {
    case StrokeKind::Skipped:
        return kSkippedColour;
    case StrokeKind::Open:
        return kOpenColour;
    case StrokeKind::Closed:
        break;
    }
    return kClosedColour;
}

const char* ClassOf(StrokeKind kind) {
    switch (kind) {
    case StrokeKind::Skipped:
        return "skipped";
    case StrokeKind::Open:
        return "open";
    case StrokeKind::Closed:
        break;
    }
    return "closed";
}

std::string Hex(std::uint32_t colour) {
    // Exactly "#rrggbb" and the terminating zero; a value above 0xFFFFFF would be truncated.
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%06x", static_cast<unsigned>(colour));
    return text.data();
}

std::string Px(double v) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", v);
    return text.data();
}

// Skipped lines lie under what is cut; closed contours on top.
constexpr std::array<StrokeKind, 3> kPaintOrder = {StrokeKind::Skipped, StrokeKind::Open, StrokeKind::Closed};

// PNG and the zlib trailer both store integers high byte first: 0x01020304 becomes 01 02 03 04.
void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The CRC that PNG prescribes, taken a byte at a time through a table that is built once, on the
// first call.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char b : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

// The length counts the data alone, while the CRC covers type and data but not the length. The
// type has to be four characters long, since four are copied.
void PutChunk(std::string& out, const char* type, std::string_view data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type, 4);
    typed.append(data);
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// Bits into bytes, least significant first, as deflate packs them.
class BitWriter {
public:
    // The value 1 in two bits goes out as 1, then 0. A count of 0 writes nothing, which Match
    // relies on for codes without extra bits.
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            Bit((value >> i) & 1);
    }
    // Huffman codes go most significant bit first.
    void Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            Bit((code >> i) & 1);
    }
    // The unused high bits of the last byte stay zero. The buffer is moved out, so the writer is
    // finished after this call.
    std::string Finish() {
        if (m_used > 0)
            m_out += static_cast<char>(m_byte);
        return std::move(m_out);
    }

private:
    void Bit(std::uint32_t bit) {
        // The first bit of a byte lands in its lowest place. The caller must pass 0 or 1, as
        // anything larger would spill into the places of later bits.
        m_byte |= bit << m_used;
        if (++m_used == 8) {
            m_out += static_cast<char>(m_byte);
            m_byte = 0;
            m_used = 0;
        }
    }
    std::string m_out;
    std::uint32_t m_byte = 0;
    int m_used = 0;
};

// A literal or length symbol in the fixed Huffman code.
void FixedSymbol(BitWriter& out, int symbol) {
    // The ranges have different code lengths: literal 65 becomes 0x71 in 8 bits, literal 200
    // becomes 0x1C8 in 9 bits, and the end of block, 256, is 0 in 7 bits.
    if (symbol < 144)
        out.Code(static_cast<std::uint32_t>(0x30 + symbol), 8);
    else if (symbol < 256)
        out.Code(static_cast<std::uint32_t>(0x190 + symbol - 144), 9);
    else if (symbol < 280)
        out.Code(static_cast<std::uint32_t>(symbol - 256), 7);
    else
        out.Code(static_cast<std::uint32_t>(0xC0 + symbol - 280), 8);
}

// The length code of a match (3 to 258) and the distance code (1 to 32768), with extra bits.
void Match(BitWriter& out, int length, int distance) {
    static constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr std::array<int, 30> kDistanceBase = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    // Searches down for the largest base not above the length; a length of at least 3 makes it
    // stop at index 0. Length 20 finds base 19 at index 12, giving symbol 269 and the remainder 1
    // in two extra bits. 258 has a symbol of its own.
    std::size_t l = kLengthBase.size() - 1;
    while (kLengthBase[l] > length)
        --l;
    FixedSymbol(out, 257 + static_cast<int>(l));
    out.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    // The same search for the distance, whose code is a plain 5 bits. Distance 3 is code 2 without
    // extra bits; distance 301, one row of a picture 100 pixels wide, is code 16 (base 257) with
    // 44 in 16 / 2 - 1 = 7 extra bits.
    std::size_t d = kDistanceBase.size() - 1;
    while (kDistanceBase[d] > distance)
        --d;
    out.Code(static_cast<std::uint32_t>(d), 5);
    out.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), d < 4 ? 0 : static_cast<int>(d / 2 - 1));
}

// A zlib stream in one block of the fixed code, with matches only against the pixel to the left
// and the one above: a picture of thin lines on white is nearly all such runs, and that is
// enough to make it small without a compression library.
std::string Zlib(std::string_view data, int rowBytes) {
    constexpr int kMinMatch = 3;
    constexpr int kMaxMatch = 258;
    constexpr int kWindow = 32768;
    BitWriter out;
    out.Bits(1, 1); // the last block
    out.Bits(1, 2); // fixed Huffman code
    // 3 bytes back is the same channel of the pixel to the left, rowBytes back the same byte one
    // row up.
    const std::array<int, 2> distances = {3, rowBytes};
    std::size_t at = 0;
    while (at < data.size()) {
        int bestLength = 0;
        int bestDistance = 0;
        for (const int distance : distances) {
            // Deflate cannot reach back further than its window, nor to before the start of the
            // data. Rows wider than 10922 pixels exceed the window and are matched only against
            // the pixel to the left.
            if (distance > kWindow || static_cast<std::size_t>(distance) > at)
                continue;
            int length = 0;
            // The match may run on into bytes that it produces itself, as deflate allows: one
            // pixel followed by a match of length 258 at distance 3 repeats it 86 times.
            while (length < kMaxMatch && at + static_cast<std::size_t>(length) < data.size() &&
                   data[at + static_cast<std::size_t>(length)] ==
                       data[at + static_cast<std::size_t>(length) - static_cast<std::size_t>(distance)])
                ++length;
            // On a tie the first distance, 3, stays; it needs no extra bits.
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
            }
        }
        // Deflate has no code for matches shorter than 3, so such bytes go out as literals.
        if (bestLength >= kMinMatch) {
            Match(out, bestLength, bestDistance);
            at += static_cast<std::size_t>(bestLength);
        } else {
            FixedSymbol(out, static_cast<std::uint8_t>(data[at]));
            ++at;
        }
    }
    FixedSymbol(out, 256); // end of block
    // Adler-32 over the uncompressed data, as zlib requires at the end of the stream, with b in
    // the high half. The single byte 97 gives a = 98 and b = 98, so 0x00620062.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : data) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    // The zlib header. Read as one number, 0x7801 = 30721 is a multiple of 31, which decoders
    // check, so neither byte can be changed alone.
    std::string stream = "\x78\x01";
    stream += out.Finish();
    PutBigEndian(stream, (b << 16) | a);
    return stream;
}

} // namespace

PictureFrame FramePicture(const PartPicture& picture, int width, int height) {
    Bounds bounds;
    for (const PictureStroke& stroke : picture.strokes)
        for (const Vec2 p : stroke.points)
            bounds.Add(p);
    for (const Vec2 p : picture.corners)
        bounds.Add(p);
    for (const Vec2 p : picture.starts)
        bounds.Add(p);
    // Without any finite point the bounds are still infinite, so the origin stands in for them.
    if (bounds.Empty())
        bounds.Add({0, 0});
    // The lower limit avoids a division by zero for a drawing without width or height; the other
    // axis then sets the scale.
    const double spanX = std::max(bounds.max.x - bounds.min.x, 1e-9);
    const double spanY = std::max(bounds.max.y - bounds.min.y, 1e-9);
    const double roomX = std::max(width - 2 * kMarginPx, 1.0);
    const double roomY = std::max(height - 2 * kMarginPx, 1.0);
    PictureFrame frame;
    // The smaller ratio fits both axes: 100 x 50 mm in 432 x 332 pixels leaves 400 x 300 inside
    // the margins, ratios 4 and 6, so the scale is 4.
    frame.scale = std::min(roomX / spanX, roomY / spanY);
    // A span that overflows to infinity gives a scale of 0, which would collapse the drawing to a
    // point.
    if (!std::isfinite(frame.scale) || frame.scale <= 0)
        frame.scale = 1;
    const Vec2 centre = 0.5 * (bounds.min + bounds.max);
    // Chosen so that ToPixel puts the middle of the bounds in the middle of the picture. The sign
    // differs for top because ToPixel subtracts y.
    frame.left = width / 2.0 - frame.scale * centre.x;
    frame.top = height / 2.0 + frame.scale * centre.y;
    return frame;
}

std::string PictureSvg(const PartPicture& picture, int width, int height) {
    const PictureFrame frame = FramePicture(picture, width, height);
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h + "' viewBox='0 0 " + w +
                      " " + h + "'>\n";
    svg += "<rect width='" + w + "' height='" + h + "' fill='" + Hex(kPictureBackground) + "'/>\n";
    svg += "<g fill='none' stroke-width='" + Px(kStrokeWidthPx) + "' stroke-linejoin='round' stroke-linecap='round'>\n";
    // SVG paints later elements over earlier ones, so the strokes are gone through once for each
    // kind, whatever their order in the picture.
    for (const StrokeKind kind : kPaintOrder) {
        for (const PictureStroke& stroke : picture.strokes) {
            if (stroke.kind != kind || stroke.points.empty())
                continue;
            svg += std::string("<polyline class='") + ClassOf(kind) + "' stroke='" + Hex(ColourOf(kind)) + "' points='";
            for (std::size_t i = 0; i < stroke.points.size(); ++i) {
                const Vec2 p = frame.ToPixel(stroke.points[i]);
                svg += (i > 0 ? " " : "") + Px(p.x) + "," + Px(p.y);
            }
            svg += "'/>\n";
        }
    }
    svg += "</g>\n<g fill='" + Hex(kCornerColour) + "'>\n";
    for (const Vec2 corner : picture.corners) {
        const Vec2 p = frame.ToPixel(corner);
        svg += "<rect class='corner' x='" + Px(p.x - kCornerMarkPx / 2.0) + "' y='" + Px(p.y - kCornerMarkPx / 2.0) +
               "' width='" + std::to_string(kCornerMarkPx) + "' height='" + std::to_string(kCornerMarkPx) + "'/>\n";
    }
    svg += "</g>\n<g fill='" + Hex(kStartColour) + "' font-family='sans-serif' font-size='12'>\n";
    for (std::size_t i = 0; i < picture.starts.size(); ++i) {
        const Vec2 p = frame.ToPixel(picture.starts[i]);
        svg += "<circle class='start' cx='" + Px(p.x) + "' cy='" + Px(p.y) + "' r='" + Px(kStartRadiusPx) +
               "'/>\n<text x='" + Px(p.x + kStartRadiusPx + 2) + "' y='" + Px(p.y - kStartRadiusPx - 2) + "'>" +
               std::to_string(i + 1) + "</text>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

Raster RenderPicture(const PartPicture& picture, int width, int height) {
    Raster raster;
    // At least one pixel each way; everything below uses the raster's size and not the arguments,
    // so frame, coverage and pixels stay in step.
    raster.width = std::max(width, 1);
    raster.height = std::max(height, 1);
    raster.pixels.assign(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height),
                         kPictureBackground);
    const PictureFrame frame = FramePicture(picture, raster.width, raster.height);
    Coverage coverage(raster.width, raster.height);
    for (const StrokeKind kind : kPaintOrder) {
        // Each kind starts from empty coverage; otherwise the strokes of the previous kind would
        // be painted again in this colour.
        coverage.Clear();
        for (const PictureStroke& stroke : picture.strokes) {
            if (stroke.kind != kind)
                continue;
            for (std::size_t i = 0; i < stroke.points.size(); ++i) {
                const Vec2 a = frame.ToPixel(stroke.points[i]);
                const Vec2 b = i + 1 < stroke.points.size() ? frame.ToPixel(stroke.points[i + 1]) : a;
                // The last point starts no segment. A stroke of a single point is passed as a
                // segment from a to a, which leaves a dot.
                if (i + 1 < stroke.points.size() || stroke.points.size() == 1)
                    coverage.Segment(a, b, kStrokeWidthPx);
            }
        }
        coverage.PaintOnto(raster, ColourOf(kind));
    }
    coverage.Clear();
    for (const Vec2 corner : picture.corners) {
        const Vec2 p = frame.ToPixel(corner);
        // Rounded to whole pixels, so the mark has sharp edges and covers the middle pixel and two
        // on each side.
        coverage.Box(static_cast<int>(std::lround(p.x)) - kCornerMarkPx / 2,
                     static_cast<int>(std::lround(p.y)) - kCornerMarkPx / 2, kCornerMarkPx);
    }
    coverage.PaintOnto(raster, kCornerColour);
    coverage.Clear();
    for (std::size_t i = 0; i < picture.starts.size(); ++i) {
        const Vec2 p = frame.ToPixel(picture.starts[i]);
        coverage.Disc(p, kStartRadiusPx, false);
        // The ring's radius plus 2 puts the digits 6.5 pixels right of and above the centre.
        // Number wants the upper edge, hence the further 10 pixels, the height of a digit.
        coverage.Number(static_cast<int>(i + 1), static_cast<int>(std::lround(p.x + kStartRadiusPx + 2)),
                        static_cast<int>(std::lround(p.y - kStartRadiusPx - 2)) - 5 * kDigitScale);
    }
    coverage.PaintOnto(raster, kStartColour);
    return raster;
}

std::string EncodePng(const Raster& raster) {
    std::string rows;
    rows.reserve(static_cast<std::size_t>(raster.height) * (1 + 3 * static_cast<std::size_t>(raster.width)));
    // Each row is a filter byte followed by three bytes a pixel, red first. The stride passed to
    // Zlib below, 1 + 3 * width, has to match this layout for the matches against the row above to
    // line up.
    for (int y = 0; y < raster.height; ++y) {
        rows += '\0'; // no filter
        for (int x = 0; x < raster.width; ++x) {
            const std::uint32_t p = raster.At(x, y);
            rows += static_cast<char>((p >> 16) & 0xFF);
            rows += static_cast<char>((p >> 8) & 0xFF);
            rows += static_cast<char>(p & 0xFF);
        }
    }
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(raster.width));
    PutBigEndian(header, static_cast<std::uint32_t>(raster.height));
    // The explicit length is needed because the string contains zero bytes and would otherwise end
    // at the first. With the two sizes it makes the 13 bytes of the header chunk.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", Zlib(rows, 1 + 3 * raster.width));
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace kio::drawing
