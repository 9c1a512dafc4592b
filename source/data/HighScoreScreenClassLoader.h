// The loader of the "highscorescreen" element: the item keeps its own name,
// its layout and row count, then "entry" (default rows) and "hidecomponent"
// children.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/HighScoreScreenClass.h"

class HighScoreScreenClassLoader : public DataClassLoader<HighScoreScreenClassLoader, HighScoreScreenClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers()
    {
        DataClassLoader::registerTagHandlers();
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "entry", &HighScoreScreenClassLoader::parseHighScoreEntry);
        Dispatcher::addOpenTagHandler(kDispatcherRoot, "hidecomponent",
                                      &HighScoreScreenClassLoader::parseHideComponent);
    }

    void startItem(const engine::Params& attributes) override
    {
        DataClassLoader::startItem(attributes);
        typedItem->name = itemName;
        typedItem->readAttributes(attributes);
    }

    bool parseHighScoreEntry(const engine::Params& attributes)
    {
        typedItem->parseHighScoreEntry(attributes);
        return true;
    }

    bool parseHideComponent(const engine::Params& attributes)
    {
        typedItem->parseHideComponent(attributes);
        return true;
    }
};
