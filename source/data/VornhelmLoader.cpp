#include "source/data/VornhelmLoader.h"

#include "engine/CriticalSectionLock.h"
#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "engine/Random.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr auto kPauseStep = std::chrono::milliseconds(5);

// The loaders whose workers count busy, under their lock.
std::mutex& busyLock()
{
    static std::mutex lock;
    return lock;
}
std::set<VornhelmLoader*>& busyLoaders()
{
    static std::set<VornhelmLoader*> loaders;
    return loaders;
}
// The nice value of a below-normal worker.
constexpr int kBelowNormalNice = 5;

void logLine(const char* format, const char* text)
{
    if (engine::Engine* engine = engine::getEngine())
        engine->debugPrint(format, text);
}

} // namespace

VornhelmLoader::~VornhelmLoader()
{
    cancel();
    if (thread_.joinable())
        thread_.join();
    setBusy(false);  // never listed once gone
}

bool VornhelmLoader::addJob(const std::string& name, const std::string& path, IVornhelmXMLResource* handler,
                            uint32_t flags)
{
    if (isStarted())
        return false;
    Job job;
    job.name = name;
    job.flags = flags;
    job.path = path;
    job.handler = handler;
    jobs_.push_back(std::move(job));
    ++queued_;
    ++totalJobs;
    ++remainingJobs;
    return true;
}

void VornhelmLoader::startThread()
{
    State filling = State::FILLING;
    if (!state_.compare_exchange_strong(filling, State::RUNNING)) {
        resume();
        return;
    }
    if (engine::Engine* engine = engine::getEngine())
        engine->debugPrint("Attempting to CreateThread\n");
    setBusy(true);
    try {
        // Taken here, on the starting thread, so that the workers' seeds
        // follow the order in which they were started.
        thread_ = std::thread(&VornhelmLoader::threadMain, this, engine::nextThreadSeed());
    } catch (const std::system_error& e) {
        state_.store(State::ENDED);
        setBusy(false);
        engine::fatalError("COULD NOT SPAWN LOADER THREAD FOR JOB \"%s\",error: 0x%x(\"%s\")",
                           getCurrentJobName().c_str(), static_cast<unsigned>(e.code().value()),
                           e.code().message().c_str());
    }
    if (engine::Engine* engine = engine::getEngine())
        engine->debugPrint("got 0x%p\n", static_cast<void*>(&thread_));
}

void VornhelmLoader::resume()
{
    // Only the worker raises the count, as it pauses, after it has marked
    // itself idle; a pause seen here is one the worker sits in.
    if (pauseCount.load() <= 0)
        return;
    // The worker is counted busy again before its pause ends: once awake it
    // may run out of jobs and mark itself idle at once, and that mark must
    // be the last.
    setBusy(true);
    reachStep(Step::RESUME_MIDWAY);
    if (pauseCount.exchange(0) <= 0) {
        // A cancel ended the pause first: the worker ends without another
        // job, and this mark may have come after its own idle one.
        setBusy(false);
    }
}

void VornhelmLoader::setBusy(bool busy)
{
    std::lock_guard<std::mutex> guard(busyLock());
    if (busy_ == busy)
        return;
    busy_ = busy;
    if (busy)
        busyLoaders().insert(this);
    else
        busyLoaders().erase(this);
}

int VornhelmLoader::busyWorkerCount()
{
    std::lock_guard<std::mutex> guard(busyLock());
    return static_cast<int>(busyLoaders().size());
}

std::vector<std::string> VornhelmLoader::describeBusyWorkers()
{
    std::lock_guard<std::mutex> guard(busyLock());
    std::vector<std::string> described;
    for (VornhelmLoader* loader : busyLoaders())
        described.push_back("\"" + loader->name_ + "\": job \"" + loader->getCurrentJobName() + "\"");
    return described;
}

void VornhelmLoader::reachStep(Step step)
{
    if (stepHook_)
        stepHook_(step);
}

void VornhelmLoader::cancel()
{
    ++cancelCount;
}

