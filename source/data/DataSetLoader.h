// The loader of one dataset on a worker thread: made from a dataset list
// (DataSetLoaderClass), it queues one job per listed file on its
// VornhelmLoader, starts the worker, and hands the owner the filled set once
// the worker is done. The owner polls it through ILoadingThread on the main
// thread; the class loaders and the set are the worker's until then.
#pragma once

#include "engine/Object.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/DataSetLoaderClass.h"
#include "source/data/ILoadingThread.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/data/VornhelmLoader.h"

#include <memory>

class DataSetLoader : public VornhelmClassInstance<DataSetLoaderClass>,
                      public ILoadingThread,
                      public engine::Object,
                      public DataSetLoaderBase {
public:
    explicit DataSetLoader(DataSetLoaderClass* dataClass);
    // Cancels and joins a worker still running, then releases the loaders
    // and the set.
    ~DataSetLoader() override;

    bool shouldUpdate() override;
    void start(int priority) override;
    void resume() override;
    bool isDone() override;
    bool isPaused() override;
    float progress() override;
    std::string errorText() override;
    std::string jobName() override;
    IVornhelmDataSet* takeDataSet() override;
    void cancel() override;
    void waitUntilDone() override;

    // Queues the job of one listed file on the job loader.
    void queueFileJob(const DataSetFileEntry& entry);
    // The job loader (null before the start).
    VornhelmLoader* getJobLoader() const { return jobLoader.get(); }

private:
    std::unique_ptr<VornhelmLoader> jobLoader;
};
