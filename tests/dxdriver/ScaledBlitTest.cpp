// Geometry of the axis-aligned blit and its span loops, on images whose pixels
// encode their own position (blue = column, green = row), drawn in the Opaque
// mode so that each destination pixel shows its sample as it is.
#include "PixelTestUtil.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/ScaledBlit.h"
#include "dxdriver/SpanLoops.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dxdriver;
using pixeltest::Buffer;

namespace {

// Its alpha byte is zero, so no coordinateCode pixel (alpha 0xFF) can equal it; it marks pixels
// that no draw wrote.
constexpr uint32_t kUntouched = 0x00ABCDEFu;

// An opaque pixel that holds its own coordinates: y in green, x in blue.
uint32_t coordinateCode(int x, int y)
{
    // Example: (3, 2) gives 0xFF000203; coordinates must stay below 256 to fit their byte.
    return 0xFF000000u | (static_cast<uint32_t>(y) << 8) | static_cast<uint32_t>(x);
}

Buffer coordinateImage(int w, int h)
{
    // The third argument adds columns past each row's pixels: for a width of 5 the direct-copy
    // test notes a pitch of 8, so rows carry padding the span loops must skip.
    Buffer b(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.at(x, y) = coordinateCode(x, y);
    return b;
}

// Clip and source default to the whole target and the whole image, so a test changes only the
// field it examines.
BlitParams params(const Buffer& image, const Buffer& target, float x, float y, float sx = 1, float sy = 1,
                  int smoothing = 0)
{
    BlitParams p;
    p.clip = {0, 0, target.width, target.height};
    p.source = {0, 0, image.width, image.height};
    p.x = x;
    p.y = y;
    p.scaleX = sx;
    p.scaleY = sy;
    p.smoothing = smoothing;
    return p;
}

void draw(Buffer& target, Buffer& image, float px, float py, const BlitParams& p, BlitMode mode = BlitMode::Opaque)
{
    // (px, py) is the pivot inside the image and p.x, p.y is where that pivot lands in the target.
    scaledBlit(mode, target.area(), image.image(px, py), p);
}

// Column per channel: the columns of row y written by a draw, with -1 for untouched.
std::vector<int> columnsOfRow(const Buffer& b, int y)
{
    // Only the low byte, x, is read, so a written pixel maps to its source column.
    std::vector<int> out;
    for (int x = 0; x < b.width; ++x)
        out.push_back(b.at(x, y) == kUntouched ? -1 : static_cast<int>(b.at(x, y) & 255u));
    return out;
}

TEST(ScaledBlit, PivotLandsOnThePosition)
{
    Buffer image = coordinateImage(5, 4);
    Buffer target(20, 20, 2, kUntouched);
    // Pivot (2, 1) placed at (10, 10) puts the image's corner at (8, 9), so the 5x4 image covers x
    // 8..12 and y 9..12.
    draw(target, image, 2, 1, params(image, target, 10, 10));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 8 && x < 13 && y >= 9 && y < 13;
            ASSERT_EQ(target.at(x, y), inside ? coordinateCode(x - 8, y - 9) : kUntouched) << x << "," << y;
        }
}

TEST(ScaledBlit, PivotIsTruncatedWithoutSmoothing)
{
    Buffer image = coordinateImage(3, 3);
    Buffer target(10, 10, 0, kUntouched);
    // Without smoothing the pivot 1.75 is cut to 1, putting the corner at 5 - 1 = 4: (4, 4) holds
    // source (0, 0) and (3, 3) stays untouched.
    draw(target, image, 1.75f, 1.75f, params(image, target, 5, 5));
    EXPECT_EQ(target.at(4, 4), coordinateCode(0, 0));
    EXPECT_EQ(target.at(3, 3), kUntouched);
}

TEST(ScaledBlit, NegativeScalesMirrorAboutThePivot)
{
    struct Case {
        float sx, sy;
    };
    for (const Case c : {Case{-1, 1}, Case{1, -1}, Case{-1, -1}}) {
        Buffer image = coordinateImage(5, 4);
        Buffer target(20, 20, 0, kUntouched);
        draw(target, image, 2, 1, params(image, target, 10, 10, c.sx, c.sy));
        // Source pixel (u, v) covers [u - px, u - px + 1] from the pivot; mirrored, [px - u - 1, px - u].
        for (int v = 0; v < 4; ++v)
            for (int u = 0; u < 5; ++u) {
                // Example with sx = -1: column u = 0 lands at 10 + 2 - 0 - 1 = 11 and u = 4 at 7,
                // so the image spans 7..11 reversed.
                const int x = c.sx < 0 ? 10 + 2 - u - 1 : 10 + u - 2;
                const int y = c.sy < 0 ? 10 + 1 - v - 1 : 10 + v - 1;
                ASSERT_EQ(target.at(x, y), coordinateCode(u, v)) << c.sx << " " << c.sy << " " << u << "," << v;
            }
    }
}

TEST(ScaledBlit, MirroredDrawClippedOnTheLeftShowsTheRightSourceColumns)
{
    Buffer image = coordinateImage(6, 1);
    Buffer target(20, 3, 0, kUntouched);
    BlitParams p = params(image, target, 10, 0, -1, 1);
    // Clipped at x = 7, only destinations 7, 8 and 9 remain, showing source columns 9 - 7 = 2, 1
    // and 0.
    p.clip = {7, 0, 20, 3};  // the image spans 4..10, mirrored
    draw(target, image, 0, 0, p);
    // Destination x shows source column 9 - x.
    EXPECT_EQ(columnsOfRow(target, 0), (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, 2, 1, 0, -1, -1, -1, -1, -1,
                                                         -1, -1, -1, -1, -1}));
}

