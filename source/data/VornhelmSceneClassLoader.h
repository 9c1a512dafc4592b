// The loader of the "scene" element: the layer order and the two defaults
// from its attributes, then its "region" and "layer" children. Layer and
// region names are kept as written.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmSceneClass.h"

class VornhelmSceneClassLoader : public DataClassLoader<VornhelmSceneClassLoader, VornhelmSceneClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();
    void startItem(const engine::Params& attributes) override;
    bool parseSceneRegion(const engine::Params& attributes);
    bool parseSceneLayer(const engine::Params& attributes);
};
