// The loader of the "gamemode" element: the default difficulty and the
// timed switch, then one "diffmode" child per difficulty.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/GameModeClass.h"

class GameModeClassLoader : public DataClassLoader<GameModeClassLoader, GameModeClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers()
    {
        DataClassLoader::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "diffmode", &GameModeClassLoader::parseDiffMode);
    }

    void startItem(const engine::Params& attributes) override
    {
        DataClassLoader::startItem(attributes);
        typedItem->readAttributes(attributes);
    }

    bool parseDiffMode(const engine::Params& attributes)
    {
        typedItem->parseDiffMode(attributes);
        return true;
    }
};