void VornhelmLoader::setCurrentJobName(const std::string& name)
{
    CriticalSectionLock guard(&lock_);
    currentJobName_ = name;
}

std::string VornhelmLoader::getCurrentJobName()
{
    CriticalSectionLock guard(&lock_);
    return currentJobName_;
}

std::string VornhelmLoader::getErrorText()
{
    CriticalSectionLock guard(&lock_);
    return errorText_;
}

void VornhelmLoader::setErrorText(const std::string& text)
{
    CriticalSectionLock guard(&lock_);
    errorText_ = text;
}

bool VornhelmLoader::isNoUpdateJobRunning()
{
    if (queued_.load() == 0)
        return false;
    CriticalSectionLock guard(&lock_);
    return (currentJobFlags_ & kNoUpdate) != 0;
}

double VornhelmLoader::nowSeconds()
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return 0.0;
    const int64_t rate = engine->getTicksPerSecond();
    if (rate <= 0)
        return 0.0;
    return static_cast<double>(engine->getTicks()) / static_cast<double>(rate);
}

void VornhelmLoader::applyPriority()
{
    if (priority_.load() != kPriorityBelowNormal)
        return;
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    if (setpriority(PRIO_PROCESS, tid, kBelowNormalNice) != 0)
        logLine("Loader thread priority not lowered: %s\n", std::strerror(errno));
}

int32_t VornhelmLoader::threadMain(VornhelmLoader* loader, uint32_t seed)
{
    engine::srand(seed);
    // A hardware fault inside a job is reported and ends the process, as on
    // the main thread: a load must not go on over damaged memory.
    if (engine::Engine* engine = engine::getEngine())
        engine->installCrashTranslator(false);
    loader->applyPriority();
    const double start = nowSeconds();
    ++loader->startedCount;
    try {
        loader->runJobs();
    } catch (const engine::Exception& e) {
        loader->remainingJobs.store(0);
        loader->setErrorText("ERROR DURING LOADING JOB!\nJOB: " + loader->getCurrentJobName() + "\nERROR:\n" +
                             e.getMessage());
    } catch (...) {
        loader->setErrorText("UNSPECIFIED ERROR DURING LOADING JOB!\nJOB: " + loader->getCurrentJobName());
    }
    if (engine::Engine* engine = engine::getEngine())
        engine->debugPrint("--------------\nLoad finished\nLoad took %g seconds and allocated %2.2fKbytes of memory "
                           "(%2.2fMB => %2.2fMB)\n--------------\n",
                           nowSeconds() - start, 0.0, 0.0, 0.0);
    loader->state_.store(State::ENDED);
    loader->setBusy(false);
    loader->reachStep(Step::WORKER_ENDED);
    return 1;
}

void VornhelmLoader::runJobs()
{
    while (!jobs_.empty() && cancelCount.load() == 0) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        --queued_;
        setCurrentJobName(job.name);
        {
            CriticalSectionLock guard(&lock_);
            currentJobFlags_ = job.flags;
        }
        if (job.flags & kWait) {
            // Idle before the pause shows, so that the resume that ends it
            // always comes after.
            setBusy(false);
            ++pauseCount;
            while (pauseCount.load() > 0 && cancelCount.load() == 0)
                std::this_thread::sleep_for(kPauseStep);
            if (cancelCount.load() != 0) {
                pauseCount.store(0);
                break;  // cancelled while paused: the job is not run
            }
        }
        ++runningCount;
        engine::Engine* engine = engine::getEngine();
        if (engine)
            engine->debugPrint("Starting Loading Job %s ...\n", job.name.c_str());
        const double jobStart = nowSeconds();
        job.handler->run(job.path);
        const double jobEnd = nowSeconds();
        if (engine)
            engine->debugPrint("Job %s took %d milliseconds and allocated %2.2fKbytes of memory "
                               "(%2.2fMB => %2.2fMB)\n\n",
                               job.name.c_str(), static_cast<int>((jobEnd - jobStart) * 1000.0), 0.0, 0.0, 0.0);
        --remainingJobs;
        --runningCount;
    }
}
