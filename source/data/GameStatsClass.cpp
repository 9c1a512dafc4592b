/*
 * Fills the statistics data class from "stat" children and passes createInstance's argument to the
 * factory slot.
 */
#include "source/data/GameStatsClass.h"

#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "source/data/FactorySlot.h"

AbstractClassInstance* GameStatsClass::createInstance(void* argument)
{
    return FactorySlot<GameStatsClass>::create(this, argument);
}

void GameStatsClass::parseStat(const engine::Params& attributes)
{
    const std::string name = attributes.getString("name", "");
    // The empty check is on the untrimmed name, so a name of only spaces passes it.
    if (name.empty())
        return;
    const StatType type = parseStatType(attributes.getString("type", ""));
    std::string key;
    trimCopy(name, key);
    statTypes[key] = type;
}
