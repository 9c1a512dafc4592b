// The composite pixel rule "blend": the layer is laid over the result by its
// alpha. Theme surfaces hold colour premultiplied by alpha, so the layer's
// colour already carries its alpha: out = s + (1 - s.a) * d on every channel,
// alpha included. Over an opaque result this is (1 - s.a) * d + s.a * s in
// straight colour, and an opaque result stays opaque.
#pragma once

#include "resources/SurfaceCombiner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

class PixelCombinerBlend : public SurfaceCombiner::IPixelCombiner {
public:
    engine::Color& combine(engine::Color& out, const engine::Color& d, const engine::Color& s,
                           const engine::Vector2<int>&) override
    {
        const float keep = 1.0f - s.a;
        // Computed before storing, so out may be one of the inputs.
        const engine::Color c(over(s.r, keep, d.r), over(s.g, keep, d.g), over(s.b, keep, d.b),
                              over(s.a, keep, d.a));
        out = c;
        return out;
    }

private:
    // Rounded to the nearest byte value, so that the truncating conversion
    // back to bytes cannot turn an opaque 255 into 254. A layer whose colour
    // exceeds its alpha (not premultiplied) saturates.
    static float over(float source, float keep, float dest)
    {
        const float value = std::clamp(source + keep * dest, 0.0f, 1.0f);
        return SurfaceCombiner::byteToChannel(static_cast<uint8_t>(std::lround(value * 255.0f)));
    }
};
