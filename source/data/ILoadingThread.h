// How the owner of a background dataset load drives and polls it from the
// main thread: start it, resume it when it pauses before a "wait" job, show
// its job name and progress, report its error, cancel it, and take the
// loaded set once it is done.
#pragma once

#include "engine/Interface.h"

#include <string>

class IVornhelmDataSet;

class ILoadingThread : public virtual engine::Interface {
public:
    // False while the current job asks the owner not to update and more
    // jobs wait behind it.
    virtual bool shouldUpdate() = 0;
    // Priority 0 above normal, 1 normal, 2 below normal. Only the first call
    // starts the load; later calls do nothing.
    virtual void start(int priority) = 0;
    // Ends a pause before a "wait" job; nothing otherwise.
    virtual void resume() = 0;
    // The worker has ended without an error (all jobs run, or cancelled).
    virtual bool isDone() = 0;
    virtual bool isPaused() = 0;
    // Finished jobs over all jobs, 0..1.
    virtual float progress() = 0;
    // Empty unless a job failed; then the whole text of the fatal report.
    virtual std::string errorText() = 0;
    virtual std::string jobName() = 0;
    // The loaded set once done (the loader keeps its own reference), else null.
    virtual IVornhelmDataSet* takeDataSet() = 0;
    // Lets the running job finish, ends a pause and starts no other job.
    virtual void cancel() = 0;
    // Cancels, then waits for the worker to end; an error is fatal.
    virtual void waitUntilDone() = 0;

protected:
    ~ILoadingThread() = default;
};
