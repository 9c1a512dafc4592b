/*
 * Loads a stream definition's numbered images and derives the size of a stream's particle pool
 * from its rates.
 */
#include "resources/ParticleStreamDef.h"

#include "engine/Engine.h"
#include "engine/StringUtil.h"

#include <cmath>

bool ParticleStreamDef::loadImages()
{
    images.clear();
    engine::Engine* engine = engine::getEngine();
    // Without a "resource" there is nothing to look for.
    if (!engine || path.empty())
        return false;
    // Numbers run from 0 upward with no gaps: if images 0 and 2 exist but 1 does not, only image 0
    // is loaded. A .png wins over a .jpg of the same number.
    for (int n = 0;; ++n) {
        std::string name = formatString("%s%d%s", path.c_str(), n, ".png");
        if (!engine->resourceExists(name)) {
            name = formatString("%s%d%s", path.c_str(), n, ".jpg");
            if (!engine->resourceExists(name))
                break;
        }
        engine::Surface* surface = engine->getSurface(name);
        if (!surface)
            break;
        if (hasAbsPivot)
            surface->setPivot(absPivot.x, absPivot.y);
        else
            surface->setPivotAnchor(pivot);
        surface->setAlphaMode(alphaType, 0);
        images.emplace_back(surface);
    }
    return !images.empty();
}

int64_t ParticleStreamDef::getWantedPoolSize() const
{
    // autoStop 0.5 gives a span of 0.5, while autoStop 3 or -1 gives 1.5.
    const float span = autoStop > 0.0f && autoStop < 1.5f ? autoStop : 1.5f;
    // A longest life of 2 s at 10 per second over a 1.5 s span gives trunc(30 + 1) = 31.
    const double wanted = std::trunc(static_cast<double>(lifeTime.max * emitRate * span) + 1.0);
    // The negated test sends NaN to 1 as well.
    if (!(wanted >= 1.0))
        return 1;
    // The value is capped at 1e15 before conversion, so it always fits int64_t.
    int64_t n = wanted > 1e15 ? static_cast<int64_t>(1e15) : static_cast<int64_t>(wanted);
    if (maxParticles > 0 && maxParticles < n)
        n = maxParticles;
    return n;
}

int32_t ParticleStreamDef::getPoolSize() const
{
    const int64_t n = getWantedPoolSize();
    return n > kMaxPoolSize ? kMaxPoolSize : static_cast<int32_t>(n);
}
