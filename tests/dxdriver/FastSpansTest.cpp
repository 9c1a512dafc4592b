// The vector loops (AlphaBlend pairs, Opaque block copy, AlphaAdd, the colour
// multiply, the filtered AlphaBlend, AlphaBlendFaded and AlphaAdd) against the
// portable loops at every instruction-set level the processor has.
#include "PixelTestUtil.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/FilteredSpans.h"
#include "dxdriver/SimdLevel.h"
#include "dxdriver/SpanLoops.h"
#include "dxdriver/TransformedBlit.h"
#include "engine/Rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

using namespace dxdriver;
using pixeltest::Buffer;
using pixeltest::between;

namespace {

class FastSpans : public ::testing::Test {
protected:
    void TearDown() override { setSimdLevel(supportedSimdLevel()); }

    std::vector<SimdLevel> fastLevels() const
    {
        std::vector<SimdLevel> levels;
        for (SimdLevel l : {SimdLevel::Sse2, SimdLevel::Avx2})
            if (static_cast<int>(l) <= static_cast<int>(supportedSimdLevel()))
                levels.push_back(l);
        return levels;
    }

    // Draws with the portable loops and at each vector level on copies of dst:
    // the first difference, with its level; empty when every level agrees.
    template <class Draw>
    std::string differenceFromPortable(const Buffer& dst, Draw draw)
    {
        setSimdLevel(SimdLevel::Portable);
        Buffer expected = dst;
        draw(expected);
        for (SimdLevel level : fastLevels()) {
            setSimdLevel(level);
            Buffer actual = dst;
            draw(actual);
            if (std::string diff = pixeltest::firstDifference(expected, actual); !diff.empty())
                return std::string(simdLevelName(level)) + ": " + diff;
        }
        return {};
    }

    template <BlitMode M>
    void expectSameAsPortable(bool premultiplied, int32_t opacity = 257, uint32_t color = 0xFFFFFFFFu)
    {
        ModeArg arg;
        arg.opacity = opacity;
        arg.color = color;
        ASSERT_FALSE(fastLevels().empty()) << "no vector level on this machine";
        std::mt19937 rng(premultiplied ? 5 : 6);
        for (int i = 0; i < 400; ++i) {
            Buffer src(1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 6), static_cast<int>(rng() % 3));
            Buffer dst(1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 6), static_cast<int>(rng() % 3));
            pixeltest::fillRandom(src, rng, premultiplied);
            // Runs of one alpha let the vector loops take their all-transparent and all-opaque shortcuts.
            if (i % 3 == 0)
                for (auto& p : src.data)
                    p = (i % 2) ? (p | 0xFF000000u) : (premultiplied ? 0u : p & 0x00FFFFFFu);
            pixeltest::fillRandom(dst, rng, false);
            const int mirror = static_cast<int>(rng() % 4);
            ASSERT_EQ(differenceFromPortable(dst, [&](Buffer& b) { spanDirect<M>(b.area(), src.area(), mirror, arg); }),
                      "")
                << "draw " << i << " " << src.width << "x" << src.height << " mirror " << mirror;
        }
    }
};

TEST_F(FastSpans, AlphaBlendMatchesThePortablePairsOnPremultipliedData)
{
    expectSameAsPortable<BlitMode::AlphaBlend>(true);
}

TEST_F(FastSpans, AlphaBlendMatchesThePortablePairsOnAnyData)
{
    expectSameAsPortable<BlitMode::AlphaBlend>(false);
}

TEST_F(FastSpans, OpaqueCopyMatchesThePixelLoop)
{
    expectSameAsPortable<BlitMode::Opaque>(false);
}

TEST_F(FastSpans, AlphaAddMatchesThePixelLoopAtEveryOpacity)
{
    for (int32_t k : {257, 254, 128, 1, 0})
        expectSameAsPortable<BlitMode::AlphaAdd>(false, k);
}

