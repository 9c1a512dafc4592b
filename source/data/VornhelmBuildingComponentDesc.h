// One piece of a building: the layout component it shows, when it appears,
// fades in, is removed and fades out (each relative to the phase that plays
// it), the sounds, effects and tooltip that go with it, and how it behaves
// when the building is hurried or saved.
#pragma once

#include "engine/Object.h"
#include "engine/Vector2.h"
#include "source/data/RelativeValue.h"

#include <string>

class VornhelmBuildingComponentDesc : public engine::Object {
public:
    ~VornhelmBuildingComponentDesc() override = default;

    RelativeValue delayTime;
    RelativeValue fadeInTime;
    RelativeValue killTime;
    RelativeValue fadeOutTime;
    std::string componentName;
    std::string spawnSound;
    std::string timedSound;
    RelativeValue soundTime;
    std::string endSound;
    std::string spawnFx;
    std::string timedFx;
    RelativeValue fxTime;
    std::string endFx;
    bool composite = false;
    bool persist = false;
    bool dontShowIfHurried = false;
    bool dontShowIfWasInvisible = false;
    bool save = false;
    std::string tooltip;
    engine::Vector2<float> tooltipOffs{0.0f, 0.0f};
    RelativeValue tooltipTime;
    bool stopMusicOnShow = false;
    bool killDarkenLayerWhileOpaque = false;
    float saveAtAlpha = -5000.0f;
};
