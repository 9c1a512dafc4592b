// The data class of a bonus level (the "bonuslevel" element): its screen
// layout, titles, the attach points of its messages and images, music and
// sounds, the thingy sequence that drives it, its timings and how many
// thingies must be caught.
#pragma once

#include "engine/Object.h"
#include "engine/Rect.h"
#include "source/data/IBaseDataClass.h"

#include <set>
#include <string>

class BonusLevelClass : public engine::Object, public IBaseDataClass {
public:
    ~BonusLevelClass() override = default;

    // A new bonus level of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // The item's name ("bonus1"), set by the loader.
    std::string levelName;
    std::string levelLayoutFile;
    std::string titleText1;
    std::string titleText2;
    std::string titleImage;
    std::string music;
    int thingiesNeeded = 30;
    std::string levelIntro;
    std::string buildingTierName;
    std::string bonusLevelSequence;
    float readySetGoTime = 1.0f;
    std::string readyAttach;
    std::string setAttach;
    std::string goAttach;
    float statusTime = 1.0f;
    std::string perfectSound;
    std::string congratsAttach;
    std::string failSound;
    std::string failAttach;
    std::string failOutro;
    std::string succeedOutro;
    std::string titleImageAttach;
    std::string titleTextAttach1;
    std::string titleTextAttach2;
    std::string clickedTextAttach;
    std::string potAttach;
    float sequenceTimeMult = 1.0f;
    std::string potFx = "bonusFx";
    std::string nastyPotFx = "bonusFx";
    std::string thingyImg;
    std::string goldThingyImg;
    std::string thingiesLeftImageAttach;
    std::string thingiesLeftTextItem;
    std::string thingiesLeftGroup;
    float fadeTime = 1.0f;
    float musicDelay = 0.0f;
    std::string clickScoreEvent;
    std::string perfectSplat;
    std::string popFromPotScoreEvent;
    float flipOutPeriod = 0.1f;
    std::string popFromPotUnderFx;
    engine::Rect<int> clickBounds;
    std::set<std::string> levelCompleteSounds;
    std::set<std::string> levelPresentSounds;
};
