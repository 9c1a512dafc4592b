/*
 * Loads one weighted list of reward names per "cellrewardrandom" element; each named "reward"
 * child adds one entry.
 */
#include "source/data/CellRewardRandomClassLoader.h"

void CellRewardRandomClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "reward", &CellRewardRandomClassLoader::onReward);
}

bool CellRewardRandomClassLoader::onReward(const engine::Params& attributes)
{
    // A missing weight counts as 1, and zero or negative weights are passed to the list unchanged.
    const float weight = attributes.getFloat("weight", 1.0f);
    const std::string name = attributes.getString("name", "");
    if (!name.empty())
        typedItem->rewards.add(name, weight);
    return true;
}
