// A theme surface made from other theme surfaces: the first layer is copied,
// and every further layer is merged into the copy by its pixel rule
// (SurfaceCombiner). Combined once, on the first request; the result keeps
// the centre pivot, the composite's alpha mode, scale and trim.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <string>
#include <utility>
#include <vector>

class Theme;

class ThemeSurfaceComposite : public engine::Object {
public:
    struct Layer {
        std::string surfaceName; // looked up in the theme
        std::string action;      // pixel rule keyword; not read for the first layer
    };

    ~ThemeSurfaceComposite() override = default;

    // Combines on the first call, looking the layers up in the theme, and
    // returns the result (null when no layer gave a surface). Later calls
    // return the stored result. A lookup that fails is the theme's fatal
    // error; nothing is stored then, and the next call tries again.
    engine::Surface* getSurface(Theme* theme);

    void addLayer(const std::string& surfaceName, const std::string& action);
    const std::vector<Layer>& getLayers() const { return layers_; }
    bool isCombined() const { return combined_; }

    float scale = 1.0f;
    int alphaMode = engine::ALPHA_OPAQUE;
    int pivot = 1; // always the centre
    bool trim = false;

private:
    RefPtr<engine::Surface> surface_;
    bool combined_ = false;
    std::vector<Layer> layers_;
};
