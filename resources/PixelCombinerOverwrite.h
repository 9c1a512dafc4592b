// The composite pixel rule "overwrite": the layer pixel replaces the result pixel.
// Alpha is treated like the colour channels.
#pragma once

#include "resources/SurfaceCombiner.h"

class PixelCombinerOverwrite : public SurfaceCombiner::IPixelCombiner {
public:
    engine::Color& combine(engine::Color& out, const engine::Color& /*d*/, const engine::Color& s,
                           const engine::Vector2<int>&) override
    {
        // Computed before storing, so out may be one of the inputs.
        const engine::Color c(s.r, s.g,
                              s.b, s.a);
        out = c;
        return out;
    }
};