TEST(ScaledBlit, SourceRectangleWiderThanTheImageIsCut)
{
    Buffer image = coordinateImage(4, 2);
    Buffer target(12, 4, 0, kUntouched);
    BlitParams p = params(image, target, 1, 1);
    p.source = {0, 0, 9, 2};
    draw(target, image, 0, 0, p);
    // A source 9 wide is cut to the image's 4 columns; drawn at x = 1 it fills 1..4 with columns
    // 0..3.
    EXPECT_EQ(columnsOfRow(target, 1), (std::vector<int>{-1, 0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1}));
}

TEST(ScaledBlit, PartlyClippedFirstColumnIsDroppedAtUnitScale)
{
    // Left edge at 10.5, clip from 12: the source's column 1 would be half visible;
    // it is dropped and column 2 is shifted into place at 12.5.
    Buffer image = coordinateImage(6, 1);
    for (int x = 0; x < 6; ++x)
        image.at(x, 0) = 0xFF000000u | static_cast<uint32_t>(40 * x + 20);
    Buffer target(20, 2, 0, kUntouched);
    BlitParams p = params(image, target, 10.5f, 0, 1, 1, kSmoothAll);
    p.clip = {12, 0, 20, 2};
    draw(target, image, 0, 0, p);
    const uint32_t wR = mulDiv255(255, 127);  // fx = trunc(0.5 * 255) = 127, fy = 0
    // own is what a pixel keeps and spill what moves one column right, so pixel 13 sums the own
    // part of 140 with the spill of 100.
    auto own = [&](uint32_t v) { return v - ((v * wR) >> 8); };
    auto spill = [&](uint32_t v) { return (v * wR) >> 8; };
    const uint32_t c2 = 100, c3 = 140;
    EXPECT_EQ(target.at(12, 0) & 255u, own(c2));
    EXPECT_EQ(target.at(13, 0) & 255u, own(c3) + spill(c2));
    EXPECT_EQ(target.at(11, 0), kUntouched);
}

TEST(ScaledBlit, ShiftedDrawCoversOneMoreColumnFromTheFloorOfItsEdge)
{
    Buffer image = coordinateImage(4, 3);
    Buffer target(20, 10, 0, kUntouched);
    // A left edge at 10.25 spreads the 4-wide image over five columns, 10..14, with column 9 and
    // 15 onward untouched.
    draw(target, image, 0, 0, params(image, target, 10.25f, 2, 1, 1, kSmoothAll));
    // fx = trunc(0.25 * 255) = 63: columns 10 .. 14 take parts of the image.
    const std::vector<int> row = columnsOfRow(target, 2);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(row[x] != -1, x >= 10 && x <= 14) << x;
}

TEST(ScaledBlit, NonUnitEdgesRoundToNearestWithoutSmoothingAndUpWithIt)
{
    struct Case {
        float x;
        int smoothing;
        int lastColumn;
    };
    // At scale 2 the 5-wide image is 10 wide, so the right edge is x + 10 and the last column is
    // one left of the rounded edge: 20.4 rounds to 20 giving 19, while smoothing takes the ceiling
    // 21 giving 20.
    const Case cases[] = {
        {10.5f, 0, 20},          // right edge 20.5 -> 21
        {10.4f, 0, 19},          // right edge 20.4 -> 20
        {10.5f, kSmoothAll, 20}, // ceil
        {10.4f, kSmoothAll, 20},
    };
    for (const Case& c : cases) {
        Buffer image = coordinateImage(5, 2);
        Buffer target(30, 6, 0, kUntouched);
        draw(target, image, 0, 0, params(image, target, c.x, 0, 2, 2, c.smoothing));
        int last = -1;
        for (int x = 0; x < 30; ++x)
            if (target.at(x, 0) != kUntouched)
                last = x;
        EXPECT_EQ(last, c.lastColumn) << c.x << " " << c.smoothing;
        // The left edge, 10.4 or 10.5, starts at column 10 in every case.
        EXPECT_NE(target.at(10, 0), kUntouched);
        EXPECT_EQ(target.at(9, 0), kUntouched);
    }
}

