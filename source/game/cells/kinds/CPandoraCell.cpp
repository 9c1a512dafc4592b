/*
 * Runs the pandora box. Asking for its reward name gives a star during a click frenzy; otherwise
 * it opens the box, which draws the next spawn entry from a spawning pool and sets it as the
 * cell's switch target. The pool is looked for first in the reward colour's own parameters, then
 * in the class attributes, and is kept once found.
 */
#include "source/game/cells/kinds/CPandoraCell.h"

#include "engine/Params.h"
#include "source/data/CellClass.h"
#include "source/game/INormalGameLevel.h"

#include <vector>

CPandoraCell::CPandoraCell(CellClass* cellClass) : CNormalCell(cellClass)
{
    createDefaultPath(PathID());
}

std::string CPandoraCell::getRewardName()
{
    INormalGameLevel* level = getLevel();
    if (level && level->isClickFrenzy())
        return "star";
    // Outside a frenzy each call opens the box again, so each call draws one more entry.
    openBox();
    return "__noreward";
}

CellSpawningPool* CPandoraCell::findPool(const engine::Params& parameters, const std::string& suffix)
{
    INormalGameLevel* level = getLevel();
    if (!level)
        return nullptr;
    // An instance name wins over a pool class. The made pool's name keeps classes and colours
    // apart: class "box", pool class "gems" and colour "red" give "box_gems_red".
    const std::string instance = parameters.getString("usespawningpoolinstance", "");
    if (!instance.empty())
        return level->getSpawningPool(instance);
    const std::string poolClass = parameters.getString("usespawningpoolclass", "");
    if (!poolClass.empty())
        return level->getOrCreateSpawningPool(dataClass->name + "_" + poolClass + suffix, poolClass);
    return nullptr;
}

CellSpawningPool* CPandoraCell::getContentsPool()
{
    // A null result is stored as null, so with no pool found the lookup runs again on the next
    // call.
    if (contentsPool_)
        return contentsPool_.get();
    CellSpawningPool* pool = nullptr;
    const std::string& colour = getRewardColour();
    if (!colour.empty()) {
        const auto reward = dataClass->colourRewards.find(colour);
        if (reward != dataClass->colourRewards.end())
            pool = findPool(reward->second.attributes, colour);
    }
    // The class-wide pool is the fallback when the colour has no reward entry or its entry names
    // no pool.
    if (!pool)
        pool = findPool(dataClass->attributes, "");
    contentsPool_ = pool;
    return pool;
}

void CPandoraCell::openBox()
{
    CellSpawningPool* pool = getContentsPool();
    if (!pool)
        return;
    std::string cellClass, pathClass, pathID;
    std::vector<std::string> spawnTags;
    // The spawn tags are not used. Only a successful draw sets the switch target.
    if (pool->nextSpawnParams(cellClass, pathClass, pathID, spawnTags, false))
        setSwitchTarget(cellClass, pathClass, pathID);
}
