// The loader of "pathclass": "baseclass", then "type", "pathimageclass" and
// "constenergizerank" read from the element's attributes merged over its
// base's. No sub-elements.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/PathClass.h"

class PathClassLoader : public DataClassLoader<PathClassLoader, PathClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override;
};
