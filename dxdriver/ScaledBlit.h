// The axis-aligned blit of every mode: turns the float placement into one
// destination and one source rectangle within the clip rectangle, decides unit
// scale and whole-pixel placement, and runs one of the five span loops.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/BlitParams.h"
#include "dxdriver/PixelArea.h"
#include "dxdriver/PixelImage.h"

namespace dxdriver {

// target: the whole target surface. Draws nothing for a zero or non-finite
// scale or position.
void scaledBlit(BlitMode mode, const PixelArea& target, const PixelImage& image, const BlitParams& params);

#define DXDRIVER_NAMED_SCALED_BLIT(name)                                                           \
    inline void scaledBlit##name(const PixelArea& target, const PixelImage& image,                  \
                                 const BlitParams& params)                                          \
    {                                                                                               \
        scaledBlit(BlitMode::name, target, image, params);                                          \
    }
DXDRIVER_BLIT_MODES(DXDRIVER_NAMED_SCALED_BLIT)
#undef DXDRIVER_NAMED_SCALED_BLIT

} // namespace dxdriver
