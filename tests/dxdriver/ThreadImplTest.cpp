// Threads made by the engine: start once, keep themselves alive while they
// run, store the result, priorities, and the wait for every started thread.
#include "EngineTestFixture.h"

#include "dxdriver/ThreadImpl.h"
#include "engine/Object.h"
#include "engine/Runnable.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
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

// What the start-after-release test's hook sees.
namespace startrace {

std::atomic<bool> objectGone{false};
std::atomic<bool> goneInsideStart{false};

// Runs inside start, once the new thread runs: waits until the worker's body
// and its release of the object are over, and notes whether that release
// freed the object while start still had it.
void waitForTheWorker()
{
    ThreadImpl::waitForAll(milliseconds(10000));
    goneInsideStart = objectGone.load();
}

} // namespace startrace

// A thread object that notes when it is freed.
class NotingThread : public ThreadImpl {
public:
    NotingThread() : ThreadImpl(nullptr) {}
    ~NotingThread() override { startrace::objectGone = true; }
};

// A caller may start a thread object it keeps no reference to: the worker's
// release at the end of the body is then the last one. Start must keep the
// object until it is done with it, even when the worker ends before start
// returns (the hook holds start until then).
TEST_F(EngineThreads, ThreadStartReadsFreedMemory)
{
    startrace::objectGone = false;
    startrace::goneInsideStart = false;
    ThreadImpl::setInsideStartHook(&startrace::waitForTheWorker);
    engine::Thread* thread = new NotingThread();
    ASSERT_EQ(thread->getRefCount(), 0);
    const bool started = thread->start();  // no reference kept
    ThreadImpl::setInsideStartHook(nullptr);
    ASSERT_TRUE(started);
    EXPECT_FALSE(startrace::goneInsideStart) << "the worker's release freed the thread object while start still used it";
    ASSERT_TRUE(ThreadImpl::waitForAll(milliseconds(10000)));
    EXPECT_TRUE(startrace::objectGone) << "the last release frees the thread object";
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
