// The image surface's own operations: locks, fills, pivots, opaque bounds,
// trimming, copies, pixel effects, the resampling frame and the debug line.
#include "dxdriver/EngineSurface.h"

#include "engine/Exception.h"
#include "engine/PixelFx.h"
#include "engine/RefPtr.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using dxdriver::EngineSurface;

// Indexes the row-major ARGB buffer with the width as the row stride. The size_t cast keeps y *
// width out of int arithmetic. Nothing checks the bounds, so callers must keep x and y inside the
// surface.
uint32_t pixelAt(EngineSurface& s, int x, int y)
{
    return s.getPixels()[static_cast<size_t>(y) * s.getWidth() + x];
}

// Uses the same indexing as pixelAt, so the two helpers always agree on which word is (x, y).
void setPixel(EngineSurface& s, int x, int y, uint32_t argb)
{
    s.getPixels()[static_cast<size_t>(y) * s.getWidth() + x] = argb;
}

// Pixel (x, y) holds 0xFF000000 | y << 8 | x, so a moved pixel shows where it came from.
RefPtr<EngineSurface> numbered(int width, int height)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(width, height);
    // For example, pixel (7, 4) gets 0xFF000407. Every x and y used in this file is below 256, so
    // the two bytes never overlap.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(*s, x, y, 0xFF000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x));
    return s;
}

// Each test runs under HeadlessEngineTest, whose engine() log the dumpInfo test reads back.
class SurfaceTest : public testsupport::HeadlessEngineTest {};

TEST_F(SurfaceTest, NewSurfaceIsEmptyAndSetSizeGivesTransparentBlack)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    EXPECT_EQ(s->getWidth(), 0);
    EXPECT_EQ(s->getHeight(), 0);
    EXPECT_EQ(s->getAlphaMode(), 0);
    EXPECT_EQ(s->getByteSize(), 0);
    // Locking an empty surface still returns a lock object; only its bits pointer is null.
    EXPECT_EQ(s->lock()->bits, nullptr);
    s->setSize(3, 2);
    // Three by two pixels at four bytes each gives 24 bytes.
    EXPECT_EQ(s->getByteSize(), 24);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s->getPixels()[i], 0u);
    // A negative dimension throws instead of resizing.
    EXPECT_THROW(s->setSize(-1, 4), engine::Exception);
}

TEST_F(SurfaceTest, LocksDescribeTheAreaAndUnlockClearsTheBits)
{
    RefPtr<EngineSurface> s = numbered(8, 6);
    engine::SurfaceLock* whole = s->lock();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->width, 8);
    EXPECT_EQ(whole->height, 6);
    // Pitch is counted in pixels, not bytes, so it equals the width of 8.
    EXPECT_EQ(whole->pitch, 8);
    EXPECT_EQ(whole->bits, s->getPixels());
    s->unlock();
    // The lock pointer stays usable after unlock; only its bits are cleared.
    EXPECT_EQ(whole->bits, nullptr);

    // The rectangle is left, top, right, bottom with the right and bottom edges excluded, so (2,
    // 3, 7, 5) gives width 5 and height 2.
    engine::SurfaceLock* part = s->lock(engine::Rect<int>(2, 3, 7, 5));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->width, 5);
    EXPECT_EQ(part->height, 2);
    EXPECT_EQ(part->x, 2);
    EXPECT_EQ(part->y, 3);
    // A part lock keeps the full surface pitch, so rows must be stepped by 8, not by the lock
    // width.
    EXPECT_EQ(part->pitch, 8);
    // bits points at pixel (2, 3) itself, whose numbered value is 0xFF000302.
    EXPECT_EQ(part->bits[0], 0xFF000302u);
    // One pitch down and four across from (2, 3) reaches (6, 4), which holds 0xFF000406.
    EXPECT_EQ(part->bits[part->pitch + 4], 0xFF000406u);
    s->unlock();

    // A rectangle that starts at -1, reaches past the right edge (9 > 8), or has right < left
    // gives a null lock rather than being cut to the surface.
    EXPECT_EQ(s->lock(engine::Rect<int>(-1, 0, 4, 4)), nullptr);
    EXPECT_EQ(s->lock(engine::Rect<int>(0, 0, 9, 4)), nullptr);
    EXPECT_EQ(s->lock(engine::Rect<int>(4, 0, 2, 4)), nullptr);
}

// Pairs a float colour, given as red, green, blue, alpha, with the ARGB word that fill must write.
struct PackCase {
    engine::Color color;
    uint32_t packed;
};

