// The data class of the in-level HUD (the "hudclass" element): its layout
// file, the coin scale and timer classes it makes, how fast the shown score
// counts up, and the splats and events of continues, the jackpot and the
// score multiplier with the layout items they concern.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

#include <string>

class VornhelmHUDClass : public engine::Object, public IBaseDataClass {
public:
    ~VornhelmHUDClass() override = default;

    // A new HUD of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    std::string layoutFile;
    float pointCountSpeed = 100.0f;
    std::string coinScaleClass = "std";
    std::string gameTimerClass = "std";
    std::string continueSplat;
    std::string jackpotSplat;
    std::string scoreMultScoreEventAttach;
    std::string scoreMultScoreboardGrillAttach;
    std::string scoreMultCrownAttach;
    std::string scoreEventsOnScoreMult;
    std::string scoreEventsOnScoreNormal;
    std::string scoreEventsOnScoreMultReenable;
    std::string scoreEventsOnScoreNormalUnenable;
};
