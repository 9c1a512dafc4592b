// Threads made by the engine: start once, keep themselves alive while they
// run, store the result, priorities, and the wait for every started thread.
#include "EngineTestFixture.h"

#include "dxdriver/ThreadImpl.h"
#include "engine/Object.h"
#include "engine/Runnable.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <sys/resource.h>

namespace enginetest {
namespace {

using std::chrono::milliseconds;
using dxdriver::ThreadImpl;

// A one-shot gate the test opens for the target.
class Gate {
public:
    void open()
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [this] { return open_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
};

class Target : public engine::Object, public engine::Runnable {
public:
    explicit Target(std::atomic<bool>* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Target() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }
    int32_t run() override
    {
        if (gate)
            gate->pass();
        if (body)
            body();
        return ++runs + 40;
    }
    std::atomic<int> runs{0};
    Gate* gate = nullptr;
    std::function<void()> body;

private:
    std::atomic<bool>* destroyed_;
};

using EngineThreads = EngineFixture;

TEST_F(EngineThreads, StartingTwiceRunsTheTargetOnce)
{
    RefPtr<Target> target = new Target();
    RefPtr<engine::Thread> thread = engine_->createThread(target.get());
    ASSERT_TRUE(thread);
    auto* impl = static_cast<ThreadImpl*>(thread.get());
    EXPECT_TRUE(thread->start());
    EXPECT_FALSE(thread->start());
    ASSERT_TRUE(impl->wait(milliseconds(5000)));
    EXPECT_EQ(target->runs.load(), 1);
    EXPECT_EQ(impl->getResult(), 41);
    EXPECT_TRUE(ThreadImpl::waitForAll(milliseconds(5000)));
}

TEST_F(EngineThreads, AThreadReleasedRightAfterItsStartStillFinishesAndThenGoes)
{
    std::atomic<bool> targetGone{false};
    Gate gate;
    auto* target = new Target(&targetGone);
    target->gate = &gate;
    {
        RefPtr<engine::Thread> thread = engine_->createThread(target);
        ASSERT_TRUE(thread->start());
    }
    // Only the running thread holds it now.
    EXPECT_EQ(ThreadImpl::runningCount(), 1);
    EXPECT_FALSE(targetGone);
    gate.open();
    ASSERT_TRUE(ThreadImpl::waitForAll(milliseconds(5000)));
    EXPECT_TRUE(targetGone);
}

// What the start-after-release test shares with its signal handler.
namespace startrace {

std::atomic<bool> startReturned{false};
std::atomic<bool> handlerEntered{false};
std::atomic<bool> heldInsideStart{false};
std::atomic<bool> objectGone{false};

// Runs on the thread that called start: keeps it there (at most 50 ms)
// until the worker has released, and so possibly freed, the thread object.
void holdTheStarter(int)
{
    heldInsideStart = !startReturned;
    handlerEntered = true;
    for (int i = 0; i < 50 && !objectGone; ++i) {
        timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

} // namespace startrace

// A thread object whose body first interrupts the thread that started it,
// while that thread is still inside start waiting for the new thread's id.
class InterruptingThread : public ThreadImpl {
public:
    explicit InterruptingThread(pthread_t starter) : ThreadImpl(nullptr), starter_(starter) {}
    ~InterruptingThread() override { startrace::objectGone = true; }
    int32_t run() override
    {
        pthread_kill(starter_, SIGUSR1);
        for (int i = 0; i < 5000 && !startrace::handlerEntered; ++i)
            std::this_thread::sleep_for(milliseconds(1));
        return ThreadImpl::run();
    }

private:
    pthread_t starter_;
};

// A caller may start a thread object it keeps no reference to: the worker's
// release at the end of the body is then the last one. Start must be done
// with the object by then, even when the worker ends before start resumes
// (here the worker holds start in a signal handler until it has released the
// object; AddressSanitizer reports a start that reads it afterwards).
TEST_F(EngineThreads, ThreadStartReadsFreedMemory)
{
    // On one processor the starter, woken by the worker, mostly runs only
    // once the worker stops: the interrupt then finds it before it looked at
    // the object again. (New threads inherit this thread's processor.)
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int cpu = 0;
    while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &all))
        ++cpu;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);

    struct sigaction hold = {};
    struct sigaction previous = {};
    hold.sa_handler = &startrace::holdTheStarter;
    sigemptyset(&hold.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &hold, &previous), 0);

    int heldInsideStart = 0;
    // A hold can still come after start's last read of the object; a few
    // holds make sure some come before it.
    for (int attempt = 0; attempt < 100 && heldInsideStart < 6; ++attempt) {
        startrace::startReturned = false;
        startrace::handlerEntered = false;
        startrace::heldInsideStart = false;
        startrace::objectGone = false;
        engine::Thread* thread = new InterruptingThread(pthread_self());
        ASSERT_EQ(thread->getRefCount(), 0);
        ASSERT_TRUE(thread->start());  // no reference kept
        startrace::startReturned = true;
        ASSERT_TRUE(ThreadImpl::waitForAll(milliseconds(10000)));
        EXPECT_TRUE(startrace::objectGone) << "the last release frees the thread object";
        heldInsideStart += startrace::heldInsideStart ? 1 : 0;
    }
    sigaction(SIGUSR1, &previous, nullptr);
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_GT(heldInsideStart, 0) << "no worker caught start before it returned";
}

TEST_F(EngineThreads, AThreadWithoutTargetRunsAndStoresZero)
{
    RefPtr<engine::Thread> thread = engine_->createThread(nullptr);
    auto* impl = static_cast<ThreadImpl*>(thread.get());
    ASSERT_TRUE(thread->start());
    ASSERT_TRUE(impl->wait(milliseconds(5000)));
    EXPECT_EQ(impl->getResult(), 0);
    EXPECT_TRUE(impl->isFinished());
}

TEST_F(EngineThreads, ThePriorityAppliesToTheRunningThreadOnly)
{
    Gate gate;
    std::atomic<int> niceSeen{-100};
    RefPtr<Target> target = new Target();
    target->gate = &gate;
    target->body = [&] { niceSeen = getpriority(PRIO_PROCESS, 0); };
    RefPtr<engine::Thread> thread = engine_->createThread(target.get());
    auto* impl = static_cast<ThreadImpl*>(thread.get());

    EXPECT_FALSE(thread->setPriority(ThreadImpl::kPriorityBelowNormal)); // not started
    ASSERT_TRUE(thread->start());
    EXPECT_FALSE(thread->setPriority(7)); // no such priority
    const int before = getpriority(PRIO_PROCESS, 0);
    EXPECT_TRUE(thread->setPriority(ThreadImpl::kPriorityBelowNormal));
    gate.open();
    ASSERT_TRUE(impl->wait(milliseconds(5000)));
    EXPECT_EQ(niceSeen.load(), 5);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before); // this thread is untouched
    EXPECT_FALSE(thread->setPriority(ThreadImpl::kPriorityBelowNormal)); // finished
}

TEST_F(EngineThreads, TheEngineWaitsForItsThreadsBeforeItGoes)
{
    std::atomic<bool> finished{false};
    RefPtr<Target> target = new Target();
    target->body = [&] {
        std::this_thread::sleep_for(milliseconds(200));
        finished = true;
    };
    {
        RefPtr<engine::Thread> thread = engine_->createThread(target.get());
        ASSERT_TRUE(thread->start());
    }
    destroy();
    EXPECT_TRUE(finished);
    EXPECT_EQ(ThreadImpl::runningCount(), 0);
}

} // namespace
} // namespace enginetest
