// The vector loops (AlphaBlend pairs, Opaque block copy, AlphaAdd, the filtered
// AlphaBlend, AlphaBlendFaded and AlphaAdd) against the portable loops at every
// instruction-set level the processor has.
#include "PixelTestUtil.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/SimdLevel.h"
#include "dxdriver/SpanLoops.h"
#include "engine/Rect.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

using namespace dxdriver;
using pixeltest::Buffer;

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
    void expectSameAsPortable(bool premultiplied, int32_t opacity = 257)
    {
        ModeArg arg;
        arg.opacity = opacity;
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
    // sources, shrinks and stretches, and scales just below and above 1.
    static std::vector<Sizes> sizeTable()
    {
        std::vector<Sizes> sizes = {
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
