// The vector forms of the filtered span loop (bilinear in 8.8 fixed point, any
// scale, both mirror flags) for the modes of the game's effects: AlphaBlend,
// AlphaBlendFaded and AlphaAdd. They give exactly the bytes of the portable loop.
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

// Whether all four texels of a quad have alpha 0 (the filter skips the pixel).
inline bool allTransparent(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return ((a | b | c | d) >> 24) == 0u;
}

// Whether the mode has a vector filtered loop.
constexpr bool hasFastFiltered(BlitMode mode)
{
    return mode == BlitMode::AlphaBlend || mode == BlitMode::AlphaBlendFaded || mode == BlitMode::AlphaAdd;
}

// spanFiltered of one of those modes at the given level (Sse2 or Avx2, capped at
// what the processor has). False when it drew nothing and the portable loop
// must: no vector level on this processor, or a side beyond 2^20 pixels.
template <BlitMode M>
bool filteredFast(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg, SimdLevel level);

} // namespace dxdriver
