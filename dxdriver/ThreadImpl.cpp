#include "dxdriver/ThreadImpl.h"

#include "platform/CrashHandler.h"

#include <atomic>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace dxdriver {

namespace {

// Started bodies that have not ended, for waitForAll. Never destroyed, since
// detached threads may still count down while the process exits.
struct Running {
    std::mutex lock;
    std::condition_variable changed;
    int count = 0;
};

std::atomic<void (*)()> insideStartHook{nullptr};

Running& running()
{
    static Running* r = new Running();
    return *r;
}

} // namespace

ThreadImpl::ThreadImpl(engine::Runnable* target) : engine::Thread(target)
{
}

ThreadImpl::~ThreadImpl() = default;

bool ThreadImpl::niceValue(int priority, int& nice)
{
    switch (priority) {
    case kPriorityIdle:
        nice = 19;
        return true;
    case kPriorityLowest:
        nice = 10;
        return true;
    case kPriorityBelowNormal:
        nice = 5;
        return true;
    case kPriorityNormal:
        nice = 0;
        return true;
    case kPriorityAboveNormal:
        nice = -5;
        return true;
    case kPriorityHighest:
        nice = -10;
        return true;
    case kPriorityTimeCritical:
        nice = -20;
        return true;
    default:
        return false;
    }
}

bool ThreadImpl::start()
{
    // Once the new thread runs, its release at the end of the body may be the
    // last one (a caller that keeps no reference of its own). This hold keeps
    // the object alive until start is done with it; it is declared before the
    // lock so that it is let go after the lock is.
    RefPtr<ThreadImpl> hold;
    std::unique_lock<std::mutex> guard(lock_);
    if (started_)
        return false;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);

    // Counted before the thread exists, so that waitForAll cannot miss it.
    {
        std::lock_guard<std::mutex> count(running().lock);
        ++running().count;
    }
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, &ThreadImpl::entry, this);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        {
            std::lock_guard<std::mutex> count(running().lock);
            --running().count;
        }
        running().changed.notify_all();
        return false;
    }
    // The new thread waits for this reference before it runs anything, as a
    // thread created suspended would. (Taken only now: a failed start must
    // not release, and so free, an object its caller never counted.)
    hold = this;
    addRef();
    started_ = true;
    stateChanged_.notify_all();
    // Its kernel id (for setPriority) follows at once.
    stateChanged_.wait(guard, [this] { return tid_ != 0; });
    if (void (*hook)() = insideStartHook.load()) {
        // The body takes the lock when it ends: a hook that waits for it
        // runs without it.
        guard.unlock();
        hook();
    }
    return true;
}

void ThreadImpl::setInsideStartHook(void (*hook)())
{
    insideStartHook = hook;
}

void* ThreadImpl::entry(void* self)
{
    auto* thread = static_cast<ThreadImpl*>(self);
    plat::CrashHandler::prepareThread();
    {
        std::unique_lock<std::mutex> guard(thread->lock_);
        thread->stateChanged_.wait(guard, [thread] { return thread->started_; });
        thread->tid_ = static_cast<pid_t>(syscall(SYS_gettid));
    }
    thread->stateChanged_.notify_all();

    thread->run();

    // The last reference may be this one: the object (and its target) can go
    // away here, on this thread.
    thread->release();
    {
        std::lock_guard<std::mutex> count(running().lock);
        --running().count;
    }
    running().changed.notify_all();
    return nullptr;
}

int32_t ThreadImpl::run()
{
    engine::Runnable* target = getTarget();
    const int32_t result = target ? target->run() : 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        result_ = result;
        finished_ = true;
    }
    stateChanged_.notify_all();
    return result;
}

bool ThreadImpl::setPriority(int priority)
{
    int nice = 0;
    if (!niceValue(priority, nice))
        return false;
    std::lock_guard<std::mutex> guard(lock_);
    // While the body has not finished, the thread id names this thread.
    if (!started_ || finished_ || tid_ == 0)
        return false;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid_), nice) == 0;
}

bool ThreadImpl::isStarted() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return started_;
}

bool ThreadImpl::isFinished() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return finished_;
}

int32_t ThreadImpl::getResult() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return result_;
}

bool ThreadImpl::wait(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard(lock_);
    return stateChanged_.wait_for(guard, timeout, [this] { return finished_; });
}

int ThreadImpl::runningCount()
{
    std::lock_guard<std::mutex> guard(running().lock);
    return running().count;
}

bool ThreadImpl::waitForAll(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard(running().lock);
    return running().changed.wait_for(guard, timeout, [] { return running().count == 0; });
}

} // namespace dxdriver