// The colour multiply of darkened backdrops, with colours of every byte at
// the ends and inside (the colour pixel's alpha is 255 as the draw builds it;
// another takes the pixel loop in the blended form), on any data.
TEST_F(FastSpans, ColorMultiplyMatchesThePixelLoopForEveryColourAndOpacity)
{
    for (uint32_t color : {0xFF9E9EEDu, 0xFF000000u, 0xFFFFFFFFu, 0xFF01FE80u, 0x80C0A020u, 0x00FFFFFFu}) {
        SCOPED_TRACE(color);
        expectSameAsPortable<BlitMode::ColorMultiplyOpaque>(false, 257, color);
        for (int32_t k : {257, 256, 255, 128, 1, 0}) {
            expectSameAsPortable<BlitMode::ColorMultiply>(true, k, color);
            expectSameAsPortable<BlitMode::ColorMultiply>(false, k, color);
        }
    }
}

// The filtered loop of a mode at every level against the portable loop, on
// one source and destination size, every mirror flag and the given factors.
class FilteredFastSpans : public FastSpans {
protected:
    struct Sizes {
        int srcW, srcH, dstW, dstH;
    };

    template <BlitMode M>
    void expectSameAsPortable(const Buffer& src, const Buffer& dst, std::initializer_list<int32_t> factors,
                              const std::string& what)
    {
        ASSERT_FALSE(fastLevels().empty()) << "no vector level on this machine";
        Buffer source = src;
        for (int32_t k : factors) {
            ModeArg arg;
            arg.opacity = k;
            for (int mirror = 0; mirror < 4; ++mirror) {
                ASSERT_EQ(differenceFromPortable(
                              dst, [&](Buffer& b) { spanFiltered<M>(b.area(), source.area(), mirror, arg); }),
                          "")
                    << blitModeName(M) << " k " << k << " mirror " << mirror << " " << what << ": " << src.width
                    << "x" << src.height << " onto " << dst.width << "x" << dst.height;
            }
        }
    }

    // Every size of the table with random premultiplied texels (runs of alpha 0
    // and 255 among them) and with random bytes that are not premultiplied.
    template <BlitMode M>
    void expectSameOnSizes(const std::vector<Sizes>& sizes, std::initializer_list<int32_t> factors)
    {
        std::mt19937 rng(static_cast<uint32_t>(M) * 31u + 7u);
        for (const Sizes& z : sizes) {
            for (bool premultiplied : {true, false}) {
                Buffer src(z.srcW, z.srcH, static_cast<int>(rng() % 3));
                Buffer dst(z.dstW, z.dstH, static_cast<int>(rng() % 3));
                pixeltest::fillRandom(src, rng, premultiplied);
                pixeltest::fillRandom(dst, rng, false);
                expectSameAsPortable<M>(src, dst, factors, premultiplied ? "premultiplied" : "any bytes");
            }
        }
    }

    // Odd and even sizes around every vector width, 2 x 2 and 2-wide or 2-high
    // sources, shrinks and stretches, and scales just below and above 1; 2 x 1
    // and 1 x 2 sources, which the filter leaves undrawn.
    static std::vector<Sizes> sizeTable()
    {
        std::vector<Sizes> sizes = {
            {2, 1, 9, 4},   {1, 2, 4, 9},   {17, 1, 40, 2}, {1, 17, 2, 40},
            {2, 2, 1, 1},   {2, 2, 9, 7},    {2, 5, 13, 3},  {5, 2, 3, 11},  {3, 3, 8, 8},   {7, 5, 4, 3},
            {16, 16, 8, 8}, {16, 16, 24, 24}, {16, 16, 12, 12}, {64, 9, 63, 9}, {64, 9, 65, 9}, {9, 64, 9, 63},
            {33, 17, 31, 35}, {40, 6, 17, 5}, {41, 7, 100, 13}, {100, 3, 25, 2}, {200, 4, 37, 3}, {13, 13, 39, 40},
        };
        for (int w = 1; w <= 19; ++w)
            sizes.push_back({11, 3, w, 2});
        // Steps dx on both sides of the widest that eight pixels may take from one
        // load of 8 (219) or of 16 (511) source pixels, and sources narrower
        // than those loads.
        for (const Sizes& z : std::vector<Sizes>{{220, 3, 256, 2}, {221, 3, 256, 2}, {512, 2, 256, 3},
                                                {513, 2, 256, 3}, {8, 2, 9, 2}, {7, 2, 9, 2}, {16, 2, 31, 2},
                                                {15, 2, 27, 2}, {300, 2, 120, 2}})
            sizes.push_back(z);
        return sizes;
    }
};

