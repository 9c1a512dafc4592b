// A set of four tooltip background layouts (the "tooltipbackgroundset"
// element), one per corner from which a tooltip can hang off what it
// explains, each with the point of the layout that is put on that object.
// A plain item: tooltips find it by name; nothing is made from it.
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"
#include "source/data/IBaseDataItem.h"

#include <string>

namespace engine {
class Params;
}

class VornhelmTooltipBackgroundSetClass : public engine::Object, public IBaseDataItem {
public:
    VornhelmTooltipBackgroundSetClass() = default;
    ~VornhelmTooltipBackgroundSetClass() override = default;

    // The four layouts (default empty) and four target points (default 0, 0).
    void readAttributes(const engine::Params& attributes);

    std::string upperLeftLayout;
    std::string upperRightLayout;
    std::string lowerRightLayout;
    std::string lowerLeftLayout;
    engine::Vector2<float> upperLeftTargetPoint{0.0f, 0.0f};
    engine::Vector2<float> upperRightTargetPoint{0.0f, 0.0f};
    engine::Vector2<float> lowerRightTargetPoint{0.0f, 0.0f};
    engine::Vector2<float> lowerLeftTargetPoint{0.0f, 0.0f};
};
