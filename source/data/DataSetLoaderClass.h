// A dataset list (the "datasetloader" element): the files of one dataset in
// load order, the dataset's name, and whether the loaded set lists its unused
// entries when it goes. Its instance is the DataSetLoader that reads the files
// on a worker thread.
#pragma once

#include "engine/Object.h"
#include "source/data/DataSetFileEntry.h"
#include "source/data/IBaseDataClass.h"

#include <string>
#include <vector>

class DataSetLoaderClass : public engine::Object, public IBaseDataClass {
public:
    DataSetLoaderClass() = default;
    ~DataSetLoaderClass() override = default;

    // A new DataSetLoader of this list (not started; count 0).
    AbstractClassInstance* createInstance(void* argument) override;

    std::vector<DataSetFileEntry> files;
    std::string name;
    bool reportUnusedOnShutdown = false;
};
