// The composite pixel rule "antimask": the result is scaled by the layer's transparency.
// Alpha is treated like the colour channels.
#pragma once

#include "resources/SurfaceCombiner.h"

class PixelCombinerAntiMask : public SurfaceCombiner::IPixelCombiner {
public:
    engine::Color& combine(engine::Color& out, const engine::Color& d, const engine::Color& s,
                           const engine::Vector2<int>&) override
    {
        // Computed before storing, so out may be one of the inputs.
        const engine::Color c(d.r * (1.0f - s.a), d.g * (1.0f - s.a),
                              d.b * (1.0f - s.a), d.a * (1.0f - s.a));
        out = c;
        return out;
    }
};
