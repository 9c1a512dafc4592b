/*
 * Stores a composite's layers in document order and builds its surface once, on demand, from the
 * theme's surfaces.
 */
#include "resources/ThemeSurfaceComposite.h"

#include "resources/SurfaceCombiner.h"
#include "resources/Theme.h"

void ThemeSurfaceComposite::addLayer(const std::string& surfaceName, const std::string& action)
{
    layers_.push_back(Layer{surfaceName, action});
}

engine::Surface* ThemeSurfaceComposite::getSurface(Theme* theme)
{
    // Before combining, a missing theme returns the still-empty result without marking the
    // composite combined.
    if (combined_ || !theme)
        return surface_.get();

    RefPtr<engine::Surface> result;
    for (const Layer& layer : layers_) {
        // Layers whose surface the theme does not return are skipped. The first surface found, not
        // necessarily the first layer, becomes the base.
        engine::Surface* source = theme->getSurface(layer.surfaceName, false);
        if (!source)
            continue;
        if (!result) {
            // The base is cloned, so merging never changes the theme's own surface.
            result = source->clone();
            continue;
        }
        RefPtr<SurfaceCombiner::IPixelCombiner> rule = SurfaceCombiner::createRule(layer.action);
        // A layer whose action names no known rule is skipped.
        if (!rule)
            continue;
        SurfaceCombiner combiner(source, rule.get());
        result->applyFx(&combiner);
    }
    if (result) {
        result->setPivotAnchor(pivot);
        result->setAlphaMode(alphaMode, 0);
        if (scale != 1.0f)
            result->resample(scale);
        if (trim)
            result->trim();
    }
    // The composite is marked combined even when no layer gave a surface, so later calls return
    // null without trying again.
    surface_ = result;
    combined_ = true;
    return surface_.get();
}
