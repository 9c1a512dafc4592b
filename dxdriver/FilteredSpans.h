// The vector forms of the two bilinear span loops, the axis-aligned filtered
// loop (8.8 fixed point, any scale, both mirror flags) and the rows of the
// transformed blit (16.16 positions), for the modes of the game's effects:
// AlphaBlend, AlphaBlendFaded and AlphaAdd. They give exactly the bytes of the
// portable loops.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/CombineRules.h"
#include "dxdriver/ModeArg.h"
#include "dxdriver/PixelArea.h"
#include "dxdriver/SimdLevel.h"

namespace dxdriver {

// The bilinear sample of the filtered loop at the fractions fx, fy (0..255): the
// weighted sum shifted once. The weights add up to 257, so each lane's sum stays
// within 255·257 and the result within 255.
inline uint32_t filterSample(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t fx, uint32_t fy)
{
    const uint32_t w11 = (fx * fy) >> 8;
    const uint32_t w10 = ((256u - fx) * fy) >> 8;
    const uint32_t w01 = ((256u - fy) * fx) >> 8;
    const uint32_t w00 = 257u - w01 - w10 - w11;
    const uint32_t rb = (p00 & kLaneMask) * w00 + (p01 & kLaneMask) * w01 + (p10 & kLaneMask) * w10 +
                        (p11 & kLaneMask) * w11;
    const uint32_t ag = ((p00 >> 8) & kLaneMask) * w00 + ((p01 >> 8) & kLaneMask) * w01 +
                        ((p10 >> 8) & kLaneMask) * w10 + ((p11 >> 8) & kLaneMask) * w11;
    return ((rb >> 8) & kLaneMask) | (ag & (kLaneMask << 8));
}

// The bilinear sample of the transformed blit at the fractions fx, fy: each
// weighted texel shifted before the sum; the sum of the shifted terms cannot
// exceed the unshifted sum over 256, which stays within 255.
inline uint32_t rotatedSample(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t fx, uint32_t fy)
{
    const uint32_t w01 = ((256u - fy) * fx) >> 8;
    const uint32_t w10 = ((256u - fx) * fy) >> 8;
    const uint32_t w11 = (fx * fy) >> 8;
    const uint32_t w00 = 257u - w01 - w10 - w11;
    return scalePixel(p00, w00) + scalePixel(p01, w01) + scalePixel(p10, w10) + scalePixel(p11, w11);
}

// Whether all four texels of a quad have alpha 0 (the filter skips the pixel).
inline bool allTransparent(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return ((a | b | c | d) >> 24) == 0u;
}

// Whether the mode has vector filtered and transformed loops.
constexpr bool hasFastFiltered(BlitMode mode)
{
    return mode == BlitMode::AlphaBlend || mode == BlitMode::AlphaBlendFaded || mode == BlitMode::AlphaAdd;
}

// spanFiltered of one of those modes at the given level (Sse2 or Avx2, capped at
// what the processor has). False when it drew nothing and the portable loop
// must: no vector level on this processor, or a side beyond 2^20 pixels.
template <BlitMode M>
bool filteredFast(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg, SimdLevel level);

// One row of the transformed span: count pixels from d on, step (+1 or -1)
// apart, sampled at the 16.16 source positions U, V, which advance by dU, dV a
// pixel; before each use U is clamped to 0..Umax and V to 0..Vmax, and the
// clamped values are stepped on.
struct RotatedRow {
    uint32_t* d = nullptr;
    int step = 1;
    int count = 0;
    int64_t U = 0;
    int64_t V = 0;
    int64_t dU = 0;
    int64_t dV = 0;
    int64_t Umax = 0;
    int64_t Vmax = 0;
};

// The row for one of those modes at the given level from the source lock (at
// least 2 x 2 pixels). False when it drew nothing and the portable loop must:
// no vector level on this processor, or steps and positions beyond what the
// vector lanes hold.
template <BlitMode M>
bool rotatedRowFast(const PixelArea& src, const RotatedRow& row, const ModeArg& arg, SimdLevel level);

} // namespace dxdriver
