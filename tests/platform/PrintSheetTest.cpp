// The printer's drawing on Windows, on a bitmap instead of a printer: where the rules and the
// texts land, in millimetres from the top left corner. A memory device context has the
// screen's resolution and no unprintable margin.
#include "internal/NativePrint.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 300;

// A white bitmap the sheet is drawn on, read back as one grey level per pixel.
class SheetPicture {
public:
    SheetPicture() {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    SheetPicture(const SheetPicture&) = delete;
    SheetPicture& operator=(const SheetPicture&) = delete;
    ~SheetPicture() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    bool Draw(const native::PrintSheet& sheet) {
        const bool drawn = native::DrawSheet(m_dc, sheet);
        GdiFlush();
        return drawn;
    }
    double PixelsPerMm() const { return GetDeviceCaps(m_dc, LOGPIXELSX) / 25.4; }
    bool Dark(int x, int y) const {
        const std::uint32_t pixel = static_cast<const std::uint32_t*>(m_bits)[y * kWidth + x];
        return (pixel & 0xFFU) < 128;
    }
    // The leftmost and rightmost dark columns between two rows; -1 when there is no ink.
    std::pair<int, int> InkColumns(int top, int bottom) const {
        int left = -1;
        int right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Dark(x, y)) {
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

TEST(PrintSheetTest, RulesLieWhereTheirMillimetresSay) {
    SheetPicture picture;
    ASSERT_TRUE(picture.Draw({{}, {{20, 40, 190, 40}}}));
    const double perMm = picture.PixelsPerMm();
    const int y = static_cast<int>(40 * perMm + 0.5);
    EXPECT_TRUE(picture.Dark(static_cast<int>(100 * perMm), y));
    EXPECT_FALSE(picture.Dark(static_cast<int>(100 * perMm), y + 3));
    const auto [left, right] = picture.InkColumns(y - 2, y + 3);
    EXPECT_NEAR(left / perMm, 20, 0.5);
    EXPECT_NEAR(right / perMm, 190, 0.5);
}

// Each line sits in its box as its alignment says; the ink of a digit stays within a pixel or
// two of the glyph's cell.
TEST(PrintSheetTest, AlignsEachLineInItsBox) {
    struct Case {
        native::PrintAlign align;
        double expectedMm; // the ink's left edge, centre or right edge
    };
    const Case cases[] = {
        {native::PrintAlign::Left, 30},
        {native::PrintAlign::Centre, 30 + 150 / 2.0},
        {native::PrintAlign::Right, 30 + 150},
    };
    for (const Case& c : cases) {
        SheetPicture picture;
        ASSERT_TRUE(picture.Draw({{{30, 20, 150, 12, false, c.align, L"8550088"}}, {}}));
        const double perMm = picture.PixelsPerMm();
        const auto [left, right] = picture.InkColumns(static_cast<int>(20 * perMm), static_cast<int>(30 * perMm));
        ASSERT_GE(left, 0) << static_cast<int>(c.align);
        const double measured = c.align == native::PrintAlign::Left    ? left / perMm
                                : c.align == native::PrintAlign::Right ? (right + 1) / perMm
                                                                       : (left + right + 1) / 2.0 / perMm;
        EXPECT_NEAR(measured, c.expectedMm, 0.8) << static_cast<int>(c.align);
    }
}

} // namespace