TEST_F(SurfaceTest, FillPacksTheColourTruncatedAndWrapped)
{
    // Worked bytes: 0.5 * 255 = 127.5 becomes 0x7F, and 0.25 * 255 = 63.75 becomes 0x3F. 2.0 * 255
    // = 510 wraps to 254 (0xFE), and -255 wraps to 1.
    const PackCase cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u},
        {{0.5f, 0.25f, 0.0f, 0.5f}, 0x7F7F3F00u},  // not premultiplied, truncated
        {{2.0f, -1.0f, 0.0f, 1.0f}, 0xFFFE0100u},  // outside 0..1 wraps modulo 256
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000u},
    };
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(4, 3);
    // Each fill overwrites all 12 pixels, so the cases can share one surface.
    for (const PackCase& c : cases) {
        s->fill(c.color);
        for (int i = 0; i < 12; ++i)
            ASSERT_EQ(s->getPixels()[i], c.packed) << std::hex << c.packed;
    }
}

TEST_F(SurfaceTest, FillRectWritesItsRowsAndColumnsOnlyAndStaysInsideTheSurface)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(5, 4);
    // Rect (1, 1, 3, 3) covers columns 1..2 and rows 1..2. Opaque blue packs to 0xFF0000FF.
    s->fillRect(engine::Color(0, 0, 1, 1), engine::Rect<int>(1, 1, 3, 3));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixelAt(*s, x, y), (x >= 1 && x < 3 && y >= 1 && y < 3) ? 0xFF0000FFu : 0u) << x << "," << y;

    // A rectangle reaching outside is cut to the surface.
    s->fillRect(engine::Color(1, 1, 1, 1), engine::Rect<int>(3, -5, 50, 2));
    // (3, -5, 50, 2) is cut to columns 3..4 and rows 0..1, so row 2 keeps its earlier value.
    EXPECT_EQ(pixelAt(*s, 4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(*s, 3, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(*s, 3, 2), 0u);
}

// An anchor number and the pivot that setPivotAnchor must produce for it.
struct AnchorCase {
    int anchor;
    float x;
    float y;
};

TEST_F(SurfaceTest, PivotAnchorsUseTheRightEdgeAndTheLastRow)
{
    // On a 10 x 20 surface, anchors reaching the right use the width (10), but anchors reaching
    // the bottom use height - 1 (19). The centre anchor gives (5, 10). Anchor 7 and the negative
    // anchor both give (0, 0).
    const AnchorCase cases[] = {
        {0, 0, 0}, {1, 5, 10}, {2, 5, 19}, {3, 5, 0}, {4, 10, 0}, {5, 0, 19}, {6, 10, 19}, {7, 0, 0}, {-3, 0, 0},
    };
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(10, 20);
    for (const AnchorCase& c : cases) {
        s->setPivotAnchor(c.anchor);
        EXPECT_EQ(s->getPivot()->x, c.x) << "anchor " << c.anchor;
        EXPECT_EQ(s->getPivot()->y, c.y) << "anchor " << c.anchor;
    }
}

TEST_F(SurfaceTest, OpaqueBoundsOfATransparentSurfaceAreInverted)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(10, 10);
    engine::Rect<int> bounds;
    // With no pixel of nonzero alpha, the result is (width, height, 0, 0), with left greater than
    // right, so callers can recognise an empty box.
    EXPECT_EQ(s->getOpaqueBounds(bounds), engine::Rect<int>(10, 10, 0, 0));

    setPixel(*s, 3, 7, 0x01000000u);  // alpha 1 counts
    setPixel(*s, 6, 2, 0x80FFFFFFu);
    setPixel(*s, 9, 9, 0x00FFFFFFu);  // colour without alpha does not
    // Right and bottom are exclusive. The pixels at (3, 7) and (6, 2) give left 3, top 2, right 7
    // and bottom 8, and the return value matches the out parameter.
    EXPECT_EQ(s->getOpaqueBounds(bounds), engine::Rect<int>(3, 2, 7, 8));
    EXPECT_EQ(bounds, engine::Rect<int>(3, 2, 7, 8));
}

