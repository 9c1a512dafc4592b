// The loader of the "gamestats" element: only its name as attribute, then
// one "stat" child per statistic.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/GameStatsClass.h"

class GameStatsClassLoader : public DataClassLoader<GameStatsClassLoader, GameStatsClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers()
    {
        DataClassLoader::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "stat", &GameStatsClassLoader::parseStat);
    }

    bool parseStat(const engine::Params& attributes)
    {
        typedItem->parseStat(attributes);
        return true;
    }
};
