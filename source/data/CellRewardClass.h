// The data class of one cell reward (the "cellreward" element): its own image
// layers, two timelines of reward actions (preparing, then giving), the sounds
// of each phase, the scoring event fired when it gives, and the game
// statistics it counts. Delays start in ascending order, the actions of one
// delay in the order the data lists them.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/data/CellRewardActionClass.h"
#include "source/data/IBaseDataClass.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CellRewardClass : public engine::Object, public IBaseDataClass {
public:
    // delay (seconds) -> the actions that start then, in data order
    using Timeline = std::map<float, std::vector<RefPtr<CellRewardActionClass>>>;

    ~CellRewardClass() override = default;

    // A new reward of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    CellImageLayerOrder layerOrder;
    CellImageLayerMap layers;
    std::set<float> prepareTimes;
    Timeline prepareActions;
    std::set<float> giveTimes;
    Timeline giveActions;
    std::set<std::string> prepareSounds;
    std::set<std::string> giveSounds;
    std::set<std::string> gameStats;
    std::string scoreEvent;
};
