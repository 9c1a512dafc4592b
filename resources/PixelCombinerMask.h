// The composite pixel rule "mask": the result is scaled by the layer's alpha.
// Alpha is treated like the colour channels.
#pragma once

#include "resources/SurfaceCombiner.h"

class PixelCombinerMask : public SurfaceCombiner::IPixelCombiner {
public:
    engine::Color& combine(engine::Color& out, const engine::Color& d, const engine::Color& s,
                           const engine::Vector2<int>&) override
    {
        // Computed before storing, so out may be one of the inputs.
        const engine::Color c(d.r * s.a, d.g * s.a,
                              d.b * s.a, d.a * s.a);
        out = c;
        return out;
    }
};