TEST_F(SurfaceTest, TrimKeepsTheOpaqueBoxOnceAndMovesThePivot)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(40, 40);
    // Opaque block columns 5..14, rows 8..27, each pixel numbered by place.
    for (int y = 8; y < 28; ++y)
        for (int x = 5; x < 15; ++x)
            setPixel(*s, x, y, 0xFF000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x));
    // The pivot is given in untrimmed coordinates before the trim.
    s->setPivot(20.0f, 30.0f);
    s->trim();

    EXPECT_TRUE(s->isTrimmed());
    EXPECT_EQ(s->getWidth(), 10);
    EXPECT_EQ(s->getHeight(), 20);
    EXPECT_EQ(s->getUntrimmedWidth(), 40);
    EXPECT_EQ(s->getUntrimmedHeight(), 40);
    EXPECT_EQ(s->getTrimOffset(), engine::Vector2<int>(5, 8));
    // The pivot moves by the trim offset (5, 8): (20 - 5, 30 - 8) = (15, 22).
    EXPECT_EQ(*s->getPivot(), engine::Vector2<float>(15.0f, 22.0f));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(pixelAt(*s, x, y), 0xFF000000u | static_cast<uint32_t>(y + 8) << 8 | static_cast<uint32_t>(x + 5));

    // The anchor works on the untrimmed size and the pivot lands in trimmed pixels.
    s->setPivotAnchor(6);
    // Anchor 6 on the untrimmed 40 x 40 gives (40, 39), and subtracting the offset (5, 8) gives
    // (35, 31).
    EXPECT_EQ(*s->getPivot(), engine::Vector2<float>(40.0f - 5.0f, 39.0f - 8.0f));
    // setPivot also takes untrimmed coordinates, so (5, 8) lands on trimmed pixel (0, 0).
    s->setPivot(5.0f, 8.0f);
    EXPECT_EQ(*s->getPivot(), engine::Vector2<float>(0.0f, 0.0f));

    // A second trim does nothing even though a border is transparent now.
    setPixel(*s, 0, 0, 0);
    s->trim();
    EXPECT_EQ(s->getWidth(), 10);
    EXPECT_EQ(s->getTrimOffset(), engine::Vector2<int>(5, 8));
}

TEST_F(SurfaceTest, TrimLeavesOpaqueAndFullyTransparentSurfacesAsTheyAre)
{
    // Every numbered pixel has alpha 0xFF, so the opaque box is the whole surface and no trim is
    // recorded.
    RefPtr<EngineSurface> opaque = numbered(6, 4);
    opaque->trim();
    EXPECT_FALSE(opaque->isTrimmed());
    EXPECT_EQ(opaque->getWidth(), 6);

    RefPtr<EngineSurface> clear(new EngineSurface);
    clear->setSize(10, 10);
    clear->setPivot(3.0f, 4.0f);
    // A fully transparent surface keeps its size and pivot instead of shrinking to nothing.
    clear->trim();
    EXPECT_FALSE(clear->isTrimmed());
    EXPECT_EQ(clear->getWidth(), 10);
    EXPECT_EQ(clear->getHeight(), 10);
    EXPECT_EQ(*clear->getPivot(), engine::Vector2<float>(3.0f, 4.0f));

    RefPtr<EngineSurface> empty(new EngineSurface);
    // Trimming a 0 x 0 surface is accepted and leaves it empty.
    empty->trim();
    EXPECT_EQ(empty->getWidth(), 0);
}

TEST_F(SurfaceTest, CloneCopiesPixelsModePivotAndNameButNotTheTrim)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(8, 8);
    setPixel(*s, 2, 2, 0xFF112233u);
    setPixel(*s, 4, 5, 0x80404040u);
    s->setName("images/thing.png");
    s->setAlphaMode(1, 77);
    // The alpha pixels at (2, 2) and (4, 5) give an opaque box from (2, 2) to (5, 6): 3 wide and 4
    // high.
    s->trim();
    s->setPivot(3.5f, 4.0f);
    ASSERT_TRUE(s->isTrimmed());

    RefPtr<engine::Surface> copy = s->clone();
    EXPECT_EQ(copy->getRefCount(), 1);  // only this holder
    auto* c = dynamic_cast<EngineSurface*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getWidth(), 3);
    EXPECT_EQ(c->getHeight(), 4);
    // The copy's (0, 0) is the source's (2, 2), and its (2, 3) is the source's (4, 5).
    EXPECT_EQ(pixelAt(*c, 0, 0), 0xFF112233u);
    EXPECT_EQ(pixelAt(*c, 2, 3), 0x80404040u);
    EXPECT_EQ(c->getName(), "images/thing.png");
    EXPECT_EQ(c->getAlphaMode(), 1);
    EXPECT_EQ(c->getAlphaThreshold(), 77);
    EXPECT_EQ(*c->getPivot(), *s->getPivot());
    // The copy holds only the trimmed pixels, yet reports no trim and a zero offset, so those
    // pixels become its whole image.
    EXPECT_FALSE(c->isTrimmed());
    EXPECT_EQ(c->getTrimOffset(), engine::Vector2<int>(0, 0));
}

