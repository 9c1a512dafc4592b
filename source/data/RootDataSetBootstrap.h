// The root set "__root": read from "config/datasets.xml" on a loader thread
// while the calling thread waits, before the process's dataset stack exists.
// It holds the dataset lists ("datasetloader" items) that name every other
// dataset. getDataSetStack runs this on its first call.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetLoaderClass.h"

class RootDataSetBootstrap {
public:
    static constexpr const char* kRootSetName = "__root";
    static constexpr const char* kRootFile = "config/datasets.xml";

    // Loads the root set; a load error is fatal with the loader's text. A
    // missing file gives an empty set. The list made in code is handed back
    // for the stack to keep.
    static RefPtr<DataSet> load(RefPtr<DataSetLoaderClass>& list);
};
