/*
 * Draws rectangles, outlines, lines and circles into small buffers and checks exact pixels. The
 * tests cover the blend chosen by colour alpha and opacity, the truncated origin, cutting to the
 * target, overdraw counting, line end points and major-axis stepping, circles drawn only when they
 * fit, and darkening by alpha.
 */
#include "PixelTestUtil.h"

#include "dxdriver/PixelMath.h"
#include "dxdriver/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dxdriver;
using pixeltest::Buffer;

namespace {

// The colour is converted to ARGB once, with colorToArgb, as the primitives expect.
PrimitiveStyle style(const engine::Color& c, float opacity = 1.0f, engine::Vector2f origin = {})
{
    PrimitiveStyle s;
    s.color = colorToArgb(c);
    s.opacity = opacity;
    s.origin = origin;
    return s;
}

// Counts visible pixels that differ from the background; the padding beyond the width is not
// visited.
int countWritten(const Buffer& b, uint32_t background)
{
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            n += b.at(x, y) != background;
    return n;
}

TEST(Primitives, FillRectRules)
{
    const uint32_t bg = 0xC8C8C8C8u;  // 200 in every channel
    struct Case {
        const char* what;
        engine::Color color;
        float opacity;
        uint32_t expected;
    };
    // Alpha 0.5 becomes byte 127, so the background keeps 255-127 = 128 parts; the alpha channel
    // also adds the 127.
    const uint32_t half = mulDiv255(200, 128);  // black at alpha 0.5 (byte 127) keeps 128/255
    // Opacity 0.5 scales white to 255·127 >> 8 = 126, and the background keeps 255-126 = 129
    // parts.
    const uint32_t faded = mulDiv255(200, 129) + 126;  // white at opacity 0.5: s = 255·127 >> 8 = 126
    const Case cases[] = {
        {"opaque colour at opacity 1 replaces", {0.0f, 0.5f, 1.0f, 1.0f}, 1.0f, 0xFF007FFFu},
        {"black at alpha 0.5 halves", {0, 0, 0, 0.5f}, 1.0f, packBgra(half, half, half, half + 127)},
        {"white at opacity 0.5 fades", {1, 1, 1, 1}, 0.5f, packBgra(faded, faded, faded, faded)},
        {"opacity above 1 counts as 1", {0.0f, 0.5f, 1.0f, 1.0f}, 3.0f, 0xFF007FFFu},
        {"opacity below 0 counts as 0", {1, 1, 1, 1}, -2.0f, bg},
        {"transparent colour leaves", {1, 1, 1, 0}, 1.0f, bg},
    };
    for (const Case& c : cases) {
        // A 6×5 target with pitch 7. The rectangle {1, 1, 4, 3} covers 3×2 = 6 pixels, so its
        // right and bottom edges are exclusive.
        Buffer target(6, 5, 1, bg);
        fillRectArea(target.area(), {1, 1, 4, 3}, style(c.color, c.opacity));
        EXPECT_EQ(pixeltest::hexPixel(target.at(2, 2)), pixeltest::hexPixel(c.expected)) << c.what;
        EXPECT_EQ(target.at(0, 0), bg) << c.what;
        EXPECT_EQ(countWritten(target, bg), c.expected == bg ? 0 : 6) << c.what;
    }
}

TEST(Primitives, RectanglesMoveByTheTruncatedOriginAndAreCutToTheTarget)
{
    Buffer target(10, 8);
    // The origin (1.9, -0.9) truncates to (1, 0).
    fillRectArea(target.area(), {-5, 6, 3, 20}, style({1, 1, 1, 1}, 1.0f, {1.9f, -0.9f}));
    // (-5, 6, 3, 20) + (1, 0) -> (-4, 6, 4, 20) -> cut to (0, 6, 4, 8)
    EXPECT_EQ(countWritten(target, 0), 8);
    EXPECT_EQ(target.at(3, 7), 0xFFFFFFFFu);
    EXPECT_EQ(target.at(4, 7), 0u);
    Buffer untouched(10, 8);
    // Each of these falls wholly outside the target: to the right, above and to the left, or
    // pushed away by a huge origin.
    fillRectArea(untouched.area(), {20, 0, 30, 5}, style({1, 1, 1, 1}));
    drawRectOutline(untouched.area(), {-9, -9, -1, -1}, style({1, 1, 1, 1}));
    fillRectArea(untouched.area(), {0, 0, 5, 5}, style({1, 1, 1, 1}, 1.0f, {1e30f, 0}));
    EXPECT_EQ(countWritten(untouched, 0), 0);
}

TEST(Primitives, OutlineDrawsTheCornersTwice)
{
    Buffer target(8, 8);
    // The outline covers columns 1 to 5 and rows 1 to 4: 5 + 5 + 2 + 2 = 14 pixels. At opacity 0.5
    // each pass adds 0x7E to black, and corners get two passes.
    drawRectOutline(target.area(), {1, 1, 6, 5}, style({1, 1, 1, 1}, 0.5f));
    const uint32_t once = target.at(3, 1);
    EXPECT_EQ(once, 0x7E7E7E7Eu);  // 255·127 >> 8 on empty black
    EXPECT_GT(target.at(1, 1) & 255u, once & 255u);
    EXPECT_EQ(target.at(3, 3), 0u);   // inside stays
    EXPECT_EQ(target.at(5, 3), once);  // right column
    EXPECT_EQ(countWritten(target, 0), 14);
}

TEST(Primitives, OverdrawFillCountsWithoutTouchingAlpha)
{
    // After three fills the alpha byte 0x44 is unchanged, and the pixel outside the 2×2 rectangle
    // stays as filled.
    Buffer target(3, 3, 0, 0x44000000u);
    PrimitiveStyle s = style({1, 1, 1, 1});
    s.showOverdraw = true;
    for (int i = 0; i < 3; ++i)
        fillRectArea(target.area(), {0, 0, 2, 2}, s);
    EXPECT_EQ(target.at(1, 1), 0x4400FFFFu);
    EXPECT_EQ(target.at(2, 2), 0x44000000u);
}

TEST(Primitives, LineLeavesOutItsEndPointAndNeedsBothEndsInside)
{
    Buffer target(12, 12);
    // The end point is left out, so x 0 to 9 are written. Lines with an end at x = 12 or y = -0.5
    // draw nothing.
    drawLinePixels(target.area(), {0, 0}, {10, 0}, style({1, 1, 1, 1}));
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(target.at(x, 0), x < 10 ? 0xFFFFFFFFu : 0u) << x;
    Buffer outside(12, 12);
    drawLinePixels(outside.area(), {0, 3}, {12, 3}, style({1, 1, 1, 1}));
    drawLinePixels(outside.area(), {2, -0.5f}, {2, 5}, style({1, 1, 1, 1}));
    EXPECT_EQ(countWritten(outside, 0), 0);
}

TEST(Primitives, LinesStepAlongTheirMajorAxis)
{
    Buffer target(12, 12);
    // The origin shifts both ends by (1, 0).
    drawLinePixels(target.area(), {1, 1}, {3, 7}, style({1, 1, 1, 1}, 1.0f, {1, 0}));
    // From (2, 1) to (4, 7): y-major, six pixels, x stepping twice.
    const int xs[] = {2, 2, 3, 3, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(target.at(xs[i], 1 + i), 0xFFFFFFFFu) << i;
    EXPECT_EQ(countWritten(target, 0), 6);
}

TEST(Primitives, LinesNearTheLastRowNeverWriteOutsideTheTarget)
{
    // Fractional ends just short of the last row or column must still draw at least nine pixels
    // inside the 10×10 target.
    for (float y1 : {9.99f, 9.5f, 9.0f}) {
        for (float x0 : {0.0f, 0.5f, 0.99f}) {
            Buffer target(10, 10);
            drawLinePixels(target.area(), {x0, 0.9f}, {9.99f, y1}, style({1, 1, 1, 1}));
            drawLinePixels(target.area(), {0.9f, x0}, {y1, 9.99f}, style({1, 1, 1, 1}));
            EXPECT_GT(countWritten(target, 0), 8);
        }
    }
}

TEST(Primitives, CircleOfRadiusZeroPlotsItsCentreEightTimes)
{
    Buffer target(5, 5);
    // Opacity 1/8 gives factor 31, since 0.125·255 = 31.875 truncates.
    drawCirclePixels(target.area(), {2.5f, 2.5f}, 0.0f, style({1, 1, 1, 1}, 1.0f / 8.0f));
    // Faded rule with k = 31 each time: s = 255·31 >> 8 = 30, added eight times over itself.
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = mulDiv255(v, 255 - 30) + 30;
    EXPECT_EQ(target.at(2, 2), packBgra(v, v, v, v));
    EXPECT_EQ(countWritten(target, 0), 1);
}

TEST(Primitives, CircleIsDrawnOnlyWhenItFits)
{
    // The radius-5 ring reaches (15, 10), (10, 5) and (5, 10), and the centre stays empty.
    Buffer target(20, 20);
    drawCirclePixels(target.area(), {10, 10}, 5, style({1, 1, 1, 1}));
    EXPECT_EQ(target.at(15, 10), 0xFFFFFFFFu);
    EXPECT_EQ(target.at(10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(target.at(5, 10), 0xFFFFFFFFu);
    EXPECT_EQ(target.at(10, 10), 0u);
    Buffer tooBig(20, 20);
    // Each circle here is rejected: it is too large, it crosses the left edge, or its centre is
    // NaN.
    drawCirclePixels(tooBig.area(), {10, 10}, 10.5f, style({1, 1, 1, 1}));
    drawCirclePixels(tooBig.area(), {2, 10}, 3, style({1, 1, 1, 1}));
    drawCirclePixels(tooBig.area(), {NAN, 10}, 3, style({1, 1, 1, 1}));
    EXPECT_EQ(countWritten(tooBig, 0), 0);
}

TEST(Primitives, DarkenByAlpha)
{
    // The pixel with alpha 128 changes to the values listed below. The opaque white pixel turns
    // black and keeps its alpha, and the transparent pixel stays as it was.
    Buffer target(3, 1);
    target.at(0, 0) = 0x80C86432u;  // alpha 128, red 200, green 100, blue 50
    target.at(1, 0) = 0xFFFFFFFFu;
    target.at(2, 0) = 0x00123456u;
    darkenByAlpha(target.area());
    EXPECT_EQ(target.at(0, 0), packBgra(mulDiv255(50, 127), mulDiv255(100, 127), 100, 128));
    EXPECT_EQ(target.at(1, 0), 0xFF000000u);
    EXPECT_EQ(target.at(2, 0), 0x00123456u);
}

} // namespace
