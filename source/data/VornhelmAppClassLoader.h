// The loader of the "appoptions" element: every attribute with its fixed
// default, the "difficultymode" children, and the store location checked: a
// vendor name or game key that could leave or split its store key stops the
// load, naming the item.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmAppClass.h"

class VornhelmAppClassLoader : public DataClassLoader<VornhelmAppClassLoader, VornhelmAppClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();
    void startItem(const engine::Params& attributes) override;
    bool parseDifficultyMode(const engine::Params& attributes);
};
