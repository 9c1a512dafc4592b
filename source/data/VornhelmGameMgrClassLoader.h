// The loader of the "gameoptions" element. A game-options item may start as
// a copy of another ("baseclass"), coins included; its own attributes then
// apply: the chapter, bonus-level and debug-cell lists replace the inherited
// ones when written, splat files add to the inherited ones, and a written,
// non-empty "continuesat" replaces the thresholds. A "randomcoins" child
// starts the coin list afresh.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmGameMgrClass.h"

class VornhelmGameMgrClassLoader : public DataClassLoader<VornhelmGameMgrClassLoader, VornhelmGameMgrClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();
    void startItem(const engine::Params& attributes) override;
    bool parseRandomCoins(const engine::Params& attributes);
    bool parseRandomCoin(const engine::Params& attributes);
};
