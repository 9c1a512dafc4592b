// The renderer's exact integer pixel arithmetic and the conversions from the
// draw state's floats (colours, opacity) to the bytes the loops work with.
#pragma once

#include "engine/Color.h"

#include <cstdint>

namespace dxdriver {

// x·y/255 rounded to nearest, for x and y in 0..255: (t + (t >> 8)) >> 8, t = x·y + 128.
constexpr uint32_t mulDiv255(uint32_t x, uint32_t y)
{
    const uint32_t t = x * y + 128u;
    return (t + (t >> 8)) >> 8;
}

// x·k/256 truncated, for x in 0..255 and an opacity factor k in 0..257; k = 257
// leaves every byte as it is.
constexpr uint32_t scaleByOpacity(uint32_t x, uint32_t k) { return (x * k) >> 8; }

constexpr uint32_t addSat255(uint32_t a, uint32_t b)
{
    const uint32_t s = a + b;
    return s > 255u ? 255u : s;
}

// Channel i of a pixel: 0 blue, 1 green, 2 red, 3 alpha.
constexpr uint32_t channel(uint32_t p, int i) { return (p >> (8 * i)) & 255u; }
constexpr uint32_t alphaOf(uint32_t p) { return p >> 24; }
constexpr uint32_t packBgra(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return b | (g << 8) | (r << 16) | (a << 24);
}

// The factor 257 stands for full opacity: a multiply by it and a shift right by
// 8 leaves a byte unchanged.
constexpr int32_t kFullOpacity = 257;

// The low byte of component·255 truncated toward zero; out-of-range components
// wrap (2.0 gives 254, -1.0 gives 1) and nothing overflows.
uint32_t componentByte(float component);

// A colour packed as a pixel: red in byte 2, green in byte 1, blue in byte 0,
// alpha in byte 3, each the low byte of component·255 truncated; not premultiplied.
uint32_t colorToArgb(const engine::Color& color);

// |a - b| < 2^-22.
bool floatEquals(float a, float b);

// The opacity clamped to 0..1; NaN counts as 0.
float clampedOpacity(float opacity);

// The opacity factor of a draw: the opacity clamped to 0..1 (NaN counts as 0),
// times 255 truncated, 255 sent as 257.
int32_t opacityFactor(float opacity);
// The same with ceil(opacity·255): the factor of the faded alpha blend.
int32_t opacityFactorCeil(float opacity);

} // namespace dxdriver
