// The job queue of one dataset load and the worker thread that runs it: jobs
// (a file and the object that reads it) are queued before the start, then the
// worker runs them in order while the owner's thread polls the counters, the
// current job's name and the error text. A "wait" job pauses the worker until
// the owner resumes it; a cancel lets the running job finish, ends a pause,
// and stops the queue. The first error ends the queue and leaves its text.
//
// States: filling (jobs may be queued) -> running (the worker owns the queue;
// paused while a "wait" job is due) -> ended. Only the first startThread
// starts a worker; later calls only end a pause. The destructor cancels and
// joins the worker, so a loader may go at any time. The worker's random
// generator is seeded from the program's start seed as it is started
// (engine::nextThreadSeed), so a start seed gives the same loads every run.
#pragma once

#include "engine/CriticalSection.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/IVornhelmXMLResource.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class VornhelmLoader : public engine::Object {
public:
    static constexpr uint32_t kNoUpdate = 1;
    static constexpr uint32_t kWait = 2;

    // Thread priorities a start may ask for.
    static constexpr int kPriorityAboveNormal = 0;
    static constexpr int kPriorityNormal = 1;
    static constexpr int kPriorityBelowNormal = 2;

    // The points between the loader's steps at which a test may hold it.
    enum class Step {
        RESUME_MIDWAY,  // in resume, between counting the worker busy and ending its pause
        WORKER_ENDED,   // on the worker, its last act: it has ended and counts idle
    };

    struct Job {
        std::string name;
        uint32_t flags = 0;
        std::string path;
        RefPtr<IVornhelmXMLResource> handler;
    };

    VornhelmLoader() = default;
    ~VornhelmLoader() override;
    VornhelmLoader(const VornhelmLoader&) = delete;
    VornhelmLoader& operator=(const VornhelmLoader&) = delete;

    // Queues a job; false (nothing queued) once the worker has been started.
    bool addJob(const std::string& name, const std::string& path, IVornhelmXMLResource* handler, uint32_t flags);
    // Starts the worker on the first call; later calls end a pause (resume)
    // and do nothing else.
    void startThread();
    // Ends a pause; nothing when the worker is not paused.
    void resume();
    // Lets the running job finish and starts no other; ends a pause.
    void cancel();
    // Applied by the worker when it starts: kPriorityBelowNormal raises its
    // nice value; the others run at normal (raising it needs a privilege).
    void setPriority(int priority) { priority_.store(priority); }

    void setCurrentJobName(const std::string& name);
    std::string getCurrentJobName();
    std::string getErrorText();
    // False with no job queued; otherwise whether the current job is "noupdate".
    bool isNoUpdateJobRunning();
    // The engine's high-resolution clock in seconds (0 without an engine).
    static double nowSeconds();

    bool isStarted() const { return state_.load() != State::FILLING; }
    // The worker has run out of jobs or was cancelled, and has ended.
    bool hasEnded() const { return state_.load() == State::ENDED; }
    bool isPaused() const { return startedCount.load() > 0 && pauseCount.load() > 0; }
    // Workers of all loaders that are started and neither paused nor ended:
    // while none is, nothing of any load changes without the main thread.
    static int busyWorkerCount();
    // What each of those workers works on: its loader's name and the job
    // (`"main": job "Game data"`).
    static std::vector<std::string> describeBusyWorkers();
    // The name the descriptions give the loader (its dataset's).
    void setName(const std::string& name) { name_ = name; }

    // A test's hook, called at each step on the thread that takes it. Set
    // before the start; nothing by default.
    void setStepHook(std::function<void(Step)> hook) { stepHook_ = std::move(hook); }

    std::atomic<int32_t> cancelCount{0};
    std::atomic<int32_t> startedCount{0};
    std::atomic<int32_t> pauseCount{0};
    std::atomic<int32_t> runningCount{0};
    std::atomic<int32_t> totalJobs{0};
    std::atomic<int32_t> remainingJobs{0};

private:
    enum class State { FILLING, RUNNING, ENDED };

    // The worker: seeds its generator with the seed, then runs the jobs.
    static int32_t threadMain(VornhelmLoader* loader, uint32_t seed);
    void runJobs();
    void setErrorText(const std::string& text);
    void applyPriority();
    // Counts the worker in or out of busyWorkerCount (once each way).
    void setBusy(bool busy);
    void reachStep(Step step);

    std::atomic<State> state_{State::FILLING};
    std::atomic<int> priority_{kPriorityNormal};
    bool busy_ = false;  // guarded by the lock of the busy workers
    std::string name_;
    std::function<void(Step)> stepHook_;
    std::thread thread_;
    CriticalSection lock_;  // currentJobName_, currentJobFlags_, errorText_
    std::string currentJobName_;
    uint32_t currentJobFlags_ = 0;
    std::string errorText_;
    std::deque<Job> jobs_;  // filled before the start, then the worker's alone
    std::atomic<int32_t> queued_{0};  // jobs_.size(), readable on any thread
};