// Swaps red and blue, halves alpha, and records the order of its calls.
class SwapFx : public engine::Object, public engine::PixelFx {
public:
    // Receives each pixel's position and channel bytes and writes the output bytes. The position
    // is recorded first, so the calls vector shows the visiting order.
    void process(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint8_t& outR, uint8_t& outG,
                 uint8_t& outB, uint8_t& outA) override
    {
        calls.emplace_back(x, y);
        outR = b;
        outG = g;
        outB = r;
        outA = static_cast<uint8_t>(a / 2);
    }
    std::string getName() const override { return "swap"; }
    std::vector<engine::Vector2<int>> calls;
};

TEST_F(SurfaceTest, FxCopyRunsTheEffectRowByRowIntoANewNamedSurface)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(3, 2);
    setPixel(*s, 0, 0, 0xFF102030u);
    setPixel(*s, 2, 1, 0x80A0B0C0u);
    s->setName("gem");
    s->setAlphaMode(2, 9);
    s->setPivot(1.0f, 1.5f);
    RefPtr<SwapFx> fx(new SwapFx);

    // The effect writes into a new surface; the source keeps its pixels.
    RefPtr<engine::Surface> copy = s->createFxCopy(fx.get());
    auto* c = dynamic_cast<EngineSurface*>(copy.get());
    ASSERT_NE(c, nullptr);
    // The copy's name is the source name followed by the effect's getName in parentheses.
    EXPECT_EQ(c->getName(), "gem(swap)");
    // 0xFF102030 has red 0x10 and blue 0x30. Swapping them and halving the alpha (0xFF / 2 = 0x7F)
    // gives 0x7F302010.
    EXPECT_EQ(pixelAt(*c, 0, 0), 0x7F302010u);
    // 0x80A0B0C0 becomes alpha 0x40 with red and blue swapped: 0x40C0B0A0.
    EXPECT_EQ(pixelAt(*c, 2, 1), 0x40C0B0A0u);
    EXPECT_EQ(pixelAt(*s, 0, 0), 0xFF102030u);  // the source is untouched
    EXPECT_EQ(c->getAlphaMode(), 2);
    EXPECT_EQ(c->getAlphaThreshold(), 9);
    EXPECT_EQ(*c->getPivot(), engine::Vector2<float>(1.0f, 1.5f));
    // Visiting is row by row, with x changing fastest.
    const std::vector<engine::Vector2<int>> order = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    EXPECT_EQ(fx->calls, order);
}

