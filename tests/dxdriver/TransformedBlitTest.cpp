// Geometry of the rotated blit on images whose pixels encode their position in
// widely spaced steps (the bilinear sample truncates each weighted texel, so the
// decoding rounds to the nearest step).
#include "PixelTestUtil.h"

#include "dxdriver/BlitEntry.h"
#include "dxdriver/TransformedBlit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dxdriver;
using pixeltest::Buffer;

namespace {

// π/2 rounded to float, a quarter turn in radians for the angle field of BlitParams.
constexpr float kQuarterTurn = 1.5707964f;

// An opaque pixel that names the centre of a 20-pixel cell: the row's in
// green, the column's in blue.
uint32_t cellCentreCode(int col, int row)
{
    // Bits 8 to 15 hold row*20+10 and bits 0 to 7 hold col*20+10, so both must stay below 256,
    // which allows rows and columns up to 12. For example, col 2 and row 3 give blue 50 and green
    // 70, which is 0xFF004632.
    return 0xFF000000u | static_cast<uint32_t>(row * 20 + 10) << 8 | static_cast<uint32_t>(col * 20 + 10);
}
// Undoes the step by subtracting the half-step offset, dividing by 20 and rounding to the nearest
// integer. A sample truncated to 47 still decodes to column 2, since (47 - 10) / 20 = 1.85 rounds
// to 2. Any value within 9 of a centre decodes to that cell.
int decodeCol(uint32_t p) { return static_cast<int>(std::lround(((p & 255u) - 10.0) / 20.0)); }
int decodeRow(uint32_t p) { return static_cast<int>(std::lround((((p >> 8) & 255u) - 10.0) / 20.0)); }

// Each pixel holds the code of its own position, so one source pixel is one whole step in the
// decoded coordinates.
Buffer cellCentreImage(int w, int h)
{
    Buffer b(w, h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.at(x, y) = cellCentreCode(x, y);
    return b;
}

// Clips to the whole target and draws the whole image, taking the destination point, angle and
// per-axis scales as given. The mirror test passes negative scales through here unchanged.
BlitParams rotated(const Buffer& image, const Buffer& target, float x, float y, float angle, float sx = 1,
                   float sy = 1)
{
    BlitParams p;
    p.clip = {0, 0, target.width, target.height};
    p.source = {0, 0, image.width, image.height};
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.scaleX = sx;
    p.scaleY = sy;
    return p;
}

TEST(TransformedBlit, QuarterTurnPutsTheLastSourceRowsInTheBoxsFirstColumns)
{
    // With 12 rows the largest green value is 11*20+10 = 230, which still fits in one byte.
    Buffer image = cellCentreImage(5, 12);
    Buffer target(40, 30, 0, 0);
    transformedBlit(BlitMode::Opaque, target.area(), image.image(), rotated(image, target, 20, 5, kQuarterTurn));
    // Turned clockwise about the pivot (0, 0): source row v lies left of x, source
    // column u below y. Each destination pixel's top-left corner is what it samples.
    int firstColumn = -1, lastColumn = -1;
    for (int Y = 0; Y < target.height; ++Y)
        for (int X = 0; X < target.width; ++X) {
            const uint32_t p = target.at(X, Y);
            if (p == 0)
                continue;
            // Together with the next check, this means the pixel at X = 15, Y = 7, for instance,
            // must hold source row 5, column 2.
            ASSERT_EQ(decodeRow(p), 20 - X) << X << "," << Y;
            ASSERT_EQ(decodeCol(p), Y - 5) << X << "," << Y;
            // The value -1 means no drawn column has been seen yet, so the first drawn X is taken
            // as it is and later ones can only lower it.
            firstColumn = firstColumn < 0 ? X : std::min(firstColumn, X);
            lastColumn = std::max(lastColumn, X);
        }
    // The cut admits rows up to h - 2.5 (truncated to h - 2; the last row enters as
    // the interpolation partner) and starts one column in on the increasing side.
    EXPECT_EQ(decodeRow(target.at(firstColumn, 6)), 10);
    EXPECT_EQ(decodeRow(target.at(lastColumn, 6)), 1);
}

TEST(TransformedBlit, MirroredDrawIsTheScreenMirrorInsideTheBoundingBox)
{
    Buffer image = cellCentreImage(9, 6);
    // Flip bit 0 negates sx and bit 1 negates sy, so flips 1, 2 and 3 mirror X, Y and both. Each
    // is tried at three angles.
    for (float angle : {0.4f, -1.1f, 2.5f}) {
        for (int flip = 1; flip < 4; ++flip) {
            Buffer plain(50, 50, 0, 0), mirrored(50, 50, 0, 0);
            const float px = 2.0f, py = 1.5f;  // off centre
            const float sx = 1.5f, sy = 1.25f;
            transformedBlit(BlitMode::Opaque, plain.area(), image.image(px, py),
                            rotated(image, plain, 25, 24, angle, sx, sy));
            transformedBlit(BlitMode::Opaque, mirrored.area(), image.image(px, py),
                            rotated(image, mirrored, 25, 24, angle, flip & 1 ? -sx : sx, flip & 2 ? -sy : sy));
            // The bounding box, as the blit computes it.
            const float c = std::cos(-angle), s = std::sin(-angle);
            // These are the corners of the scaled source relative to the pivot, clockwise from the
            // top-left, where 9 and 6 are the image's width and height. With px = 2 and sx = 1.5,
            // u runs from -3 to 10.5. With py = 1.5 and sy = 1.25, v runs from -1.875 to 5.625.
            const float us[4] = {-px * sx, 9 * sx - px * sx, 9 * sx - px * sx, -px * sx};
            const float vs[4] = {-py * sy, -py * sy, 6 * sy - py * sy, 6 * sy - py * sy};
            float minX = 1e7f, minY = 1e7f, maxX = -1e7f, maxY = -1e7f;
            for (int i = 0; i < 4; ++i) {
                // Each corner is rotated by -angle and moved to the destination point (25, 24).
                minX = std::min(minX, 25 + us[i] * c + vs[i] * s);
                maxX = std::max(maxX, 25 + us[i] * c + vs[i] * s);
                minY = std::min(minY, 24 + vs[i] * c - us[i] * s);
                maxY = std::max(maxY, 24 + vs[i] * c - us[i] * s);
            }
            // Taking the floor of the minimum and the ceiling of the maximum gives a half-open
            // integer box [BL, BR) × [BT, BB) that covers every corner.
            const int BL = static_cast<int>(std::floor(minX)), BR = static_cast<int>(std::ceil(maxX));
            const int BT = static_cast<int>(std::floor(minY)), BB = static_cast<int>(std::ceil(maxY));
            int drawn = 0;
            for (int Y = BT; Y < BB; ++Y)
                for (int X = BL; X < BR; ++X) {
                    // Reflects X inside the half-open box. With BL = 10 and BR = 20, X = 10 maps
                    // to 19 and X = 19 maps to 10.
                    const int mX = flip & 1 ? BL + BR - 1 - X : X;
                    const int mY = flip & 2 ? BT + BB - 1 - Y : Y;
                    ASSERT_EQ(mirrored.at(mX, mY), plain.at(X, Y)) << angle << " " << flip << " " << X << "," << Y;
                    drawn += plain.at(X, Y) != 0;
                }
            // Stops the comparison from passing on two boxes that are both blank.
            EXPECT_GT(drawn, 40);
        }
    }
}

TEST(TransformedBlit, OnePixelWideOrHighSourceDrawsNothing)
{
    // A single column, a single row and a single pixel, each under tiny, diagonal, quarter,
    // near-half and negative turns, with unit, enlarging and mirrored scales.
    for (const auto& size : {std::pair{1, 8}, std::pair{8, 1}, std::pair{1, 1}}) {
        Buffer image = cellCentreImage(size.first, size.second);
        for (float angle : {0.001f, 0.7f, kQuarterTurn, 3.0f, -2.0f}) {
            for (float scale : {1.0f, 4.0f, -3.0f}) {
                Buffer target(40, 40, 0, 0);
                transformedBlit(BlitMode::Opaque, target.area(), image.image(0.5f, 0.5f),
                                rotated(image, target, 20, 20, angle, scale, scale));
                // Every pixel of the whole target must stay zero, not just those inside the
                // bounding box.
                for (uint32_t p : target.data)
                    ASSERT_EQ(p, 0u) << size.first << "x" << size.second << " angle " << angle << " scale " << scale;
            }
        }
    }
}

// Truncating the cut row ends can let one column through even when the cut is
// empty; for a 1-pixel source that column would fetch texels outside the lock.
TEST(TransformedBlit, OnePixelSourceNeverFetchesOutsideItsLockWhenTruncationAdmitsAColumn)
{
    struct Case {
        int w, h;
        float px, py, angle, sx, sy, x, y;
    };
    // Each case has one source dimension of 1; the target must still stay blank for every case.
    const Case cases[] = {
        {4, 1, 0.921451211f, 0.755463064f, -2.0400219f, 3.89209819f, 0.397216976f, 16.1319618f, 20.0620193f},
        {1, 4, 0.95017612f, 3.70080042f, 2.90924454f, 0.232010841f, 2.76626492f, 16.9064522f, 11.2561646f},
        {1, 4, 0.252033085f, 1.58401287f, -0.469430387f, 0.224030122f, 1.6300447f, 20.6856918f, 19.6793213f},
    };
    for (const Case& c : cases) {
        Buffer image = cellCentreImage(c.w, c.h);
        Buffer target(32, 32, 0, 0);
        transformedBlit(BlitMode::Opaque, target.area(), image.image(c.px, c.py),
                        rotated(image, target, c.x, c.y, c.angle, c.sx, c.sy));
        for (uint32_t p : target.data)
            ASSERT_EQ(p, 0u) << c.w << "x" << c.h << " angle " << c.angle;
    }
}

TEST(TransformedBlit, FiltersWhateverTheSmoothingBits)
{
    Buffer image = cellCentreImage(7, 7);
    Buffer a(30, 30, 0, 0), b(30, 30, 0, 0);
    // The off-grid destination, small angle and scale of 1.7 make samples land between texels.
    BlitParams p = rotated(image, a, 15.3f, 14.7f, 0.3f, 1.7f, 1.7f);
    p.smoothing = 0;
    // Both draws go through blitEntry, once with smoothing 0 and once with kSmoothAll.
    // firstDifference yields an empty string only when the two buffers match.
    blitEntry(BlitMode::Opaque, a.area(), image.image(3.5f, 3.5f), p);
    p.smoothing = kSmoothAll;
    blitEntry(BlitMode::Opaque, b.area(), image.image(3.5f, 3.5f), p);
    EXPECT_EQ(pixeltest::firstDifference(a, b), "");
}

TEST(TransformedBlit, ClipRectangleBoundsTheDraw)
{
    Buffer image = cellCentreImage(10, 10);
    Buffer whole(40, 40, 0, 0), clipped(40, 40, 0, 0);
    BlitParams p = rotated(image, whole, 20, 20, 0.6f, 2, 2);
    transformedBlit(BlitMode::Opaque, whole.area(), image.image(5, 5), p);
    // The clip is read as left, top, right and bottom, with right and bottom excluded, as the
    // check below shows: x runs from 12 to 24 and y from 15 to 30, not 25 pixels wide.
    p.clip = {12, 15, 25, 31};
    transformedBlit(BlitMode::Opaque, clipped.area(), image.image(5, 5), p);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 12 && x < 25 && y >= 15 && y < 31;
            // Inside the clip the result must equal the unclipped draw; outside it nothing may be
            // written.
            ASSERT_EQ(clipped.at(x, y), inside ? whole.at(x, y) : 0u) << x << "," << y;
        }
}

TEST(TransformedBlit, ExtremeValuesDrawNothingAndStayInBounds)
{
    Buffer image = cellCentreImage(6, 6);
    // These are cmath's NAN and INFINITY macros.
    const float nan = NAN, inf = INFINITY;
    struct Case {
        float x, y, angle, scale;
    };
    // Huge, infinite and vanishing scales, far-off and NaN positions, and NaN and huge angles, all
    // drawn with AlphaBlend.
    const Case cases[] = {
        {20, 20, 0.5f, 1e9f}, {1e30f, 20, 0.5f, 1}, {20, -1e30f, 0.5f, 1}, {20, 20, nan, 1},
        {20, 20, 0.5f, inf},  {nan, 20, 0.5f, 1},   {20, 20, 1e30f, 1},    {20, 20, 0.5f, 1e-30f},
    };
    for (const Case& c : cases) {
        Buffer target(40, 40, 0, 0);
        transformedBlit(BlitMode::AlphaBlend, target.area(), image.image(3, 3),
                        rotated(image, target, c.x, c.y, c.angle, c.scale, c.scale));
        if (c.angle == 1e30f)
            continue;  // a finite angle: drawn somehow, only the bounds matter
        for (uint32_t p : target.data)
            ASSERT_EQ(p, 0u) << c.x << " " << c.y << " " << c.angle << " " << c.scale;
    }
}

} // namespace
