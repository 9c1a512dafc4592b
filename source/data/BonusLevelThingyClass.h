// One kind of thingy of a bonus level (a "thingydef" of a bonus level's
// sequence): its looks, effects and sound, how long it lives, how it turns,
// scales and flies, how it is clicked and what clicking it gives.
#pragma once

#include "engine/Object.h"
#include "engine/Rect.h"

#include <set>
#include <string>
#include <utility>

class BonusLevelThingyClass : public engine::Object {
public:
    using Range = std::pair<float, float>;

    ~BonusLevelThingyClass() override = default;

    std::string name;
    std::string img;
    std::string animation;
    std::set<std::string> underFx;
    std::set<std::string> overFx;
    std::string sound;
    float lifetime = 10.0f;
    Range rotSpeed{0.0f, 10.0f};
    std::string changeToOnClick;
    Range startOffsX{0.0f, 0.0f};
    Range startOffsY{0.0f, 0.0f};
    bool parabolic = false;
    Range flipVelocityMult{200.0f, 200.0f};
    Range scaleRange{1.0f, 1.0f};
    float clickRadius = 0.0f;
    // Radians.
    float rotDegrees = 0.0f;
    float scale = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float tooltipDelay = 0.75f;
    std::string tooltip;
    bool nasty = false;
    bool makeStarInstantly = false;
    engine::Rect<int> clickBounds;
    bool incItemCount = true;
    std::string scoreEvents;
};
