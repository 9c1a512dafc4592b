// The loader of "pathimageclass": "baseclass", the look's keys read from the
// element's attributes merged over its base's, and its "endpoint" and
// "connection" images per side.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/PathImageClass.h"

class PathImageClassLoader : public DataClassLoader<PathImageClassLoader, PathImageClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;
    // "direction" (any side number, wrapped), "image" and "fx"; nothing
    // without an image.
    bool onEndpoint(const engine::Params& attributes);
    // "direction" and "image"; nothing without an image.
    bool onConnection(const engine::Params& attributes);
};
