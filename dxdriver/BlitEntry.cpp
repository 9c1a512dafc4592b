/*
 * Sends one clip rectangle's blit to the scaled path when the angle is near zero, otherwise to the
 * transformed path.
 */
#include "dxdriver/BlitEntry.h"

#include "dxdriver/ScaledBlit.h"
#include "dxdriver/TransformedBlit.h"

#include <cmath>

namespace dxdriver {

void blitEntry(BlitMode mode, const PixelArea& target, const PixelImage& image, const BlitParams& params)
{
    // fabs sends tiny negative angles to the scaled path too.
    if (std::fabs(params.angle) < 1.0f / 4194304.0f)
        scaledBlit(mode, target, image, params);
    else
        transformedBlit(mode, target, image, params);
}

} // namespace dxdriver
