// The loader of "cellrewardrandom" elements: only "name", then one "reward"
// child per weighted reward name (names kept as written, nameless ones
// skipped, weights taken as they are).
#pragma once

#include "source/data/CellRewardRandomClass.h"
#include "source/data/DataClassLoader.h"

class CellRewardRandomClassLoader : public DataClassLoader<CellRewardRandomClassLoader, CellRewardRandomClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    bool onReward(const engine::Params& attributes);
};
