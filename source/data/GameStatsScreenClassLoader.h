// The loader of the "gamestatsscreen" element: layout, score item and final
// event, then its "displaystat" rows with their "number", "score" and
// "display" formulas. A row whose formulas reach themselves through their
// names stops the load when the row closes, before anything evaluates it.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/GameStatsScreenClass.h"

class GameStatsScreenClassLoader : public DataClassLoader<GameStatsScreenClassLoader, GameStatsScreenClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();
    void startItem(const engine::Params& attributes) override;
    bool parseDisplayStat(const engine::Params& attributes);
    bool finishDisplayStat();
    bool parseNumber(const engine::Params& attributes);
    bool parseScore(const engine::Params& attributes);
    bool parseDisplay(const engine::Params& attributes);
};
