/*
 * Checks each blit mode's per-pixel combine rule in three ways: against hand-worked cases, against
 * another rule that must agree with it, and against pixman's premultiplied OVER, ADD and SRC used
 * as an oracle on random pixels. The small helpers build a ModeArg with just the fields one mode
 * reads, leaving every other field at its default. The last test sends a one-colour image through
 * the filtered span loop at each SIMD level the processor supports, then restores the supported
 * level so later tests run at their usual level.
 */
#include "PixelTestUtil.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/SimdLevel.h"
#include "dxdriver/SpanLoops.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <random>
#include <utility>

using namespace dxdriver;

namespace {

// The same k goes into all three opacity fields, so it applies whichever field a mode reads. In
// the cases below, 257 draws the source whole and 0 leaves the destination unchanged.
ModeArg withOpacity(int32_t k)
{
    ModeArg a;
    a.opacity = k;
    a.colorAdd.opacity = k;
    a.colorBlend.opacity = k;
    return a;
}

// Only the colour-add argument is filled; the other fields keep their defaults.
ModeArg withColorAdd(const engine::Color& c, float opacity)
{
    ModeArg a;
    a.colorAdd = makeColorAddArg(c, opacity);
    return a;
}

// k defaults to 257, so the multiply cases run at full opacity unless they pass a smaller k.
ModeArg withColor(uint32_t color, int32_t k = 257)
{
    ModeArg a = withOpacity(k);
    a.color = color;
    return a;
}

ModeArg withBlend(const engine::Color& c, float opacity)
{
    ModeArg a;
    a.colorBlend = makeColorBlendArg(c, opacity);
    return a;
}

// As the cases show, the threshold is strict: alpha 5 against threshold 5 keeps the destination,
// while alpha 6 draws.
ModeArg withThreshold(uint8_t t)
{
    ModeArg a;
    a.alphaThreshold = t;
    return a;
}

// Worked example, "add at opacity 127": a source byte of 0x80 is scaled by 127 to 0x3F and added
// to 0x10, giving 0x4F. At k 257 the full 0x80 is added.
TEST(CombineRules, TableOfCases)
{
    // Each case is one destination and source pair with the exact pixel its mode must produce;
    // what names the case in a failure.
    struct Case {
        const char* what;
        BlitMode mode;
        ModeArg arg;
        uint32_t d;
        uint32_t s;
        uint32_t expected;
    };
    const Case cases[] = {
        {"opaque copies every byte", BlitMode::Opaque, {}, 0x11223344u, 0x00ABCDEFu, 0x00ABCDEFu},
        {"alpha test draws above the threshold", BlitMode::AlphaTest, withThreshold(5), 0x11223344u, 0x06010203u,
         0x06010203u},
        {"alpha test skips the threshold itself", BlitMode::AlphaTest, withThreshold(5), 0x11223344u, 0x05010203u,
         0x11223344u},
        {"blend: alpha 255 replaces", BlitMode::AlphaBlend, {}, 0x80402010u, 0xFF010203u, 0xFF010203u},
        {"blend: alpha 0 leaves", BlitMode::AlphaBlend, {}, 0x80402010u, 0x00000000u, 0x80402010u},
        {"blend: half white over white saturates", BlitMode::AlphaBlend, {}, 0xFFFFFFFFu, 0x80808080u, 0xFFFFFFFFu},
        {"blend: half grey over black", BlitMode::AlphaBlend, {}, 0xFF000000u, 0x80404040u, 0xFF404040u},
        {"faded: k 128 halves an opaque source", BlitMode::AlphaBlendFaded, withOpacity(128), 0x00000000u,
         0xFF808080u, 0x7F404040u},
        {"faded: k 257 and alpha 255 copies", BlitMode::AlphaBlendFaded, withOpacity(257), 0x12345678u, 0xFF010203u,
         0xFF010203u},
        {"faded: k 0 leaves", BlitMode::AlphaBlendFaded, withOpacity(0), 0x12345678u, 0xFF010203u, 0x12345678u},
        {"faded: alpha 0 leaves", BlitMode::AlphaBlendFaded, withOpacity(200), 0x12345678u, 0x00FFFFFFu,
         0x12345678u},
        {"colour add (1, 0, 0) raises blue", BlitMode::ColorAdd, withColorAdd({1, 0, 0, 1}, 1.0f), 0xFF000000u,
         0xFF000000u, 0xFF0000FEu},
        {"colour add (-1, -1, -1) darkens white to black", BlitMode::ColorAdd, withColorAdd({-1, -1, -1, 1}, 1.0f),
         0xFF000000u, 0xFFFFFFFFu, 0xFF000000u},
        {"colour add leaves under alpha 0", BlitMode::ColorAdd, withColorAdd({1, 1, 1, 1}, 1.0f), 0x01020304u,
         0x00FFFFFFu, 0x01020304u},
        {"colour add scales its words by the faded alpha", BlitMode::ColorAdd, withColorAdd({0, 0, 1, 1}, 0.5f),
         0x00000000u, 0xFF000000u, 0x7E7D0000u},
        {"multiply opaque keeps the source alpha", BlitMode::ColorMultiplyOpaque, withColor(0xFF80FF00u),
         0x12345678u, 0x80FF8040u, 0x80808000u},
        {"multiply blends the product", BlitMode::ColorMultiply, withColor(0xFF808080u, 257), 0xFF000000u,
         0x80808080u, 0xFF404040u},
        {"multiply leaves under alpha 0", BlitMode::ColorMultiply, withColor(0xFFFFFFFFu, 257), 0x12345678u,
         0x00808080u, 0x12345678u},
        {"blend with an opaque colour replaces the colour", BlitMode::ColorBlend, withBlend({1, 0, 0, 1}, 1.0f),
         0x12345678u, 0xFF000000u, 0xFFFF0000u},
        {"blend half toward red", BlitMode::ColorBlend, withBlend({1, 0, 0, 0.5f}, 1.0f), 0x00000000u, 0xFF000000u,
         0xFF7F0000u},
        {"add at full opacity", BlitMode::AlphaAdd, withOpacity(257), 0x10203040u, 0x80808080u, 0x90A0B0C0u},
        {"add at opacity 127", BlitMode::AlphaAdd, withOpacity(127), 0x10203040u, 0x80808080u, 0x4F5F6F7Fu},
        {"add saturates", BlitMode::AlphaAdd, withOpacity(257), 0xF0F0F0F0u, 0x20202020u, 0xFFFFFFFFu},
        {"add leaves under alpha 0", BlitMode::AlphaAdd, withOpacity(257), 0x10203040u, 0x00FFFFFFu, 0x10203040u},
        {"mask 255 keeps the destination alpha", BlitMode::AlphaMask, {}, 0x64112233u, 0xFF000000u, 0x64112233u},
        {"mask 0 clears the destination alpha", BlitMode::AlphaMask, {}, 0x64112233u, 0x00FFFFFFu, 0x00112233u},
        {"mask 200 over 100 gives 45", BlitMode::AlphaMask, {}, 0x64112233u, 0xC8000000u, 0x2D112233u},
        {"overlay without overlay multiplies", BlitMode::ColorOverlay, {}, 0x7F000000u, 0x00FF8040u, 0x7FFE7F3Fu},
        {"overdraw counts up from black", BlitMode::Overdraw, {}, 0x12000000u, 0xFFFFFFFFu, 0x120000FFu},
        {"overdraw from cyan to red", BlitMode::Overdraw, {}, 0x0000FFFFu, 0u, 0x00FF0000u},
    };
    // Both sides are compared as hex strings, so a failure prints readable pixels next to the case
    // name.
    for (const Case& c : cases)
        EXPECT_EQ(pixeltest::hexPixel(combinePixel(c.mode, c.d, c.s, c.arg)), pixeltest::hexPixel(c.expected))
            << c.what;
}

// Starting from no colour, each call sets the next step of a colour count, one full channel at a
// time. The count stops at white, so the eighth call repeats the seventh value. The 0x5A alpha
// byte must come through every step unchanged.
TEST(CombineRules, OverdrawEndsWhiteAfterEightDrawsAndNeverTouchesAlpha)
{
    uint32_t d = 0x5A000000u;
    const uint32_t sequence[] = {0x5A0000FFu, 0x5A00FF00u, 0x5A00FFFFu, 0x5AFF0000u,
                                 0x5AFF00FFu, 0x5AFFFF00u, 0x5AFFFFFFu, 0x5AFFFFFFu};
    for (uint32_t expected : sequence) {
        d = combineOverdraw(d);
        EXPECT_EQ(d, expected);
    }
}

TEST(CombineRules, OverlayCoversWhereTheOverlayHasAlphaAtTheFixedOffset)
{
    pixeltest::Buffer overlay(3, 2);
    overlay.at(1, 1) = 0x01000000u;  // alpha 1 covers
    overlay.at(2, 1) = 0x00FFFFFFu;  // alpha 0 does not
    ModeArg arg;
    arg.colorOverlay.color = 0xFF000000u;  // multiplies to black where not covered
    arg.colorOverlay.overlay = overlay.area();
    arg.colorOverlay.offsetX = 20;   // 20 + c - 24 = 1 at c = 5
    arg.colorOverlay.offsetY = -20;  // -20 + r + 20 = 1 at r = 1
    const uint32_t s = 0x00123456u, d = 0xAB000000u;
    // Column 5, row 1 lands on overlay pixel (1, 1), whose alpha is 1, so the source colour is
    // kept under the destination alpha. Column 6 lands on (2, 1), whose alpha is 0, so the black
    // overlay colour multiplies the result to black.
    EXPECT_EQ(combinePixel(BlitMode::ColorOverlay, d, s, arg, 5, 1), 0xAB123456u);
    EXPECT_EQ(combinePixel(BlitMode::ColorOverlay, d, s, arg, 6, 1), 0xAB000000u);
    EXPECT_EQ(combinePixel(BlitMode::ColorOverlay, d, s, arg, 5, 2), 0xAB000000u);   // below the overlay
    EXPECT_EQ(combinePixel(BlitMode::ColorOverlay, d, s, arg, 27, 1), 0xAB000000u);  // right of it
    // A column of 2^40 lies far past the overlay's width and must count as uncovered. A lookup
    // that narrowed the 64-bit column into the overlay's range would break this.
    EXPECT_EQ(combinePixel(BlitMode::ColorOverlay, d, s, arg, int64_t(1) << 40, 1), 0xAB000000u);
}

// With the source and colour alphas forced to 0xFF, the blended multiply at k 257 must match the
// opaque multiply bit for bit on every one of 10000 seeded draws.
TEST(CombineRules, MultiplyAtFullOpacityEqualsTheOpaqueMultiplyOnOpaqueSources)
{
    std::mt19937 rng(3);
    for (int i = 0; i < 10000; ++i) {
        const uint32_t s = static_cast<uint32_t>(rng()) | 0xFF000000u;
        const uint32_t d = static_cast<uint32_t>(rng());
        const uint32_t color = static_cast<uint32_t>(rng()) | 0xFF000000u;
        ASSERT_EQ(combineColorMultiply(d, s, color, 257), combineColorMultiplyOpaque(d, s, color));
    }
}

// pixman's premultiplied OVER, ADD and SRC on random premultiplied pixels.
class PixmanOracle : public ::testing::Test {
protected:
    // A 256 by 256 grid gives 65536 random source and destination pairs per rule.
    static constexpr int kWidth = 256, kHeight = 256;