TEST(ScaledBlit, BlitModeDebugSwitchFillsTheDestinationWithTheModeColour)
{
    Buffer image = coordinateImage(4, 3);
    Buffer target(10, 10, 0, kUntouched);
    // At scale 1.5 the 4x3 image covers 6 by 4.5 pixels from (2, 2), so (7, 6) lies inside and (8,
    // 7) outside the filled area.
    BlitParams p = params(image, target, 2, 2, 1.5f, 1.5f);
    p.showBlitModes = true;
    draw(target, image, 0, 0, p, BlitMode::AlphaAdd);
    // The fill is the colour the code assigns to AlphaAdd, not any image pixel.
    EXPECT_EQ(target.at(2, 2), 0xFF008080u);
    EXPECT_EQ(target.at(7, 6), 0xFF008080u);
    EXPECT_EQ(target.at(8, 7), kUntouched);
}

TEST(ScaledBlit, DegenerateInputsDrawNothing)
{
    Buffer image = coordinateImage(4, 4);
    Buffer target(10, 10, 0, kUntouched);
    const Buffer before = target;
    const float inf = INFINITY, nan = NAN;
    // Zero scale on either axis, NaN or infinite position or scale, an image wholly right of,
    // below or left of the 10x10 target, and a near-zero scale must each leave the target
    // unchanged.
    const BlitParams cases[] = {
        params(image, target, 2, 2, 0, 1),   params(image, target, 2, 2, 1, 0),
        params(image, target, nan, 2),       params(image, target, 2, inf),
        params(image, target, 2, 2, nan, 1), params(image, target, 20, 20),
        params(image, target, -10, 2),       params(image, target, 2, 2, 1e-30f, 1e-30f),
    };
    for (const BlitParams& p : cases) {
        draw(target, image, 0, 0, p);
        EXPECT_EQ(pixeltest::firstDifference(before, target), "") << p.x << " " << p.y << " " << p.scaleX;
    }
    BlitParams emptySource = params(image, target, 2, 2);
    // A source starting at column 5 of a 4-wide image is cut to nothing.
    emptySource.source = {5, 0, 9, 4};
    draw(target, image, 0, 0, emptySource);
    EXPECT_EQ(pixeltest::firstDifference(before, target), "");
}

TEST(ScaledBlit, HugeScalesAndPositionsStayInsideTheBuffers)
{
    Buffer image = coordinateImage(3, 3);
    // Only the memory accesses are under test: no pixel result is checked.
    for (float s : {1e9f, -1e9f, 3e38f, 1e-20f}) {
        for (float pos : {-1e30f, 5.5f, 1e30f}) {
            Buffer target(8, 8, 0, kUntouched);
            for (int smoothing : {0, kSmoothAll})
                draw(target, image, 1, 1, params(image, target, pos, pos, s, s, smoothing));
        }
    }
    SUCCEED();  // the sanitizer build checks the accesses
}

