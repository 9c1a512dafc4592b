// The composite pixel rule "blend": the layer is laid over the result by its alpha.
// Alpha is treated like the colour channels.
#pragma once

#include "resources/SurfaceCombiner.h"

class PixelCombinerBlend : public SurfaceCombiner::IPixelCombiner {
public:
    engine::Color& combine(engine::Color& out, const engine::Color& d, const engine::Color& s,
                           const engine::Vector2<int>&) override
    {
        // Computed before storing, so out may be one of the inputs.
        const engine::Color c((1.0f - s.a) * d.r + s.a * s.r, (1.0f - s.a) * d.g + s.a * s.g,
                              (1.0f - s.a) * d.b + s.a * s.b, (1.0f - s.a) * d.a + s.a * s.a);
        out = c;
        return out;
    }
};
