// The data class of a chapter's building (the "buildingscript" element): its
// layout, timings, tiers with their phases and ranks, the pieces of the
// whole building and of each time percentage, and its bonus tiers.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/VornhelmBuildingComponentDesc.h"
#include "source/data/VornhelmBuildingTierClass.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class VornhelmBuildingClass : public engine::Object, public IBaseDataClass {
public:
    using Components = VornhelmBuildingTierClass::Components;

    ~VornhelmBuildingClass() override = default;

    // A new building of this class (count 0), given the persisted key, or null.
    AbstractClassInstance* createInstance(void* argument) override;

    std::string layout;
    float preRankDelay = 1.0f;
    float postRankDelay = 1.0f;
    float rankTime = 3.0f;
    float hurryMult = 1000000.0f;
    // The sum of each tier's highest world points.
    int totalWorldPoints = 0;
    int maxBonusStatues = 2;
    std::string darkenRect;
    std::string finalBuildAttachName = "__default";
    std::set<std::string> bonusTiers;
    std::set<std::string> buildingCompleteSounds;
    std::map<std::string, RefPtr<VornhelmBuildingTierClass>> tiers;
    // Component names not visible when the building starts.
    std::set<std::string> hiddenAtStart;
    Components components;
    // Percentage -> its pieces.
    std::map<float, Components> timeTiers;
};
