// The engine's thread object over POSIX threads: start runs the target on a
// new detached thread that holds a reference to this object until the run has
// finished. There is no stop; owners wait for the run with wait, and the
// engine waits for every started thread (waitForAll) before it goes away.
#pragma once

#include "engine/Thread.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sys/types.h>

namespace dxdriver {

class ThreadImpl : public engine::Thread {
public:
    // Thread priorities in the values the engine's callers use.
    static constexpr int kPriorityIdle = -15;
    static constexpr int kPriorityLowest = -2;
    static constexpr int kPriorityBelowNormal = -1;
    static constexpr int kPriorityNormal = 0;
    static constexpr int kPriorityAboveNormal = 1;
    static constexpr int kPriorityHighest = 2;
    static constexpr int kPriorityTimeCritical = 15;

    explicit ThreadImpl(engine::Runnable* target);
    ~ThreadImpl() override;

    // False when already started or when no thread could be made.
    bool start() override;
    // Sets the scheduling priority (the nice value that stands for it) of the
    // running thread. False before the start, after the run, for a value not
    // listed above, or when the system refuses (raising the priority needs a
    // privilege most users lack).
    bool setPriority(int priority) override;
    // The body: the target's run (0 without a target); the result is kept.
    int32_t run() override;

    bool isStarted() const;
    bool isFinished() const;
    // The result of the target's run once finished.
    int32_t getResult() const;
    // Waits until the run has finished; false when the time ran out first.
    bool wait(std::chrono::milliseconds timeout);

    // Threads started by any ThreadImpl whose body has not yet ended
    // (including the release of its own reference).
    static int runningCount();
    // Waits until runningCount() is 0; false when the time ran out first.
    static bool waitForAll(std::chrono::milliseconds timeout);

    // The nice value that stands for a priority; false for an unknown value.
    static bool niceValue(int priority, int& nice);

    // Tests only: called inside start once the new thread runs, before start
    // is done with the object (null: nothing). A test holds start there until
    // the worker has ended, to see that start still holds the object.
    static void setInsideStartHook(void (*hook)());

private:
    static void* entry(void* self);

    mutable std::mutex lock_;
    std::condition_variable stateChanged_;
    bool started_ = false;
    bool finished_ = false;
    pid_t tid_ = 0; // the kernel's id of the running thread, 0 until known
    int32_t result_ = 0;
};

} // namespace dxdriver