TEST_F(FilteredFastSpans, AlphaBlendMatchesThePortableLoop)
{
    expectSameOnSizes<BlitMode::AlphaBlend>(sizeTable(), {257});
}

TEST_F(FilteredFastSpans, AlphaBlendFadedMatchesThePortableLoopAtEveryOpacity)
{
    // 128: opacity 0.5 (ceiling); 257: opacity 1; 255 and 256 only reach the loop from a hand-made argument.
    expectSameOnSizes<BlitMode::AlphaBlendFaded>(sizeTable(), {128, 257, 1, 200, 255, 256, 0});
}

TEST_F(FilteredFastSpans, AlphaAddMatchesThePortableLoopAtEveryOpacity)
{
    // 127: opacity 0.5 (truncated); 257: opacity 1.
    expectSameOnSizes<BlitMode::AlphaAdd>(sizeTable(), {127, 257, 1, 254, 256, 0});
}

// Sources that are wholly transparent (nothing drawn, even with colour bytes
// under alpha 0), wholly opaque, and opaque with a transparent border, so that
// the vector loops meet their all-skipped and all-opaque groups.
TEST_F(FilteredFastSpans, TransparentAndOpaqueQuadsMatchThePortableLoop)
{
    std::mt19937 rng(17);
    for (const Sizes& z : std::vector<Sizes>{{24, 24, 36, 36}, {24, 24, 17, 17}, {9, 9, 40, 3}}) {
        Buffer clear(z.srcW, z.srcH), ghost(z.srcW, z.srcH), opaque(z.srcW, z.srcH), framed(z.srcW, z.srcH);
        pixeltest::fillRandom(ghost, rng, false);
        pixeltest::fillRandom(opaque, rng, false);
        for (auto& p : ghost.data)
            p &= 0x00FFFFFFu;
        for (auto& p : opaque.data)
            p |= 0xFF000000u;
        for (int y = 0; y < z.srcH; ++y)
            for (int x = 0; x < z.srcW; ++x)
                framed.at(x, y) = (x < 3 || y < 3 || x >= z.srcW - 3 || y >= z.srcH - 3) ? 0u : opaque.at(x, y);
        Buffer dst(z.dstW, z.dstH);
        pixeltest::fillRandom(dst, rng, false);
        for (const Buffer* src : {&clear, &ghost, &opaque, &framed}) {
            expectSameAsPortable<BlitMode::AlphaBlend>(*src, dst, {257}, "quads");
            expectSameAsPortable<BlitMode::AlphaBlendFaded>(*src, dst, {128, 257}, "quads");
            expectSameAsPortable<BlitMode::AlphaAdd>(*src, dst, {127, 257}, "quads");
        }
        Buffer untouched = dst;
        setSimdLevel(supportedSimdLevel());
        spanFiltered<BlitMode::AlphaAdd>(untouched.area(), ghost.area(), 0, ModeArg{});
        EXPECT_EQ(pixeltest::firstDifference(dst, untouched), "") << "transparent quads are skipped";
    }
}

// Rows long enough for the loops that align their stores, starting at every
// pixel of a 32-byte line, with and without mirroring: the aligning head, the
// vector middle and the tails of four, two and one pixel.
TEST_F(FastSpans, DirectAlphaAddMatchesThePixelLoopOnLongRowsAtEveryAlignment)
{
    ASSERT_FALSE(fastLevels().empty()) << "no vector level on this machine";
    std::mt19937 rng(23);
    for (int width : {127, 128, 135, 203}) {
        Buffer src(width, 3, static_cast<int>(rng() % 3));
        pixeltest::fillRandom(src, rng, false);
        for (int offset = 0; offset < 8; ++offset) {
            Buffer dst(width + 8, 3);
            pixeltest::fillRandom(dst, rng, false);
            const engine::Recti rect(offset, 0, offset + width, 3);
            for (int32_t k : {257, 127, 1}) {
                ModeArg arg;
                arg.opacity = k;
                for (int mirror = 0; mirror < 4; ++mirror) {
                    ASSERT_EQ(differenceFromPortable(dst,
                                                     [&](Buffer& b) {
                                                         spanDirect<BlitMode::AlphaAdd>(b.area().sub(rect), src.area(),
                                                                                        mirror, arg);
                                                     }),
                              "")
                        << "width " << width << " offset " << offset << " k " << k << " mirror " << mirror;
                }
            }
        }
    }
}

