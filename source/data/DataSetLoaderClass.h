// A dataset list (the "datasetloader" element): the files of one dataset in
// load order, the dataset's name, and whether the loaded set lists its unused
// entries when it goes. The dataset loader that reads the files is made from
// it with the loader thread.
#pragma once

#include "engine/Object.h"
#include "source/data/DataSetFileEntry.h"
#include "source/data/IBaseDataItem.h"

#include <string>
#include <vector>

class DataSetLoaderClass : public engine::Object, public IBaseDataItem {
public:
    DataSetLoaderClass() = default;
    ~DataSetLoaderClass() override = default;

    std::vector<DataSetFileEntry> files;
    std::string name;
    bool reportUnusedOnShutdown = false;
};
