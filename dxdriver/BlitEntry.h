// The entry of one blit mode for one clip rectangle: the axis-aligned blit when
// the angle is within 2^-22 of 0, the transformed blit otherwise.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/BlitParams.h"
#include "dxdriver/PixelArea.h"
#include "dxdriver/PixelImage.h"

namespace dxdriver {

void blitEntry(BlitMode mode, const PixelArea& target, const PixelImage& image, const BlitParams& params);

} // namespace dxdriver
