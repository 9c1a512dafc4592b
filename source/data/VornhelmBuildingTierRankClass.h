// One rank of a building tier ("copper", "silver", "gold"...): how long it
// plays, what it fires and awards, and its pieces, the main ones among them
// and the ones it removes.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/VornhelmBuildingComponentDesc.h"

#include <set>
#include <string>
#include <vector>

class VornhelmBuildingTierRankClass : public engine::Object {
public:
    ~VornhelmBuildingTierRankClass() override = default;

    std::string startSound;
    std::string midasEvent;
    std::string textItem;
    float rankTime = 3.0f;
    std::string scoreEvent;
    std::string meterZone;
    int worldPoints = 0;
    // Each names one of the rank's own pieces.
    std::set<std::string> mainComponents;
    std::set<std::string> antiComponents;
    std::vector<RefPtr<VornhelmBuildingComponentDesc>> components;
};
