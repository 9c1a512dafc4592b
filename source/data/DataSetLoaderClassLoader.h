// The loader of "datasetloader" elements: "name", "baseclass" (the files and
// the report flag of another list come first) and "reportunusedonshutdown",
// then one "load" element per file.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/DataSetLoaderClass.h"

class DataSetLoaderClassLoader : public DataClassLoader<DataSetLoaderClassLoader, DataSetLoaderClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;
    // A "load" element: appends its file, dropped without a "file".
    bool onLoad(const engine::Params& attributes);
};
