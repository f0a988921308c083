// Drawing contexts: GDI's pixel rules for fills, pens, rectangles, focus rectangles, lines
// and single-line text, on an image of their own.

#include "ListDriver.h"
#include "ListTestDialog.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

using kio::testing::TestCanvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Gives each test a fresh white image of 40 by 30 pixels, so colours and objects left selected in
// one test do not reach the next. The application is started once, before the first canvas is
// made.
class Gdi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kio::testing::StartApplication(); }

    TestCanvas canvas{40, 30, kWhite};
    // Must stay below canvas: members are initialised in the order of declaration, and this one
    // takes its handle from the canvas.
    CDC& dc = *CDC::FromHandle(canvas.GetHdc());
};

TEST_F(Gdi, FillSolidRectStopsBeforeRightAndBottomAndBecomesTheBackgroundColour) {
    // Covers x from 2 to 5 and y from 3 to 7. The checks take both extreme corners and the pixels
    // just outside them.
    dc.FillSolidRect(CRect(2, 3, 6, 8), kRed);
    EXPECT_EQ(canvas.Pixel(2, 3), kRed);
    EXPECT_EQ(canvas.Pixel(5, 7), kRed);
    EXPECT_EQ(canvas.Pixel(6, 7), kWhite);
    EXPECT_EQ(canvas.Pixel(5, 8), kWhite);
    EXPECT_EQ(canvas.Pixel(1, 3), kWhite);
    EXPECT_EQ(dc.GetBkColor(), kRed);
    // SetBkColor returns the colour it replaces, which is still the one left by the fill.
    EXPECT_EQ(dc.SetBkColor(kBlue), kRed);
}

TEST_F(Gdi, SelectObjectHandsBackThePreviousObjectsSoTheOriginalsCanBeRestored) {
    CPen pen(PS_DOT, 0, kBlue);
    CPen* original = dc.SelectObject(&pen);
    ASSERT_NE(original, nullptr);
    // SelectStockObject returns the replaced object as the general type. A brush went in, so a
    // brush comes out and the cast holds.
    CBrush* originalBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    ASSERT_NE(originalBrush, nullptr);
    EXPECT_FALSE(originalBrush->IsHollow());
    // Getting the pen back shows that it really was selected, and takes it out of the context
    // before it is destroyed.
    EXPECT_EQ(dc.SelectObject(original), &pen);
    EXPECT_TRUE(dc.SelectObject(originalBrush)->IsHollow());

    // The original pen is black and solid, the original brush white.
    dc.FillSolidRect(CRect(0, 0, 40, 30), kRed);
    // The outline runs along x = 2 and 7 and y = 2 and 5, as right and bottom are left out. So (7,
    // 5) is its last corner and (8, 5) keeps the red.
    dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(canvas.Pixel(2, 2), kBlack);
    EXPECT_EQ(canvas.Pixel(7, 5), kBlack);
    EXPECT_EQ(canvas.Pixel(4, 4), kWhite);
    EXPECT_EQ(canvas.Pixel(8, 5), kRed);
}

TEST_F(Gdi, ADottedPenSetsEveryOtherPixelOfTheOutlineAndTheNullBrushLeavesTheInside) {
    dc.FillSolidRect(CRect(0, 0, 40, 30), kRed);
    CPen pen(PS_DOT, 0, kBlue);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(CRect(2, 2, 10, 7));
    dc.SelectObject(oldPen);

    int dots = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The rectangle covers x from 2 to 9 and y from 2 to 6, 8 by 5 pixels. Its outline has
            // 2 * 8 + 2 * 5 - 4 = 22 pixels, the corners being counted once.
            const bool onOutline = (x == 2 || x == 9 || y == 2 || y == 6) && x >= 2 && x <= 9 && y >= 2 && y <= 6;
            const COLORREF pixel = canvas.Pixel(x, y);
            if (!onOutline) {
                EXPECT_EQ(pixel, kRed) << x << "," << y;
            }
            dots += pixel == kBlue ? 1 : 0;
        }
    }
    EXPECT_EQ(dots, 11) << "half of the 22 outline pixels";
    EXPECT_EQ(canvas.Pixel(2, 2), kBlue);
    EXPECT_EQ(canvas.Pixel(3, 2), kRed);
    EXPECT_EQ(canvas.Pixel(4, 2), kBlue);
}

TEST_F(Gdi, TheNullPenLeavesTheOutlineOutAndShrinksTheFill) {
    dc.FillSolidRect(CRect(0, 0, 40, 30), kRed);
    dc.SelectStockObject(NULL_PEN);
    // With a visible pen this rectangle would reach x = 5 and y = 5. Without one the fill ends a
    // pixel earlier, at 4.
    dc.Rectangle(2, 2, 6, 6);
    EXPECT_EQ(canvas.Pixel(2, 2), kWhite);
    EXPECT_EQ(canvas.Pixel(4, 4), kWhite);
    EXPECT_EQ(canvas.Pixel(5, 4), kRed);
    EXPECT_EQ(canvas.Pixel(4, 5), kRed);
}

