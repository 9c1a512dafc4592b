// The vector loops (AlphaBlend pairs, Opaque block copy) against the portable
// loops at every instruction-set level the processor has.
#include "PixelTestUtil.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/SimdLevel.h"
#include "dxdriver/SpanLoops.h"

#include <gtest/gtest.h>

#include <random>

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
            setSimdLevel(SimdLevel::Portable);
            Buffer expected = dst;
            spanDirect<M>(expected.area(), src.area(), mirror, arg);
            for (SimdLevel level : fastLevels()) {
                setSimdLevel(level);
                Buffer actual = dst;
                spanDirect<M>(actual.area(), src.area(), mirror, arg);
                ASSERT_EQ(pixeltest::firstDifference(expected, actual), "")
                    << simdLevelName(level) << " draw " << i << " " << src.width << "x" << src.height << " mirror "
                    << mirror;
            }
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
