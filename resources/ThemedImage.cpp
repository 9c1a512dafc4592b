#include "resources/ThemedImage.h"

#include "engine/FatalError.h"
#include "resources/Theme.h"
#include "source/game/IVornhelmApp.h"

ThemedImage::ThemedImage(const std::string& name, Pivot pivot)
{
    engine::Surface* surface = nullptr;
    if (!name.empty()) {
        IVornhelmApp* app = getVornhelmApp();
        Theme* theme = app ? app->getTheme() : nullptr;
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
