// The vector forms of the two most frequent direct loops: the unit-scale
// AlphaBlend (pixel pairs, four or eight pixels per step) and the Opaque block
// copy. They give exactly the bytes of the portable loops.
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

} // namespace dxdriver
