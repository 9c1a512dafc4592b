// The loader of "coinscale" elements: "baseclass" (every field and stack of
// the base), the tuning and names with the current values as defaults,
// "clearstacks", then one "stack" child per coin stack. A stack's unwritten
// keys come from the stack before it (the fixed defaults for the first);
// every stack after the first needs its own "layoutattach", and every stack
// a positive "compartmentsize".
#pragma once

#include "source/data/CoinScaleClass.h"
#include "source/data/DataClassLoader.h"

class CoinScaleClassLoader : public DataClassLoader<CoinScaleClassLoader, CoinScaleClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;

    bool onStack(const engine::Params& attributes);
};
