/*
 * Checks the driver's pixel arithmetic against reference formulas and tables. Covered: byte
 * products rounded over 255, opacity scaling by truncation, float colours to ARGB with wrapping
 * and clamping, the float tolerance, the two opacity factors, the ordered blit-mode choice, and
 * the argument records built for a mode.
 */
#include "dxdriver/BlitMode.h"
#include "dxdriver/ModeArg.h"
#include "dxdriver/PixelMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dxdriver;

namespace {

TEST(PixelMath, MulDiv255IsTheRoundedProductForEveryBytePair)
{
    // All 65536 byte pairs are checked. ASSERT stops at the first mismatch instead of reporting
    // thousands.
    for (uint32_t x = 0; x < 256; ++x)
        for (uint32_t y = 0; y < 256; ++y)
            ASSERT_EQ(mulDiv255(x, y), static_cast<uint32_t>(std::lround(x * y / 255.0))) << x << " " << y;
}

// The expected values fit x·f >> 8. For example, 255·127 = 32385 shifts to 126, and with f = 257
// every byte x gives back x.
TEST(PixelMath, ScaleByOpacityTruncatesAnd257KeepsEveryByte)
{
    for (uint32_t x = 0; x < 256; ++x)
        EXPECT_EQ(scaleByOpacity(x, 257), x);
    EXPECT_EQ(scaleByOpacity(255, 127), 126u);
    EXPECT_EQ(scaleByOpacity(255, 128), 127u);
    EXPECT_EQ(scaleByOpacity(1, 254), 0u);
}

TEST(PixelMath, ColorToArgbTruncatesAndWraps)
{
    struct Case {
        engine::Color color;
        uint32_t expected;
    };
    // Channels are scaled by 255, truncated, and only the low byte is kept. 0.5 gives 127 (0x7F);
    // 2.0 gives 510, whose low byte is 0xFE; -1 gives -255, whose low byte is 0x01; 0.25 and 0.75
    // give 63 and 191. Huge values clamp and NaN gives 0.
    const Case cases[] = {
        {{1, 1, 1, 1}, 0xFFFFFFFFu},
        {{0.5f, 0, 0, 1}, 0xFF7F0000u},
        {{2.0f, 0, 0, 1}, 0xFFFE0000u},  // 510 keeps its low byte
        {{-1.0f, 0, 0, 1}, 0xFF010000u},
        {{0, 0.25f, 0.75f, 0}, 0x00003FBFu},
        {{1e30f, 0, 0, 1}, 0xFFFF0000u},  // out of int range: clamped, never undefined
        {{std::nanf(""), 0, 0, 1}, 0xFF000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorToArgb(c.color), c.expected) << c.color.r << " " << c.color.g << " " << c.color.b;
}

TEST(PixelMath, FloatEqualsIsStrictlyWithinTwoToTheMinus22)
{
    // A difference of 2^-23 counts as equal and 2^-22 does not, so the bound excludes its end.
    EXPECT_TRUE(floatEquals(1.0f, 1.0f - std::ldexp(1.0f, -23)));
    EXPECT_FALSE(floatEquals(1.0f, 1.0f - std::ldexp(1.0f, -22)));
}

TEST(PixelMath, OpacityFactorsTruncateOrRoundUpAndSend255As257)
{
    struct Case {
        float opacity;
        int32_t truncated;
        int32_t ceiled;
    };
    // At and above 1 both factors give 257. 0.5·255 = 127.5 truncates to 127 and rounds up to 128.
    // 0.999·255 = 254.7 truncates to 254, and its ceiling 255 is sent as 257. Zero, negative and
    // NaN give 0.
    const Case cases[] = {
        {1.0f, 257, 257}, {0.5f, 127, 128}, {0.999f, 254, 257}, {0.0f, 0, 0},
        {2.0f, 257, 257}, {-1.0f, 0, 0},    {std::nanf(""), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(opacityFactor(c.opacity), c.truncated) << c.opacity;
        EXPECT_EQ(opacityFactorCeil(c.opacity), c.ceiled) << c.opacity;
    }
}

TEST(BlitModeChoice, FirstMatchingRowWins)
{
    struct Case {
        bool overdraw;
        int colorMode;
        int alphaMode;
        float opacity;
        bool overlay;
        std::optional<BlitMode> expected;
    };
    // Rows are tried in order and the first match wins; overdraw beats every other row. Colour
    // mode 5 gives ColorOverlay only with the overlay flag, otherwise no mode. 0.9999999 is
    // treated like opacity 1 while 0.999 selects the faded blend. Alpha modes 0 and 9 give Opaque.
    const Case cases[] = {
        {true, 2, 2, 1.0f, false, BlitMode::Overdraw},
        {false, 2, 0, 0.5f, false, BlitMode::ColorAdd},
        {false, 3, 0, 0.5f, false, BlitMode::ColorMultiplyOpaque},
        {false, 3, 2, 1.0f, false, BlitMode::ColorMultiply},
        {false, 5, 2, 1.0f, true, BlitMode::ColorOverlay},
        {false, 5, 2, 1.0f, false, std::nullopt},
        {false, 4, 2, 1.0f, false, BlitMode::ColorBlend},
        {false, 0, 3, 0.5f, false, BlitMode::AlphaAdd},
        {false, 1, 2, 1.0f, false, BlitMode::AlphaBlend},
        {false, 1, 2, 0.9999999f, false, BlitMode::AlphaBlend},
        {false, 6, 2, 0.999f, false, BlitMode::AlphaBlendFaded},
        {false, 7, 0, 0.5f, false, BlitMode::AlphaBlendFaded},
        {false, 1, 1, 1.0f, false, BlitMode::AlphaTest},
        {false, 1, 1, 0.5f, false, BlitMode::AlphaBlendFaded},
        {false, 1, 4, 1.0f, false, BlitMode::AlphaMask},
        {false, 1, 0, 1.0f, false, BlitMode::Opaque},
        {false, 1, 9, 1.0f, false, BlitMode::Opaque},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectBlitMode(c.overdraw, c.colorMode, c.alphaMode, c.opacity, c.overlay), c.expected)
            << c.colorMode << " " << c.alphaMode << " " << c.opacity;
}

TEST(ModeArgs, BuiltFromTheColourAndOpacity)
{
    // The colour's bytes are 255, 127 and 63, with alpha 127. Opacity 0.5 gives 128 for the faded
    // mode, which rounds up, and 127 for the additive one, which truncates. The blend colour
    // multiplies each byte by 127 with mulDiv255, and the add words run red, green, blue, then 0.
    const engine::Color color(1.0f, 0.5f, 0.25f, 0.5f);
    const ModeArg faded = makeModeArg(BlitMode::AlphaBlendFaded, color, 0.5f);
    EXPECT_EQ(faded.opacity, 128);
    const ModeArg add = makeModeArg(BlitMode::AlphaAdd, color, 0.5f);
    EXPECT_EQ(add.opacity, 127);
    EXPECT_EQ(add.color, 0xFFFF7F3Fu);  // alpha forced to 255
    EXPECT_EQ(add.colorBlend.color, packBgra(mulDiv255(63, 127), mulDiv255(127, 127), mulDiv255(255, 127), 127));
    EXPECT_EQ(add.colorBlend.opacity, 127);
    EXPECT_EQ(add.colorAdd.words[0], 255);
    EXPECT_EQ(add.colorAdd.words[1], 127);
    EXPECT_EQ(add.colorAdd.words[2], 63);
    EXPECT_EQ(add.colorAdd.words[3], 0);
    EXPECT_EQ(add.colorAdd.opacity, 127);
}

TEST(ModeArgs, ColorAddComponentsAreKeptWithinMinus8To8)
{
    // Each word is the channel times 255 at opacity 1, kept within ±2040: -1 gives -255, 100 gives
    // 2040, and -1e30 gives -2040.
    const ColorAddArg arg = makeColorAddArg({-1.0f, 100.0f, -1e30f, 1.0f}, 1.0f);
    EXPECT_EQ(arg.words[0], -255);
    EXPECT_EQ(arg.words[1], 2040);
    EXPECT_EQ(arg.words[2], -2040);
    EXPECT_EQ(arg.opacity, 257);
}

TEST(ModeArgs, OverlayOffsetIsRoundedDownAndRangeChecked)
{
    // Offsets are floored (-0.5 to -1, 2.7 to 2), and values beyond int range saturate to int's
    // maximum or minimum.
    const ColorOverlayArg a = makeColorOverlayArg({1, 1, 1, 1}, {}, {-0.5f, 2.7f});
    EXPECT_EQ(a.offsetX, -1);
    EXPECT_EQ(a.offsetY, 2);
    const ColorOverlayArg huge = makeColorOverlayArg({1, 1, 1, 1}, {}, {1e20f, -1e20f});
    EXPECT_EQ(huge.offsetX, std::numeric_limits<int>::max());
    EXPECT_EQ(huge.offsetY, std::numeric_limits<int>::min());
}

} // namespace
