// The vector forms of the most frequent direct loops: the unit-scale AlphaBlend
// (pixel pairs, four or eight pixels per step), the Opaque block copy and the
// AlphaAdd of particles. They give exactly the bytes of the portable loops.
#pragma once

#include "dxdriver/PixelArea.h"
#include "dxdriver/SimdLevel.h"

namespace dxdriver {

// spanDirectOpaque: one block copy of the whole area when both pitches equal the
// width copied and nothing is mirrored, else one per row (pixel by pixel when
// mirrored horizontally).
void opaqueCopy(const PixelArea& dst, const PixelArea& src, int mirror);

// spanDirectAlphaBlend at the given level (Sse2 or Avx2; Portable falls back to
// the scalar pair loop).
void alphaBlendDirect(const PixelArea& dst, const PixelArea& src, int mirror, SimdLevel level);

// spanDirectAlphaAdd at the given level with the opacity factor k (0..257).
void alphaAddDirect(const PixelArea& dst, const PixelArea& src, int mirror, uint32_t k, SimdLevel level);

} // namespace dxdriver
