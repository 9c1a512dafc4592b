// The pixel rule that tints the commenting character's quote bubble: a pixel
// of the tint image, scaled to the bubble, is multiplied by the bubble's
// pixel at the same place, so that the tint vanishes where the bubble is
// transparent.
#pragma once

#include "resources/SurfaceCombiner.h"

class PixelCombinerQuoteBubbleEffect : public SurfaceCombiner::IPixelCombiner {
public:
    ~PixelCombinerQuoteBubbleEffect() override = default;

    // out colour = tint colour x bubble colour x bubble alpha, per channel;
    // out alpha = tint alpha x bubble alpha x bubble alpha.
    engine::Color& combine(engine::Color& out, const engine::Color& dest, const engine::Color& source,
                           const engine::Vector2<int>& position) override;
};
