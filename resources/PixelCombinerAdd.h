// The composite pixel rule "add": the channels are added, at most 1.
// Alpha is treated like the colour channels.
#pragma once

#include "resources/SurfaceCombiner.h"

#include <algorithm>

class PixelCombinerAdd : public SurfaceCombiner::IPixelCombiner {
public:
    engine::Color& combine(engine::Color& out, const engine::Color& d, const engine::Color& s,
                           const engine::Vector2<int>&) override
    {
        // Computed before storing, so out may be one of the inputs.
        const engine::Color c(std::min(1.0f, d.r + s.r), std::min(1.0f, d.g + s.g),
                              std::min(1.0f, d.b + s.b), std::min(1.0f, d.a + s.a));
        out = c;
        return out;
    }
};
