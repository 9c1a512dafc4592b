/*
 * Multiplies each tint pixel by the bubble pixel under it, weighted by the bubble's alpha, so the
 * tint keeps only where the bubble is opaque.
 */
#include "source/game/hud/PixelCombinerQuoteBubbleEffect.h"

engine::Color& PixelCombinerQuoteBubbleEffect::combine(engine::Color& out, const engine::Color& dest,
                                                       const engine::Color& source,
                                                       const engine::Vector2<int>& /*position*/)
{
    // dest is the tint's pixel, source the bubble's.
    out.r = dest.r * source.r * source.a;
    out.g = dest.g * source.g * source.a;
    out.b = dest.b * source.b * source.a;
    out.a = dest.a * source.a * source.a;
    return out;
}
