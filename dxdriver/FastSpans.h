// The vector forms of the most frequent direct loops: the unit-scale AlphaBlend
// (pixel pairs, four or eight pixels per step), the Opaque block copy, the
// AlphaAdd of particles and the colour multiply of darkened backdrops. They
// give exactly the bytes of the portable loops.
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

// spanDirectColorMultiplyOpaque (opaque: every pixel is the source times the
// colour pixel) or spanDirectColorMultiply (the product blended in with the
// opacity factor k, 0..257) at the given level.
void colorMultiplyDirect(const PixelArea& dst, const PixelArea& src, int mirror, uint32_t color, bool opaque,
                         uint32_t k, SimdLevel level);

} // namespace dxdriver