TEST_F(Gdi, AFocusRectangleInvertsEveryOtherOutlinePixelAndASecondOneUndoesIt) {
    dc.FillSolidRect(CRect(0, 0, 40, 30), kRed);
    const CRect rect(4, 4, 14, 10);
    dc.DrawFocusRect(rect);
    int inverted = 0;
    for (int x = 4; x < 14; ++x) {
        // Inverting flips all three channels: red, 0x0000FF as a COLORREF, becomes 0xFFFF00.
        inverted += canvas.Pixel(x, 4) == (kRed ^ 0xFFFFFF) ? 1 : 0;
        // Neighbours must differ, which together with the count of 5 in 10 pixels means strict
        // alternation. Which of the two patterns it is stays open.
        if (x > 4) {
            EXPECT_NE(canvas.Pixel(x, 4), canvas.Pixel(x - 1, 4)) << x;
        }
    }
    EXPECT_EQ(canvas.Pixel(14, 4), kRed);
    EXPECT_EQ(inverted, 5);
    EXPECT_EQ(canvas.Pixel(8, 7), kRed);
    // Inverting the same pixels twice restores them, so the second call needs exactly the same
    // rectangle.
    dc.DrawFocusRect(rect);
    for (int x = 4; x < 14; ++x)
        EXPECT_EQ(canvas.Pixel(x, 4), kRed) << x;
}

TEST_F(Gdi, LineToLeavesOutTheEndPointAndMovesThePosition) {
    // Only sets a position for the next MoveTo to hand back.
    dc.MoveTo(3, 5);
    const CPoint previous = dc.MoveTo(1, 1);
    EXPECT_EQ(previous.x, 3);
    EXPECT_EQ(previous.y, 5);
    // Draws x from 1 to 4 and leaves the position at (5, 1). The second line starts there and
    // draws y from 1 to 3, which is why the corner is black after all.
    dc.LineTo(5, 1);
    dc.LineTo(5, 4);
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(canvas.Pixel(x, 1), kBlack) << x;
    EXPECT_EQ(canvas.Pixel(5, 1), kBlack) << "the start of the second line";
    EXPECT_EQ(canvas.Pixel(5, 3), kBlack);
    EXPECT_EQ(canvas.Pixel(5, 4), kWhite);
    EXPECT_EQ(canvas.Pixel(0, 1), kWhite);
}

TEST_F(Gdi, SingleLineTextIsCentredVerticallyOnTheBackgroundColourAndClipped) {
    // Three colours tell the parts apart: blue is untouched, red is the background of the text,
    // white is the text.
    TestCanvas wide(80, 24, kBlue);
    CDC& text = *CDC::FromHandle(wide.GetHdc());
    text.SetBkColor(kRed);
    text.SetTextColor(kWhite);
    CRect rect(0, 0, 80, 24);
    text.DrawText("WW", rect, DT_VCENTER | DT_SINGLELINE);
    // Saved before the checks, so the picture is there even when the ASSERT below ends the test.
    wide.SavePng(ImagePath("draw_text.png"));

    // -1 means that no painted pixel was found. Rows are scanned downwards, so the first hit fixes
    // top and the last one leaves bottom.
    int top = -1, bottom = -1, right = -1, glyph = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 80; ++x) {
            const COLORREF pixel = wide.Pixel(x, y);
            if (pixel == kBlue)
                continue;
            EXPECT_TRUE(pixel == kRed || pixel == kWhite) << "no smoothing: " << x << "," << y;
            top = top < 0 ? y : top;
            bottom = y;
            right = std::max(right, x);
            glyph += pixel == kWhite ? 1 : 0;
        }
    }
    ASSERT_GE(top, 0);
    EXPECT_EQ(wide.Pixel(0, top), kRed) << "left-aligned, on the background colour";
    // A difference of one row is allowed for an odd remainder: a box 13 rows high in 24 leaves 11,
    // for example 5 above and 6 below.
    EXPECT_LE(std::abs(top - (23 - bottom)), 1) << "centred: " << top << " above, " << 23 - bottom << " below";
    // The background is painted behind the text only, not across the 80 pixels of the rectangle.
    EXPECT_LT(right, 40);
    EXPECT_GT(glyph, 0);

    TestCanvas narrow(80, 24, kBlue);
    CDC& clipped = *CDC::FromHandle(narrow.GetHdc());
    // Four pixels are too narrow for the text, so whatever does not fit must be cut off at the
    // edges.
    CRect small(2, 2, 6, 20);
    clipped.DrawText("WWWW", small, DT_VCENTER | DT_SINGLELINE);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (x < 2 || x >= 6 || y < 2 || y >= 20) {
                EXPECT_EQ(narrow.Pixel(x, y), kBlue) << x << "," << y;
            }
        }
    }
}

} // namespace
