// The loader of the "debugmanager" element: the scene layer of the debug
// display ("scenelayer", default empty), no children.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmDebugManagerClass.h"

class VornhelmDebugManagerClassLoader
    : public DataClassLoader<VornhelmDebugManagerClassLoader, VornhelmDebugManagerClass> {
public:
    using DataClassLoader::DataClassLoader;

    void startItem(const engine::Params& attributes) override
    {
        DataClassLoader::startItem(attributes);
        typedItem->sceneLayer = attributes.getString("scenelayer", "");
    }
};
