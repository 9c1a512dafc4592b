// A dataset loader the test drives by hand: done, paused, a job's name and
// flags, progress and an error text are plain fields; it counts the calls
// the loading state makes and hands out the dataset it was given.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/ILoadingThread.h"
#include "source/data/IVornhelmDataSet.h"

#include <string>

namespace apptest {

class FakeLoadingThread : public engine::Object, public ILoadingThread {
public:
    bool shouldUpdate() override { return mayUpdate; }
    void start(int priority) override
    {
        ++starts;
        startPriority = priority;
    }
    void resume() override
    {
        ++resumes;
        paused = false;
    }
    bool isDone() override { return done; }
    bool isPaused() override { return paused; }
    float progress() override { return progressValue; }
    std::string errorText() override { return error; }
    std::string jobName() override { return job; }
    IVornhelmDataSet* takeDataSet() override { return dataSet.get(); }
    void cancel() override {}
    void waitUntilDone() override { ++waits; }

    bool mayUpdate = true;
    bool done = false;
    bool paused = false;
    float progressValue = 0.0f;
    std::string error;
    std::string job;
    RefPtr<IVornhelmDataSet> dataSet;
    int starts = 0;
    int startPriority = -1;
    int resumes = 0;
    int waits = 0;
};

} // namespace apptest
