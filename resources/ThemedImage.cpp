/*
 * Looks up a named image in the current theme through the effect host and shows that surface.
 */
#include "resources/ThemedImage.h"

#include "engine/FatalError.h"
#include "resources/IEffectHost.h"
#include "resources/Theme.h"

ThemedImage::ThemedImage(const std::string& name, Pivot pivot)
{
    engine::Surface* surface = nullptr;
    if (!name.empty()) {
        IEffectHost* host = getEffectHost();
        Theme* theme = host ? host->getTheme() : nullptr;
        if (!theme)
            engine::fatalError("NO THEME FOR THE THEMED IMAGE \"%s\"", name.c_str());
        surface = theme->getSurface(name, false);
    }
    if (!surface) {
        setMaskFlags(FLAG_VISIBLE);
        return;
    }
    if (pivot == Pivot::Centred)
        surface->setPivotAnchor(1);
    setSurface(surface);
}
