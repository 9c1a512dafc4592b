// The loader of "gamestring" elements: "name" and "text". A game string
// without "text" reads "!!ERR:" and its key's prefix and name, so a missing
// text shows up on screen with the name to look for.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/GameStringClass.h"

class GameStringClassLoader : public DataClassLoader<GameStringClassLoader, GameStringClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override;
};