TEST_F(SurfaceTest, ApplyFxWorksInPlaceOnTheRectangleCutToTheSurface)
{
    RefPtr<EngineSurface> s = numbered(4, 3);
    RefPtr<SwapFx> fx(new SwapFx);
    // (-2, 1, 2, 9) on a 4 x 3 surface is cut to columns 0..1 and rows 1..2, which gives four
    // calls.
    s->applyFx(fx.get(), engine::Rect<int>(-2, 1, 2, 9));
    const std::vector<engine::Vector2<int>> order = {{0, 1}, {1, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(fx->calls, order);
    // Numbered (1, 2) is 0xFF000201. Swapping red and blue gives 0x01 and 0x00, with green 0x02
    // and alpha 0x7F.
    EXPECT_EQ(pixelAt(*s, 1, 2), 0x7F010200u);  // red/blue swapped, alpha halved
    EXPECT_EQ(pixelAt(*s, 2, 2), 0xFF000202u);  // outside the rectangle

    fx->calls.clear();
    s->applyFx(fx.get());
    // Without a rectangle the effect covers the whole 4 x 3 surface: 12 calls.
    EXPECT_EQ(fx->calls.size(), 12u);
}

// Fills each of the width * height pixels with one ARGB word.
RefPtr<EngineSurface> uniform(int width, int height, uint32_t argb)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(width, height);
    for (int i = 0; i < width * height; ++i)
        s->getPixels()[i] = argb;
    return s;
}

TEST_F(SurfaceTest, ResampleIgnoresTheSignTruncatesTheSizeAndScalesThePivot)
{
    RefPtr<EngineSurface> s = uniform(5, 5, 0xFF336699u);
    s->setPivot(4.0f, 2.0f);
    s->setAlphaMode(0, 0);
    // A factor of -2 acts as 2: 5 x 5 becomes 10 x 10 and the pivot (4, 2) becomes (8, 4).
    s->resample(-2.0f);
    EXPECT_EQ(s->getWidth(), 10);
    EXPECT_EQ(s->getHeight(), 10);
    EXPECT_EQ(*s->getPivot(), engine::Vector2<float>(8.0f, 4.0f));
    // Resampling keeps the alpha mode that was set before it.
    EXPECT_EQ(s->getAlphaMode(), 0);
    // A uniform opaque image stays that colour inside; the filter may soften
    // only the outermost pixels.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x)
            EXPECT_EQ(pixelAt(*s, x, y), 0xFF336699u) << x << "," << y;

    RefPtr<EngineSurface> half = uniform(5, 5, 0xFF336699u);
    half->setPivot(5.0f, 4.0f);
    // 5 * 0.5 = 2.5 truncates to 2. The pivot then scales by the real ratio 2 / 5, not by 0.5: (5,
    // 4) becomes (2, 1.6).
    half->resample(0.5f);
    EXPECT_EQ(half->getWidth(), 2);
    EXPECT_EQ(half->getHeight(), 2);
    EXPECT_FLOAT_EQ(half->getPivot()->x, 2.0f);
    EXPECT_FLOAT_EQ(half->getPivot()->y, 1.6f);

    RefPtr<EngineSurface> gone = uniform(1, 1, 0xFFFFFFFFu);
    // The second factor is vertical. The width 1 * 0.5 truncates to 0 while the height becomes 3,
    // and a zero dimension is kept rather than rejected.
    gone->resample(0.5f, 3.0f);
    EXPECT_EQ(gone->getWidth(), 0);
    EXPECT_EQ(gone->getHeight(), 3);
}

TEST_F(SurfaceTest, ResampleKeepsPremultipliedPixelsPremultiplied)
{
    // Left half transparent, right half half-transparent red (premultiplied).
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            setPixel(*s, x, y, 0x80800000u);
    s->setAlphaMode(2, 0);
    // 8 * 1.5 gives 12 columns; the vertical factor of 1 keeps 8 rows.
    s->resample(1.5f, 1.0f);
    ASSERT_EQ(s->getWidth(), 12);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const uint32_t p = pixelAt(*s, x, y);
            // Red never exceeds alpha, and green and blue stay 0, so each filtered pixel is still
            // a scaled copy of the premultiplied red.
            ASSERT_LE((p >> 16) & 0xFF, p >> 24) << x << "," << y;
            ASSERT_EQ(p & 0xFFFF, 0u) << x << "," << y;
        }
    EXPECT_EQ(pixelAt(*s, 0, 4), 0u);
    // The source's transparent edge at column 4 maps to column 6. Column 0 stays transparent, and
    // column 10, away from the edge, keeps the exact source value.
    EXPECT_EQ(pixelAt(*s, 10, 4), 0x80800000u);
}

TEST_F(SurfaceTest, ScaledCopiesAreNamedAfterTheirScale)
{
    RefPtr<EngineSurface> s = numbered(4, 2);
    s->setName("coin");
    RefPtr<engine::Surface> copy = s->createScaledCopy(1.5f, 2.0f);
    // Scales are appended with two decimals. 4 x 2 scaled by (1.5, 2) gives 6 x 4.
    EXPECT_EQ(copy->getName(), "coin(1.50,2.00)");
    EXPECT_EQ(copy->getWidth(), 6);
    EXPECT_EQ(copy->getHeight(), 4);
    EXPECT_EQ(copy->getRefCount(), 1);
    // Making a scaled copy leaves the source at its old size.
    EXPECT_EQ(s->getWidth(), 4);

    RefPtr<SwapFx> fx(new SwapFx);
    RefPtr<engine::Surface> fxCopy = s->createFxScaledCopy(0.5f, fx.get());
    // The effect's suffix comes before the scale suffix, and the single factor 0.5 is used for
    // both axes: 4 x 2 becomes 2 x 1.
    EXPECT_EQ(fxCopy->getName(), "coin(swap)(0.50,0.50)");
    EXPECT_EQ(fxCopy->getWidth(), 2);
    EXPECT_EQ(fxCopy->getHeight(), 1);
}

TEST_F(SurfaceTest, DumpInfoWritesOneAlignedLine)
{
    RefPtr<EngineSurface> s(new EngineSurface);
    s->setSize(64, 32);
    s->setAlphaMode(2, 0);
    s->setName("images/ui/panel.png");
    s->dumpInfo();
    // 64 * 32 * 4 gives 8192 bytes. Width and height are padded to four characters and bytes to
    // seven. Alpha mode 2 reports 4 components.
    EXPECT_TRUE(engine().logContains("(  64x  32)\t   8192 bytes\t 1 refs\t4 components\timages/ui/panel.png\n"))
        << engine().getLog();
    // Clearing the log means the next check sees only the line written with alpha mode 0, which
    // reports 3 components.
    engine().clearLog();
    s->setAlphaMode(0, 0);
    s->dumpInfo();
    EXPECT_TRUE(engine().logContains("\t3 components\t")) << engine().getLog();
}

} // namespace