// Large rotated draws of the effect modes: the vector rows against the
// portable rows, row ends that clamp their positions among them.
TEST_F(FastSpans, TransformedRowsMatchThePortableRowsOnLargeDraws)
{
    std::mt19937 rng(31);
    for (int i = 0; i < 48; ++i) {
        Buffer image(between(rng, 2, 90), between(rng, 2, 90), static_cast<int>(rng() % 3));
        pixeltest::fillRandom(image, rng, i % 2 == 0);
        Buffer target(160, 120, static_cast<int>(rng() % 3));
        pixeltest::fillRandom(target, rng, false);
        BlitParams p;
        p.clip = i % 3 ? engine::Recti(0, 0, 160, 120)
                       : engine::Recti(between(rng, 0, 60), 10, between(rng, 80, 160), 90);
        p.source = {0, 0, image.width, image.height};
        p.x = static_cast<float>(between(rng, 20, 140)) + 0.37f;
        p.y = static_cast<float>(between(rng, 20, 100)) + 0.61f;
        p.scaleX = (rng() % 2 ? 1.0f : -1.0f) * (0.3f + static_cast<float>(rng() % 100) / 40.0f);
        p.scaleY = (rng() % 2 ? 1.0f : -1.0f) * (0.3f + static_cast<float>(rng() % 100) / 40.0f);
        p.angle = static_cast<float>(rng() % 6283) / 1000.0f + 0.001f;
        const BlitMode modes[] = {BlitMode::AlphaBlend, BlitMode::AlphaBlendFaded, BlitMode::AlphaAdd};
        const BlitMode mode = modes[i % 3];
        p.arg.opacity = i % 4 == 0 ? 257 : static_cast<int32_t>(rng() % 256);
        const PixelImage img = image.image(static_cast<float>(image.width) / 2, static_cast<float>(image.height) / 3);
        ASSERT_EQ(differenceFromPortable(target, [&](Buffer& b) { transformedBlit(mode, b.area(), img, p); }), "")
            << blitModeName(mode) << " draw " << i << " image " << image.width << "x" << image.height << " angle "
            << p.angle << " scale (" << p.scaleX << ", " << p.scaleY << ") k " << p.arg.opacity;
    }
}

