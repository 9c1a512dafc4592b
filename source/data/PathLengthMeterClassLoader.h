// The loader of "pathlengthmeterclass": the meter's attributes, its "tier"
// elements in order and the "level" ranks inside each tier. No "baseclass".
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/PathLengthMeterClass.h"

class PathLengthMeterClassLoader : public DataClassLoader<PathLengthMeterClassLoader, PathLengthMeterClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;
    bool onTier(const engine::Params& attributes);
    // A rank of the tier appended last.
    bool onLevel(const engine::Params& attributes);
};
