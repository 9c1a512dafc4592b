// The loader of "gamelevel" elements: "baseclass" (every field of the base;
// a missing one is reported and the level goes on without it), every key
// with the current value as its default, "leveltime" (untimed unless
// written), the sound and name sets, then the level's children: building
// costs and meter zones of timed and untimed games, spawning and path-ID
// pools, cool-down rules, automatic spawners, cell and path-ID limiters, and
// boards of its own.
//
// A level's boards live in its private set ("__gamelevelprivate/" + name),
// chained to the set being loaded while the element is read. A derived level
// shares its base's set until its first "board": it then gets a set of its
// own that starts with the base set's boards, so its boards never replace
// its base's.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/GameLevelClass.h"

class GameLevelClassLoader : public DataClassLoader<GameLevelClassLoader, GameLevelClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;
    bool finishItem() override;

    bool onTimedRank(const engine::Params& attributes);
    bool onUntimedRank(const engine::Params& attributes);
    bool onTimedZone(const engine::Params& attributes);
    bool onUntimedZone(const engine::Params& attributes);
    bool onAutoSpawner(const engine::Params& attributes);
    bool onCellLimiter(const engine::Params& attributes);
    bool onCellCooldown(const engine::Params& attributes);
    bool onPathIdPool(const engine::Params& attributes);
    bool onPathIdLimiter(const engine::Params& attributes);
    bool onBoard(const engine::Params& attributes);
    bool onCellSpawningPool(const engine::Params& attributes);

private:
    void readBuildingCost(const engine::Params& attributes, bool untimed);
    void readMeterZone(const engine::Params& attributes, bool untimed);

    // The item's private set came from its base: the first board replaces it
    // with a set of the item's own.
    bool privateSetInherited = false;
};