// A transformed row whose 16.16 positions leave the source at either end
// (clamped before each use, the clamped value stepped on) against the row rule
// written out pixel by pixel.
TEST_F(FastSpans, TransformedRowClampsItsPositionsAsThePixelRuleDoes)
{
    std::mt19937 rng(37);
    Buffer image(21, 13, 2);
    pixeltest::fillRandom(image, rng, true);
    const PixelArea src = image.area();
    const int64_t unit = 65536, Umax = (21 * unit * 9) / 10 - unit, Vmax = (13 * unit * 9) / 10 - unit;
    struct Case {
        const char* what;
        int64_t U, V, dU, dV;
    };
    const Case cases[] = {
        {"inside throughout", 2 * unit + 123, 3 * unit + 77, unit / 3, unit / 5},
        {"starts left of the source", -5 * unit, 2 * unit, unit / 2, 0},
        {"runs past the right", Umax - 3 * (unit / 2), 4 * unit, unit / 2, unit / 7},
        {"runs past the bottom, leftwards", 15 * unit, Vmax - 2 * (unit / 3), -unit / 4, unit / 3},
        {"runs above the top", 9 * unit, 2 * unit, unit / 9, -unit / 2},
        {"steps of more than a texel", 0, 0, 3 * unit + 5, 2 * unit - 9},
    };
    for (const Case& c : cases) {
        for (BlitMode mode : {BlitMode::AlphaBlend, BlitMode::AlphaBlendFaded, BlitMode::AlphaAdd}) {
            for (int step : {1, -1}) {
                ModeArg arg;
                arg.opacity = mode == BlitMode::AlphaBlend ? 257 : 200;
                Buffer target(40, 1);
                pixeltest::fillRandom(target, rng, false);
                const int count = 29;
                RotatedRow row{target.data.data() + (step > 0 ? 5 : 34), step, count, c.U, c.V, c.dU, c.dV, Umax, Vmax};
                Buffer expected = target;
                int64_t U = c.U, V = c.V;
                for (int i = 0; i < count; ++i) {
                    U = std::clamp<int64_t>(U, 0, Umax);
                    V = std::clamp<int64_t>(V, 0, Vmax);
                    const uint32_t* p = src.row(static_cast<int>(V >> 16)) + (U >> 16);
                    uint32_t& d = expected.data[static_cast<size_t>(step > 0 ? 5 + i : 34 - i)];
                    if (((p[0] | p[1] | p[src.pitch] | p[src.pitch + 1]) >> 24) != 0u)
                        d = combinePixel(mode, d,
                                         rotatedSample(p[0], p[1], p[src.pitch], p[src.pitch + 1],
                                                       static_cast<uint32_t>((U >> 8) & 255),
                                                       static_cast<uint32_t>((V >> 8) & 255)),
                                         arg);
                    U += c.dU;
                    V += c.dV;
                }
                for (SimdLevel level : fastLevels()) {
                    Buffer actual = target;
                    row.d = actual.data.data() + (step > 0 ? 5 : 34);
                    bool drawn = false;
                    if (mode == BlitMode::AlphaBlend)
                        drawn = rotatedRowFast<BlitMode::AlphaBlend>(src, row, arg, level);
                    else if (mode == BlitMode::AlphaBlendFaded)
                        drawn = rotatedRowFast<BlitMode::AlphaBlendFaded>(src, row, arg, level);
                    else
                        drawn = rotatedRowFast<BlitMode::AlphaAdd>(src, row, arg, level);
                    ASSERT_TRUE(drawn);
                    ASSERT_EQ(pixeltest::firstDifference(expected, actual), "")
                        << c.what << " " << blitModeName(mode) << " " << simdLevelName(level) << " step " << step;
                }
            }
        }
    }
}

TEST_F(FastSpans, DirectAlphaBlendEqualsTheSinglePixelRuleOnPremultipliedData)
{
    std::mt19937 rng(9);
    Buffer src(37, 5), dst(37, 5);
    pixeltest::fillRandom(src, rng, true);
    pixeltest::fillRandom(dst, rng, true);
    Buffer expected = dst;
    for (size_t i = 0; i < dst.data.size(); ++i)
        expected.data[i] = combineAlphaBlend(dst.data[i], src.data[i]);
    spanDirect<BlitMode::AlphaBlend>(dst.area(), src.area(), 0, ModeArg{});
    EXPECT_EQ(pixeltest::firstDifference(expected, dst), "");
}

// A transparent source pixel whose colour bytes are not 0 (not premultiplied):
// in a pair with a visible pixel the pair rule adds its colour; alone, or paired
// with another transparent pixel, it leaves the destination.
TEST_F(FastSpans, NonPremultipliedTransparentPixelPairedWithAVisibleOneAddsItsColour)
{
    const uint32_t ghost = 0x00102030u, visible = 0x80404040u, d = 0xFF010101u;
    for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2}) {
        setSimdLevel(level);
        Buffer src(9, 1), dst(9, 1, 0, d);
        const uint32_t row[9] = {ghost, visible, ghost, ghost, visible, visible, ghost, ghost, ghost};
        std::copy(row, row + 9, src.data.begin());
        spanDirect<BlitMode::AlphaBlend>(dst.area(), src.area(), 0, ModeArg{});
        EXPECT_EQ(dst.at(0, 0), 0xFF112131u) << simdLevelName(simdLevel());  // ghost + d, saturated
        EXPECT_EQ(dst.at(2, 0), d);                                          // a transparent pair
        EXPECT_EQ(dst.at(3, 0), d);
        EXPECT_EQ(dst.at(8, 0), d);  // the odd last pixel takes the single-pixel rule
        EXPECT_EQ(combineAlphaBlend(d, ghost), d);
    }
}

} // namespace
