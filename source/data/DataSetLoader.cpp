/*
 * Runs a dataset's file jobs on a worker thread. start makes the target set, queues one job per
 * listed file and starts the worker. The owner then polls state and progress, and takeDataSet
 * hands over the set once the worker has ended without an error.
 */
#include "source/data/DataSetLoader.h"

#include "engine/FatalError.h"
#include "resources/Theme.h"

#include <chrono>
#include <thread>

namespace {

// How long waitUntilDone sleeps between checks.
constexpr auto kWaitStep = std::chrono::milliseconds(50);

} // namespace

DataSetLoader::DataSetLoader(DataSetLoaderClass* dataClass) : VornhelmClassInstance<DataSetLoaderClass>(dataClass) {}

DataSetLoader::~DataSetLoader()
{
    // The worker uses the set and the class loaders: it ends first.
    jobLoader.reset();
}

bool DataSetLoader::shouldUpdate()
{
    // Updating is held back only while a job with the noupdate flag is running; before the start,
    // after the end, after an error or with no job running it is allowed.
    if (!jobLoader || isDone() || !errorText().empty() || jobLoader->runningCount.load() <= 0)
        return true;
    return !jobLoader->isNoUpdateJobRunning();
}

void DataSetLoader::start(int priority)
{
    if (jobLoader)
        return;  // started once already
    jobLoader = std::make_unique<VornhelmLoader>();
    jobLoader->setName(dataClass->name);
    // The set is made before the jobs are queued because a theme entry's reader is the set's own
    // theme.
    makeDataSet(*dataClass);
    for (const DataSetFileEntry& entry : dataClass->files)
        queueFileJob(entry);
    jobLoader->setPriority(priority);
    jobLoader->startThread();
}

void DataSetLoader::queueFileJob(const DataSetFileEntry& entry)
{
    RefPtr<IVornhelmXMLResource> reader = makeFileReader(entry);
    jobLoader->addJob(entry.description, entry.file, reader.get(), entry.flags);
}

void DataSetLoader::resume()
{
    if (jobLoader)
        jobLoader->resume();
}

bool DataSetLoader::isDone()
{
    return jobLoader && jobLoader->hasEnded() && jobLoader->getErrorText().empty();
}

bool DataSetLoader::isPaused()
{
    return jobLoader && jobLoader->isPaused();
}

float DataSetLoader::progress()
{
    if (!jobLoader)
        return 0.0f;
    const int32_t total = jobLoader->totalJobs.load();
    // With no jobs the result is 0 rather than a division by zero; with 4 jobs and 1 remaining the
    // result is 0.75.
    if (total <= 0)
        return 0.0f;
    return static_cast<float>(total - jobLoader->remainingJobs.load()) / static_cast<float>(total);
}

std::string DataSetLoader::errorText()
{
    return jobLoader ? jobLoader->getErrorText() : std::string();
}

std::string DataSetLoader::jobName()
{
    return jobLoader ? jobLoader->getCurrentJobName() : std::string();
}

IVornhelmDataSet* DataSetLoader::takeDataSet()
{
    if (!isDone())
        return nullptr;
    releaseLoaders();
    // Theme loads on the worker may have left cache purges for this thread.
    Theme::purgePendingCaches();
    return dataSet.get();
}

void DataSetLoader::cancel()
{
    if (jobLoader)
        jobLoader->cancel();
}

void DataSetLoader::waitUntilDone()
{
    cancel();
    if (!jobLoader)
        return;
    // An error keeps isDone false, so each pass that finds an error text reports it as fatal.
    while (!isDone()) {
        const std::string error = errorText();
        if (!error.empty())
            engine::reportFatalError(engine::kUnspecifiedLocation, 0, engine::ERROR_ACTION_ALL, error);
        std::this_thread::sleep_for(kWaitStep);
    }
}
