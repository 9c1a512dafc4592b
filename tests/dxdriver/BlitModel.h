// A slow model of the whole blit, written per destination pixel from the
// rules as stated: each destination pixel's sample is computed on its own
// (closed forms instead of the loops' accumulators and carry rows), then the
// mode's rule is applied channel by channel. The tests run it against the real
// span loops on the same inputs.
#pragma once

#include "PixelTestUtil.h"

#include "dxdriver/BlitMode.h"
#include "dxdriver/BlitParams.h"

namespace blitmodel {

// The combine rule of a mode on one pixel, channel by channel.
uint32_t combine(dxdriver::BlitMode mode, uint32_t d, uint32_t s, const dxdriver::ModeArg& arg, int64_t c,
                 int64_t r);

void scaledBlit(dxdriver::BlitMode mode, pixeltest::Buffer& target, const pixeltest::Buffer& image, float pivotX,
                float pivotY, const dxdriver::BlitParams& params);

void transformedBlit(dxdriver::BlitMode mode, pixeltest::Buffer& target, const pixeltest::Buffer& image,
                     float pivotX, float pivotY, const dxdriver::BlitParams& params);

} // namespace blitmodel
