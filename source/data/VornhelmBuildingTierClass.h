// One tier of a building: the pieces of each of its phases (the full tier,
// before the ranks, common to every rank, after the rank, the finish and
// after it), its ranks, its coins and the component that bounds it.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/VornhelmBuildingComponentDesc.h"
#include "source/data/VornhelmBuildingTierRankClass.h"

#include <map>
#include <string>
#include <vector>

class VornhelmBuildingTierClass : public engine::Object {
public:
    using Components = std::vector<RefPtr<VornhelmBuildingComponentDesc>>;

    ~VornhelmBuildingTierClass() override = default;

    Components fullTierComponents;
    Components preDelayComponents;
    Components rankCommonComponents;
    Components postDelayComponents;
    Components finishComponents;
    Components postFinishComponents;
    // The highest world points of its ranks.
    int maxWorldPoints = 0;
    int bonusCoins = 0;
    float coinsPerSecond = 0.0f;
    std::string boundsComponent;
    // Building name + ":" + tier name.
    std::string fullName;
    std::map<std::string, RefPtr<VornhelmBuildingTierRankClass>> ranks;
};