    // Both buffers hold premultiplied pixels, which pixman's operators expect; the fixed seed
    // repeats the same pixels on every run.
    void SetUp() override
    {
        std::mt19937 rng(11);
        src = pixeltest::Buffer(kWidth, kHeight);
        dst = pixeltest::Buffer(kWidth, kHeight);
        pixeltest::fillRandom(src, rng, true);
        pixeltest::fillRandom(dst, rng, true);
    }

    pixeltest::Buffer composite(pixman_op_t op)
    {
        // pixman writes into this copy in place, so dst stays the untouched input that each rule
        // is given.
        pixeltest::Buffer out = dst;
        // The stride is in bytes, four per pixel. The pixman images only wrap the Buffers' storage
        // and are released before out is returned.
        pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src.data.data(), kWidth * 4);
        pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, out.data.data(), kWidth * 4);
        pixman_image_composite32(op, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        pixman_image_unref(s);
        pixman_image_unref(d);
        return out;
    }

    // The rule's result on pixel i is compared with pixman's, and the test stops at the first
    // mismatch with both input pixels in the message.
    template <class Rule>
    void expectSame(pixman_op_t op, Rule rule)
    {
        const pixeltest::Buffer expected = composite(op);
        for (size_t i = 0; i < src.data.size(); ++i)
            ASSERT_EQ(pixeltest::hexPixel(rule(dst.data[i], src.data[i])), pixeltest::hexPixel(expected.data[i]))
                << "pixel " << i << " src " << pixeltest::hexPixel(src.data[i]) << " dst "
                << pixeltest::hexPixel(dst.data[i]);
    }

