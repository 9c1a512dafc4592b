// The composite pixel rule "multiply": the channels are multiplied.
// Alpha is treated like the colour channels.
#pragma once

#include "resources/SurfaceCombiner.h"

class PixelCombinerMultiply : public SurfaceCombiner::IPixelCombiner {
public:
    engine::Color& combine(engine::Color& out, const engine::Color& d, const engine::Color& s,
                           const engine::Vector2<int>&) override
    {
        // Computed before storing, so out may be one of the inputs.
        const engine::Color c(d.r * s.r, d.g * s.g,
                              d.b * s.b, d.a * s.a);
        out = c;
        return out;
    }
};
