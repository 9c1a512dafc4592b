// The loader of "hudclass" elements: every key with a fixed default; a HUD
// needs its "layoutfile". No children.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmHUDClass.h"

class VornhelmHUDClassLoader : public DataClassLoader<VornhelmHUDClassLoader, VornhelmHUDClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override;
};
