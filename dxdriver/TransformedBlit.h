// The rotated (and scaled) blit of every mode: bounds the turned image with an
// axis-aligned box, clips it, and for each destination row steps 16.16 source
// coordinates over the part of the row that maps inside the source, always
// sampling bilinearly.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/BlitParams.h"
#include "dxdriver/ModeArg.h"
#include "dxdriver/PixelArea.h"
#include "dxdriver/PixelImage.h"
#include "engine/Rect.h"

namespace dxdriver {

// Uses of params: clip, source, x, y, scaleX, scaleY (negative mirrors on the
// screen, inside the bounding box), angle and arg; smoothing, wave and the debug
// switch play no part. Draws nothing for a zero or non-finite value, for a source
// less than 2 pixels wide or high, or for a box reaching beyond 2^23 pixels.
void transformedBlit(BlitMode mode, const PixelArea& target, const PixelImage& image, const BlitParams& params);

// What the span of one transformed blit receives.
struct TransformedSpan {
    engine::Rectf box;         // B: the unclipped bounding box (whole numbers)
    engine::Rectf clipped;     // B': the box within the clip rectangle (not empty)
    float pivotX = 0.0f;       // the pivot times |scale|
    float pivotY = 0.0f;
    float x = 0.0f;            // the anchor
    float y = 0.0f;
    int mirror = 0;
    float angle = 0.0f;        // the negated draw angle
    float scaleX = 1.0f;       // |scale|
    float scaleY = 1.0f;
};

// target: the whole target; source: the image over the source rectangle (at
// least 2 x 2 pixels); span.clipped lies inside the target.
void spanTransformed(BlitMode mode, const PixelArea& target, const PixelArea& source, const TransformedSpan& span,
                     const ModeArg& arg);

#define DXDRIVER_NAMED_TRANSFORMED(name)                                                            \
    inline void transformedBlit##name(const PixelArea& target, const PixelImage& image,              \
                                      const BlitParams& params)                                      \
    {                                                                                                \
        transformedBlit(BlitMode::name, target, image, params);                                      \
    }                                                                                                \
    inline void spanTransformed##name(const PixelArea& target, const PixelArea& source,              \
                                      const TransformedSpan& span, const ModeArg& arg)               \
    {                                                                                                \
        spanTransformed(BlitMode::name, target, source, span, arg);                                  \
    }
DXDRIVER_BLIT_MODES(DXDRIVER_NAMED_TRANSFORMED)
#undef DXDRIVER_NAMED_TRANSFORMED

} // namespace dxdriver