TEST(SpanLoops, NearestMapsThreeColumnsOntoSeven)
{
    Buffer image = coordinateImage(3, 1);
    Buffer target(7, 1, 0, kUntouched);
    spanNearest<BlitMode::Opaque>(target.area(), image.area(), 0, ModeArg{});
    // Three source columns over seven destinations: column 0 takes three and the others two each;
    // mirrored, the order reverses with the same run lengths.
    EXPECT_EQ(columnsOfRow(target, 0), (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
    Buffer mirrored(7, 1, 0, kUntouched);
    spanNearest<BlitMode::Opaque>(mirrored.area(), image.area(), kMirrorX, ModeArg{});
    EXPECT_EQ(columnsOfRow(mirrored, 0), (std::vector<int>{2, 2, 2, 1, 1, 0, 0}));
}

TEST(SpanLoops, FilteredStartsOnTheFirstTexelAndNeedsTwoByTwo)
{
    Buffer image = coordinateImage(3, 3);
    Buffer target(8, 8, 0, kUntouched);
    spanFiltered<BlitMode::Opaque>(target.area(), image.area(), 0, ModeArg{});
    EXPECT_EQ(target.at(0, 0), coordinateCode(0, 0));
    // dx = (768 - 256) / 8 = 64: column 4 lies exactly on source column 1.
    EXPECT_EQ(target.at(4, 4), coordinateCode(1, 1));
    // Column 2 sits at 2 * 64 = 128/256 between source columns 0 and 1: (0 * 129 + 1 * 128) >> 8 =
    // 0.
    EXPECT_EQ(target.at(2, 0) & 255u, (0u * (257u - 128u) + 1u * 128u) >> 8);

    Buffer thin = coordinateImage(1, 4);
    Buffer t2(4, 8, 0, kUntouched);
    const Buffer before = t2;
    // A source one column wide cannot supply two by two texels, so the filtered loop writes
    // nothing, while the nearest loop still fills all 4x8 and puts row 3 at the bottom.
    spanFiltered<BlitMode::Opaque>(t2.area(), thin.area(), 0, ModeArg{});
    EXPECT_EQ(pixeltest::firstDifference(before, t2), "");
    spanNearest<BlitMode::Opaque>(t2.area(), thin.area(), 0, ModeArg{});
    EXPECT_EQ(t2.at(3, 7), coordinateCode(0, 3));
}

TEST(ScaledBlit, OnePixelWideSourceAtScaleTwoDrawsOnlyWithoutSmoothing)
{
    Buffer image = coordinateImage(1, 3);
    Buffer smooth(10, 10, 0, kUntouched);
    const Buffer before = smooth;
    // The blit behaves like the filtered loop: with smoothing nothing is drawn; without, the
    // scale-2 image spans y 2..7, so (3, 7) shows row 2.
    draw(smooth, image, 0, 0, params(image, smooth, 2, 2, 2, 2, kSmoothAll));
    EXPECT_EQ(pixeltest::firstDifference(before, smooth), "");
    Buffer aligned(10, 10, 0, kUntouched);
    draw(aligned, image, 0, 0, params(image, aligned, 2, 2, 2, 2, 0));
    EXPECT_EQ(aligned.at(3, 7), coordinateCode(0, 2));
}

TEST(SpanLoops, ShiftSpreadsEachRowOverTwoRowsAtHalfAPixel)
{
    Buffer image(1, 2);
    image.at(0, 0) = 0xC8C8C8C8u;  // 200 in every channel
    image.at(0, 1) = 0x65656565u;  // 101
    Buffer target(2, 3, 0, kUntouched);
    // fx = 0, fy = 128: each row keeps part of itself and passes the rest one row down.
    spanShift<BlitMode::Opaque>(target.area(), image.area(), 0, 128, 0, ModeArg{});
    const uint32_t wB = mulDiv255(255, 128);  // 128
    auto below = [&](uint32_t v) { return (v * wB) >> 8; };
    auto own = [&](uint32_t v) { return v - below(v); };
    // Traced: below(200) = 100 and own(200) = 100; below(101) = 50 and own(101) = 51, so the rows
    // read 100, 151 and 50.
    EXPECT_EQ(target.at(0, 0) & 255u, own(200));
    EXPECT_EQ(target.at(0, 1) & 255u, below(200) + own(101));
    EXPECT_EQ(target.at(0, 2) & 255u, below(101));
    // The parts of a pixel add up to it, apart from the truncation of each part.
    EXPECT_EQ(own(200) + below(200), 200u);
    EXPECT_LE(101u - (own(101) + below(101)), 1u);
    // Column 1 only receives the (empty) right spill.
    EXPECT_EQ(target.at(1, 0), 0u);
}

TEST(SpanLoops, MirroredShiftReadsTheSameSourceColumns)
{
    Buffer image = coordinateImage(5, 2);
    Buffer plain(4, 3, 0, kUntouched), mirrored(4, 3, 0, kUntouched);
    // W = 4 reads source columns 0..2 only; fx = 0 keeps every sample whole.
    spanShift<BlitMode::Opaque>(plain.area(), image.area(), 0, 0, 0, ModeArg{});
    spanShift<BlitMode::Opaque>(mirrored.area(), image.area(), 0, 0, kMirrorX, ModeArg{});
    // The fourth column takes only the carried spill, which is zero at fx = 0.
    EXPECT_EQ(columnsOfRow(plain, 0), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(columnsOfRow(mirrored, 0), (std::vector<int>{2, 1, 0, 0}));
}

TEST(SpanLoops, TransparentRunInTheShiftDropsTheRightSpill)
{
    Buffer image(3, 1);
    image.at(0, 0) = 0xFFFFFFFFu;
    Buffer target(4, 2, 0, kUntouched);
    // Columns 1 and 2 keep the buffer's default, which the test treats as a run of transparent
    // pixels; fx = 128 would spill half of column 0 right.
    spanShift<BlitMode::Opaque>(target.area(), image.area(), 128, 0, 0, ModeArg{});
    EXPECT_NE(target.at(0, 0), kUntouched);
    EXPECT_EQ(target.at(1, 0), kUntouched);  // skipped: its spill from column 0 is lost
    EXPECT_EQ(target.at(2, 0), kUntouched);
    EXPECT_EQ(target.at(3, 0), 0u);  // the last column takes what is carried: nothing
}

TEST(SpanLoops, ShiftRowsWiderThanAThousandPixels)
{
    Buffer image(3000, 2, 0, 0xFF808080u);
    Buffer target(3001, 3, 0, kUntouched);
    // A uniform colour lets every inside pixel reassemble exactly from its four parts; the extra
    // target row and column receive the last spills.
    spanShift<BlitMode::Opaque>(target.area(), image.area(), 100, 100, 0, ModeArg{});
    EXPECT_EQ(target.at(2999, 1), 0xFF808080u);  // inside: the four parts add up again
    EXPECT_NE(target.at(3000, 2), kUntouched);
}

TEST(SpanLoops, WaveOffsetMovesTheRowByTwoAndAHalfPixels)
{
    Buffer image(5, 1);
    const uint32_t values[] = {100, 200, 40, 60, 80};
    for (int x = 0; x < 5; ++x)
        image.at(x, 0) = 0xFF000000u | values[x];
    // 0x0280 is 640/256 = 2.5 pixels; dest 0 and 1 repeat column 0, dest 2 mixes two halves of
    // 100, dest 3 gives 150 and dest 4 gives 120.
    const int32_t table[] = {0x0280};
    WaveParams wave;
    wave.table = table;
    wave.sampleCount = 1;
    Buffer target(5, 1, 0, kUntouched);
    spanWave<BlitMode::Opaque>(target.area(), image.area(), wave, ModeArg{});
    auto half = [](uint32_t v) { return (v * 128u) >> 8; };
    EXPECT_EQ(target.at(0, 0) & 255u, 100u);
    EXPECT_EQ(target.at(1, 0) & 255u, 100u);
    EXPECT_EQ(target.at(2, 0) & 255u, 100u - half(100) + half(100));
    EXPECT_EQ(target.at(3, 0) & 255u, 200u - half(200) + half(100));
    EXPECT_EQ(target.at(4, 0) & 255u, 40u - half(40) + half(200));
}

TEST(ScaledBlit, WaveFollowsImageRowsWhenClippedAtTheTopAndIgnoresMirroring)
{
    Buffer image = coordinateImage(6, 6);
    // Each entry >> 8 is a whole shift of 0..4 pixels; with phase 3, rows 2..5 use entries 0..3.
    const int32_t table[] = {0, 256, 512, 768, 1024};
    WaveParams wave;
    wave.table = table;
    wave.sampleCount = 5;
    wave.phase = 3;
    Buffer target(10, 10, 0, kUntouched);
    BlitParams p = params(image, target, 0, 0, -1, 1);
    // With sx = -1 the image would be mirrored, yet the expected codes below show unmirrored
    // columns.
    p.x = 6;  // mirrored about a pivot at 0: the image spans 0..6
    p.clip = {0, 2, 10, 10};
    p.wave = &wave;
    draw(target, image, 0, 0, p);
    for (int y = 2; y < 6; ++y) {
        const int shift = table[(3 + y) % 5] >> 8;  // image row y is the lock's row y - 2, at lock y 2
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.at(x, y), coordinateCode(x < shift ? 0 : x - shift, y)) << x << "," << y;
    }
}

TEST(SpanLoops, DirectOpaqueCopiesRowsOfDifferentPitches)
{
    Buffer image = coordinateImage(5, 4);  // pitch 8
    // Mirror bit 1 flips x and bit 2 flips y; all four combinations read the image's top-left 4x3
    // window.
    for (int mirror = 0; mirror < 4; ++mirror) {
        Buffer target(4, 3, 1, kUntouched);
        spanDirect<BlitMode::Opaque>(target.area(), image.area(), mirror, ModeArg{});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(target.at(x, y), coordinateCode(mirror & 1 ? 3 - x : x, mirror & 2 ? 2 - y : y)) << mirror;
        // data[4] is the padding after the first row, since the target's pitch is 4 + 1.
        EXPECT_EQ(target.data[4], kUntouched);  // the pitch padding is left alone
    }
}

} // namespace