    pixeltest::Buffer src, dst;
};

TEST_F(PixmanOracle, AlphaBlendIsPixmanOver)
{
    expectSame(PIXMAN_OP_OVER, [](uint32_t d, uint32_t s) { return combineAlphaBlend(d, s); });
}

TEST_F(PixmanOracle, AlphaAddAtFullOpacityIsPixmanAdd)
{
    // pixman's ADD has no opacity, so it is matched with k 257, which adds the whole source.
    expectSame(PIXMAN_OP_ADD, [](uint32_t d, uint32_t s) { return combineAlphaAdd(d, s, 257); });
}

TEST_F(PixmanOracle, OpaqueIsPixmanSrc)
{
    expectSame(PIXMAN_OP_SRC, [](uint32_t d, uint32_t s) { return combineOpaque(d, s); });
}

// A stretched image of one colour filters to that colour at every pixel (the
// weights add up to 257), so the filtered loops' combine, at every vector level,
// must give pixman's OVER and ADD of that colour.
TEST_F(PixmanOracle, FilteredUniformImageCombinesAsPixmanOverAndAddAtEveryLevel)
{
    std::mt19937 rng(12);
    for (int i = 0; i < 12; ++i) {
        // Colour 0 is opaque and colour 1 is fully transparent, so OVER and ADD must leave dst as
        // it was. The remaining ten colours are random premultiplied pixels.
        const uint32_t colour = i == 0 ? 0xFF123456u : (i == 1 ? 0u : pixeltest::randomPremultiplied(rng));
        pixeltest::Buffer uniform(3, 2, 0, colour);
        // src is filled with the same colour, so pixman composites exactly what the filter should
        // produce at every pixel.
        std::fill(src.data.begin(), src.data.end(), colour);
        for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2}) {
            if (static_cast<int>(level) > static_cast<int>(supportedSimdLevel()))
                continue;
            setSimdLevel(level);
            for (const auto& [op, mode] : {std::pair{PIXMAN_OP_OVER, BlitMode::AlphaBlend},
                                           std::pair{PIXMAN_OP_ADD, BlitMode::AlphaAdd}}) {
                const pixeltest::Buffer expected = composite(op);
                pixeltest::Buffer actual = dst;
                // The 3 by 2 image is stretched over the whole 256 by 256 target. The i % 4
                // argument cycles through 0 to 3 across the colours. The result must match pixman
                // at every level.
                spanFiltered(mode, actual.area(), uniform.area(), i % 4, ModeArg{});
                ASSERT_EQ(pixeltest::firstDifference(expected, actual), "")
                    << blitModeName(mode) << " " << simdLevelName(level) << " colour "
                    << pixeltest::hexPixel(colour);
            }
        }
    }
    // Puts the SIMD level back to what the processor supports, so tests that run after this one
    // are not left at a forced lower level.
    setSimdLevel(supportedSimdLevel());
}

} // namespace
