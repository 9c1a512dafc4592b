// The data class of the HUD's click-frenzy meter (the "clickfrenzymeter"
// element): its layout and star slots, how many stars make it ready, how long
// a frenzy lasts per star, and the images, sounds, effects, events and music
// of stars, acid and frenzies.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"

#include <set>
#include <string>

class ClickFrenzyMeterClass : public engine::Object, public IBaseDataClass {
public:
    ~ClickFrenzyMeterClass() override = default;

    // A new meter of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    std::string layout;
    int numStars = 10;
    int minStarsToActivate = 3;
    float frenzyTimePerStar = 1.0f;
    std::string frenzySittingStarImg;
    std::string frenzyStarSlotImg;
    std::string sittingStarImg;
    std::string throwStarImg;
    std::string throwStarSound;
    float throwStarNumBounces = 2.0f;  // the value written plus 1
    float throwStarBounceFalloff = 1.0f;
    float throwStarSpeedMult = 1.0f;
    std::string starSlotImg;
    std::string starFx;
    std::string starBounceSound;
    std::string starFillSound;
    std::string starFillFx;
    std::set<std::string> clickFrenzyStartSounds;
    std::set<std::string> clickFrenzyEndSounds;
    std::string starScoreEvent;
    std::string overflowStarScoreEvent;
    std::string onCellClickScoreEvent;
    std::string onCellClickScoreEventMeterFull;
    std::string startClickFrenzySplat;
    std::string tooltip;
    std::string eventOnActive;
    std::string eventOnReady;
    std::string countdownStarEvent;
    std::string acidFx;
    std::string acidFillSound;
    std::string acidFillFx;
    std::string throwAcidImg;
    std::string throwAcidSound;
    std::string music;
};
