// What a cell of one energize colour does when it pops: the effects it plays,
// the reward and extra reward it gives, the class that replaces it, its own
// random items, and every attribute of its "energizeparms" element.
#pragma once

#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "resources/WeightedList.h"
#include "source/data/CellClassWeightedItem.h"

#include <set>
#include <string>

struct CellColourReward {
    std::set<std::string> explodeFx;
    std::string reward;
    std::string extraReward;
    std::string switchToOnPop;
    WeightedList<RefPtr<CellClassWeightedItem>> randomItems;
    engine::Params attributes;
};
