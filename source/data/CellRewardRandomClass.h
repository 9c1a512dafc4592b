// A weighted random choice among reward names (the "cellrewardrandom"
// element). A plain item: the reward runtime picks a name and resolves it.
#pragma once

#include "engine/Object.h"
#include "resources/WeightedList.h"
#include "source/data/IBaseDataItem.h"

#include <string>

class CellRewardRandomClass : public engine::Object, public IBaseDataItem {
public:
    ~CellRewardRandomClass() override = default;

    WeightedList<std::string> rewards;
};
