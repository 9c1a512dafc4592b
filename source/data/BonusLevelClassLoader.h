// The loader of "bonuslevel" elements: "baseclass" (every field of the base;
// a missing one is reported and the level goes on without it), then every
// key with the current value as its default, the two sound sets gaining the
// written names. The element takes no children.
#pragma once

#include "source/data/BonusLevelClass.h"
#include "source/data/DataClassLoader.h"

class BonusLevelClassLoader : public DataClassLoader<BonusLevelClassLoader, BonusLevelClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override;
};
