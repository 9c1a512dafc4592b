// The loader thread and the dataset loader on it: jobs that the test releases
// one by one show the order, the pause, the cancel, the progress and the
// error texts; a real dataset file shows the text of an error in a file.

#include "engine/CriticalSection.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetLoader.h"
#include "source/data/GameStringClass.h"
#include "source/data/VornhelmLoader.h"
#include "tests/source/data/DataFileTest.h"
#include "tests/source/data/LoaderJobGate.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

using testsupport::eventually;
using datatest::GatedReader;
using datatest::LoaderJobGate;

// A dataset loader whose every listed file is read through the gate.
class GatedDataSetLoader : public DataSetLoader {
public:
    GatedDataSetLoader(DataSetLoaderClass* list, LoaderJobGate& gate) : DataSetLoader(list), gate_(gate) {}
    RefPtr<IVornhelmXMLResource> makeFileReader(const DataSetFileEntry&) override
    {
        return RefPtr<IVornhelmXMLResource>(new GatedReader(gate_));
    }

private:
    LoaderJobGate& gate_;
};

class LoaderThread : public datatest::DataFileTest {
protected:
    // Releases every gated job so a worker still blocked in a read can run to its end before the
    // fixture drops the loader and the list.
    void TearDown() override { gate.releaseAll(); }

    // A list "jobs" of the files, the first flags on the first files.
    void makeList(int count, const std::vector<uint32_t>& flags = {})
    {
        // Each call makes a new list and a new loader in place of any earlier ones. For example,
        // makeList(3, {kWait}) gives "f1" named "Job 1" with kWait, then "f2" and "f3" with flags
        // 0.
        list = new DataSetLoaderClass;
        list->name = "jobs";
        for (int i = 0; i < count; ++i) {
            // Files past the end of flags get flags 0, so a short or empty vector is allowed.
            const uint32_t jobFlags = i < static_cast<int>(flags.size()) ? flags[i] : 0u;
            list->files.push_back({"f" + std::to_string(i + 1), "Job " + std::to_string(i + 1), jobFlags, false});
        }
        // The loader is built over the fixture's gate, which is declared before list and loader
        // and so is destroyed after them.
        loader = new GatedDataSetLoader(list.get(), gate);
    }
    // Only valid after makeList, since it dereferences both the loader and its job loader.
    VornhelmLoader& jobs() { return *loader->getJobLoader(); }

    LoaderJobGate gate;
    RefPtr<DataSetLoaderClass> list;
    RefPtr<GatedDataSetLoader> loader;
};

TEST_F(LoaderThread, ALoadWithoutJobsIsDoneAtOnceAndGivesAnEmptySetNamedAfterItsList)
{
    // With no files, nothing is gated, so the worker can finish without the test releasing
    // anything.
    makeList(0);
    // Before start, there is no set to take.
    EXPECT_EQ(loader->takeDataSet(), nullptr) << "not started";
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(eventually([&] { return loader->isDone(); }));
    // With zero jobs the progress stays 0 even when the load is done.
    EXPECT_FLOAT_EQ(loader->progress(), 0.0f);
    IVornhelmDataSet* set = loader->takeDataSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getDataSet()->getName(), "jobs");
    EXPECT_TRUE(engine().logContains("Load finished"));
}

TEST_F(LoaderThread, AJobAddedAfterTheStartIsRefusedAndChangesNoCounter)
{
    // This uses a bare job loader, not a dataset loader, so the test adds jobs and starts the
    // thread itself.
    VornhelmLoader jobLoader;
    RefPtr<GatedReader> reader(new GatedReader(gate));
    ASSERT_TRUE(jobLoader.addJob("A", "a", reader.get(), 0));
    jobLoader.startThread();
    // Once the thread has started, addJob returns false, and totalJobs below shows the refused job
    // was not counted.
    EXPECT_FALSE(jobLoader.addJob("B", "b", reader.get(), 0));
    EXPECT_EQ(jobLoader.totalJobs.load(), 1);
    gate.release("a");
    ASSERT_TRUE(eventually([&] { return jobLoader.hasEnded(); }));
    EXPECT_EQ(gate.started(), std::vector<std::string>{"a"});
    EXPECT_EQ(jobLoader.remainingJobs.load(), 0);
}

TEST_F(LoaderThread, AWaitJobPausesBeforeItRunsAndAResumeRunsOnToTheNextWaitJob)
{
    // Jobs 1 and 3 wait. Because every job is released before the start, only the pauses hold the
    // worker back.
    makeList(3, {VornhelmLoader::kWait, 0, VornhelmLoader::kWait});
    gate.releaseAll();
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(eventually([&] { return loader->isPaused(); }));
    EXPECT_TRUE(gate.started().empty()) << "nothing is read before the first resume";
    EXPECT_EQ(loader->jobName(), "Job 1");
    // Starting again while paused leaves the worker as it is.
    loader->start(VornhelmLoader::kPriorityNormal);
    EXPECT_TRUE(loader->isPaused()) << "a second start is ignored";

    loader->resume();
    // After one resume, jobs 1 and 2 have read and the worker pauses in front of job 3.
    ASSERT_TRUE(eventually([&] { return loader->isPaused() && gate.started().size() == 2; }));
    EXPECT_EQ(loader->jobName(), "Job 3");
    EXPECT_FALSE(loader->isDone());

    loader->resume();
    ASSERT_TRUE(eventually([&] { return loader->isDone(); }));
    EXPECT_EQ(gate.started(), (std::vector<std::string>{"f1", "f2", "f3"}));
}

// A caller that must not run frames while a load works on its own waits
// for busyWorkerCount to be 0: it counts a worker from its start until it
// ends, except while it is paused, and counts it again at the resume, before
// the worker has woken.
TEST_F(LoaderThread, AWorkerIsBusyFromItsStartToItsEndExceptWhilePaused)
{
    // busyWorkerCount counts the workers of every loader, so the test compares against a baseline
    // taken here rather than against 0.
    const int before = VornhelmLoader::busyWorkerCount();
    makeList(3, {0, VornhelmLoader::kWait, 0});
    loader->start(VornhelmLoader::kPriorityNormal);
    // start counts the worker before returning, so there is no window in which a started load
    // looks idle.
    EXPECT_EQ(VornhelmLoader::busyWorkerCount(), before + 1) << "counted at the start, before the worker runs";
    ASSERT_TRUE(gate.waitStarted("f1"));
    EXPECT_EQ(VornhelmLoader::busyWorkerCount(), before + 1);
    // Each busy worker is described as its list name in quotes, then the name of its current job.
    EXPECT_EQ(VornhelmLoader::describeBusyWorkers(), std::vector<std::string>{"\"jobs\": job \"Job 1\""})
        << "named by its list and its job";
    gate.release("f1");
    ASSERT_TRUE(eventually([&] { return loader->isPaused(); }));
    EXPECT_EQ(VornhelmLoader::busyWorkerCount(), before) << "a paused worker waits for the main thread";
    EXPECT_TRUE(VornhelmLoader::describeBusyWorkers().empty());
    loader->resume();
    EXPECT_EQ(VornhelmLoader::busyWorkerCount(), before + 1) << "counted again at the resume";
    // The resume must come before f2 is read, since f2 is the job that waits.
    ASSERT_TRUE(gate.waitStarted("f2"));
    gate.release("f2");
    gate.release("f3");
    ASSERT_TRUE(eventually([&] { return loader->isDone(); }));
    ASSERT_TRUE(eventually([&] { return VornhelmLoader::busyWorkerCount() == before; }));

    // Cancelled while paused, a worker ends without being counted again.
    makeList(2, {VornhelmLoader::kWait, 0});
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(eventually([&] { return loader->isPaused(); }));
    loader->cancel();
    ASSERT_TRUE(eventually([&] { return jobs().hasEnded(); }));
    EXPECT_EQ(VornhelmLoader::busyWorkerCount(), before);
}

// The resume ended the pause and only then counted the worker busy. A
// worker that woke in between and ended (its last job run, or cancelled)
// had marked itself idle already, so the late mark stayed for good, and a
// caller waiting for no busy worker waited for ever. The hook holds the
// resume between its two steps until the worker has ended, where it can.
TEST_F(LoaderThread, RegressionAWorkerEndingBetweenTheResumesTwoStepsStayedCountedBusy)
{
    // One run of the race: what names it for SCOPED_TRACE, cancel puts a cancel between the
    // resume's steps, and run lists the job names expected to have read.
    struct Case {
        const char* what;
        bool cancel;  // a cancel comes between the resume's steps
        std::vector<std::string> run;
    };
    // In the first case the one waiting job runs and the worker ends. In the second the job is
    // cancelled and never read.
    for (const Case& c : {Case{"its last job run", false, {"last"}}, Case{"cancelled", true, {}}}) {
        SCOPED_TRACE(c.what);
        LoaderJobGate jobGate;
        jobGate.releaseAll();
        const int before = VornhelmLoader::busyWorkerCount();
        std::atomic<bool> ended{false};
        VornhelmLoader jobLoader;
        RefPtr<GatedReader> reader(new GatedReader(jobGate));
        ASSERT_TRUE(jobLoader.addJob("Last", "last", reader.get(), VornhelmLoader::kWait));
        // The hook is called at each step. Only RESUME_MIDWAY is acted on, and WORKER_ENDED is
        // only recorded in ended.
        jobLoader.setStepHook([&](VornhelmLoader::Step step) {
            if (step == VornhelmLoader::Step::WORKER_ENDED)
                ended = true;
            if (step != VornhelmLoader::Step::RESUME_MIDWAY)
                return;
            if (c.cancel)
                jobLoader.cancel();
            // A worker whose pause has ended, or that is cancelled, ends now.
            if (c.cancel || jobLoader.pauseCount.load() <= 0) {
                ASSERT_TRUE(eventually([&] { return ended.load(); }));
            }
        });
        jobLoader.startThread();
        ASSERT_TRUE(eventually([&] { return jobLoader.isPaused(); }));
        EXPECT_EQ(VornhelmLoader::busyWorkerCount(), before) << "paused";

        jobLoader.resume();
        ASSERT_TRUE(eventually([&] { return ended.load(); }));
        // The late mark of the resume must not outlast a worker that has already ended.
        EXPECT_EQ(VornhelmLoader::busyWorkerCount(), before) << "the worker has ended";
        EXPECT_EQ(jobGate.started(), c.run);
    }
}

TEST_F(LoaderThread, ACancelDuringTheThirdOfFiveJobsLetsItFinishAndLeavesTwoUnread)
{
    makeList(5);
    // f1 and f2 are released ahead, so the worker runs straight through to f3 and blocks there.
    gate.release("f1");
    gate.release("f2");
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(gate.waitStarted("f3"));
    // The cancel is made while f3 is blocked inside its read.
    loader->cancel();
    EXPECT_FALSE(loader->isDone()) << "the third job still runs";
    gate.release("f3");
    ASSERT_TRUE(eventually([&] { return loader->isDone(); }));
    EXPECT_EQ(gate.started(), (std::vector<std::string>{"f1", "f2", "f3"}));
    // f4 and f5 are never taken from the queue, so 2 remain.
    EXPECT_EQ(jobs().remainingJobs.load(), 2);
    // A cancelled load still hands over the set of the jobs that did run.
    EXPECT_NE(loader->takeDataSet(), nullptr);
}

TEST_F(LoaderThread, ACancelDuringAPauseEndsTheWorkerWithoutRunningTheJobAndTheLoaderMayGoAtOnce)
{
    // Job 2 waits, so the worker pauses after f1 has read.
    makeList(2, {0, VornhelmLoader::kWait});
    gate.releaseAll();
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(eventually([&] { return loader->isPaused(); }));
    loader->cancel();
    loader.reset();  // joins the worker: nothing of it runs on freed memory
    EXPECT_EQ(gate.started(), std::vector<std::string>{"f1"});
}

TEST_F(LoaderThread, ACancelDuringAPauseCountsAsDoneOnlyOnceTheWorkerHasEnded)
{
    // The only job waits, so the cancel lands before anything is read.
    makeList(1, {VornhelmLoader::kWait});
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(eventually([&] { return loader->isPaused(); }));
    loader->cancel();
    // The cancel alone does not make the load done: isDone turns true only once the worker thread
    // has ended.
    ASSERT_TRUE(eventually([&] { return loader->isDone(); }));
    EXPECT_TRUE(jobs().hasEnded());
    EXPECT_FALSE(loader->isPaused());
    EXPECT_TRUE(gate.started().empty());
}

TEST_F(LoaderThread, AResumeOrSecondStartWhileAJobRunsStartsNoSecondWorker)
{
    makeList(3);
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(gate.waitStarted("f1"));
    loader->resume();
    // Neither this start nor the direct startThread below may start a second thread, as
    // startedCount checks.
    loader->start(VornhelmLoader::kPriorityNormal);
    jobs().startThread();
    gate.releaseAll();
    ASSERT_TRUE(eventually([&] { return loader->isDone(); }));
    EXPECT_EQ(gate.started(), (std::vector<std::string>{"f1", "f2", "f3"})) << "each job ran once";
    EXPECT_EQ(jobs().startedCount.load(), 1);
}

TEST_F(LoaderThread, ProgressIsAQuarterDuringTheSecondOfFourJobs)
{
    makeList(4);
    // Before the start, progress is 0 with four jobs queued.
    EXPECT_FLOAT_EQ(loader->progress(), 0.0f);
    gate.release("f1");
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(gate.waitStarted("f2"));
    // One finished job out of four gives 1/4 = 0.25 while job 2 runs.
    EXPECT_FLOAT_EQ(loader->progress(), 0.25f);
    EXPECT_EQ(loader->jobName(), "Job 2");
}

TEST_F(LoaderThread, NoUpdateHoldsTheOwnerOnlyWhileMoreJobsWait)
{
    // Both jobs are flagged kNoUpdate, yet only the first holds the owner back, because it has a
    // job after it.
    makeList(2, {VornhelmLoader::kNoUpdate, VornhelmLoader::kNoUpdate});
    EXPECT_TRUE(loader->shouldUpdate()) << "not started";
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(gate.waitStarted("f1"));
    EXPECT_FALSE(loader->shouldUpdate());
    gate.release("f1");
    ASSERT_TRUE(gate.waitStarted("f2"));
    EXPECT_TRUE(loader->shouldUpdate()) << "the last job";
}

// One failing case: name is the test name suffix, outcome is what the gate makes f2 do, text is
// the expected error text, and remaining is remainingJobs after the failure.
struct ErrorCase {
    const char* name;
    LoaderJobGate::Outcome outcome;
    const char* text;
    int remaining;
};

class LoaderThreadErrors : public LoaderThread, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LoaderThreadErrors, AFailingJobEndsTheQueueWithItsTextAndTheLoaderIsNeverDone)
{
    makeList(3);
    // f2 fails, so f3 never starts, whatever the outcome.
    gate.failWith("f2", GetParam().outcome);
    gate.releaseAll();
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(eventually([&] { return !loader->errorText().empty(); }));
    ASSERT_TRUE(eventually([&] { return jobs().hasEnded(); }));
    EXPECT_EQ(loader->errorText(), GetParam().text);
    EXPECT_FALSE(loader->isDone());
    EXPECT_EQ(loader->takeDataSet(), nullptr);
    EXPECT_EQ(gate.started(), (std::vector<std::string>{"f1", "f2"}));
    // runningCount stays at 1 after the failure.
    EXPECT_EQ(jobs().runningCount.load(), 1);
    // Of 3 jobs with f2 failing, an engine error leaves 0 remaining and a foreign error leaves 2.
    EXPECT_EQ(jobs().remainingJobs.load(), GetParam().remaining);
    EXPECT_TRUE(engine().logContains("Load finished"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LoaderThreadErrors,
    ::testing::Values(ErrorCase{"engine", LoaderJobGate::Outcome::ENGINE_ERROR,
                                "ERROR DURING LOADING JOB!\nJOB: Job 2\nERROR:\njob f2 failed", 0},
                      ErrorCase{"foreign", LoaderJobGate::Outcome::FOREIGN_ERROR,
                                "UNSPECIFIED ERROR DURING LOADING JOB!\nJOB: Job 2", 2}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(LoaderThread, WaitUntilDoneLetsTheRunningJobFinishAndSkipsTheRest)
{
    makeList(5);
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(gate.waitStarted("f1"));
    // f1 is released from another thread after 20 ms, so waitUntilDone is entered while a job is
    // still running.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.release("f1");
    });
    loader->waitUntilDone();
    releaser.join();
    EXPECT_TRUE(loader->isDone());
    // Only f1 read: waitUntilDone lets the running job end and skips f2 to f5.
    EXPECT_EQ(gate.started(), std::vector<std::string>{"f1"});
}

TEST_F(LoaderThread, WaitUntilDoneIsFatalWhenTheRunningJobFails)
{
    makeList(3);
    gate.failWith("f1", LoaderJobGate::Outcome::ENGINE_ERROR);
    loader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(gate.waitStarted("f1"));
    gate.releaseAll();
    // errorOf returns the fatal error's text, which is the same text errorText gives for an engine
    // error.
    EXPECT_EQ(testsupport::errorOf([&] { loader->waitUntilDone(); }),
              "ERROR DURING LOADING JOB!\nJOB: Job 1\nERROR:\njob f1 failed");
}

TEST_F(LoaderThread, TheWorkerInstallsTheCrashTranslatorBeforeItsFirstJob)
{
    makeList(1);
    // A below-normal priority is used here, but the worker still installs the translator.
    loader->start(VornhelmLoader::kPriorityBelowNormal);
    ASSERT_TRUE(gate.waitStarted("f1"));
    // By the time f1 is read, the translator has been installed exactly once.
    EXPECT_EQ(engine().getCrashTranslatorInstalls(), 1);
    gate.releaseAll();
    ASSERT_TRUE(eventually([&] { return loader->isDone(); }));
}

TEST_F(LoaderThread, AnUnknownTagInADatasetFileGivesTheJobTheFileAndTheMessage)
{
    // The file's top level holds a tag the data loader does not know.
    write("config/data/bad.xml", "<vornhelmdata><gizmo name=\"x\"/></vornhelmdata>");
    RefPtr<DataSetLoaderClass> badList(new DataSetLoaderClass);
    badList->name = "bad";
    badList->files.push_back({"config/data/bad.xml", "Broken data", 0, false});
    RefPtr<DataSetLoader> fileLoader(new DataSetLoader(badList.get()));
    fileLoader->start(VornhelmLoader::kPriorityNormal);
    ASSERT_TRUE(eventually([&] { return !fileLoader->errorText().empty(); }));
    std::string text = fileLoader->errorText();
    // The XML location line is cut out, from its leading newline up to the next one. For "E\nXML
    // Location: L\nR" this leaves "E\nR". With no newline after it, npos makes the erase run to
    // the end.
    const std::size_t location = text.find("\nXML Location: ");
    ASSERT_NE(location, std::string::npos);
    text.erase(location, text.find('\n', location + 1) - location);
    EXPECT_EQ(text, "ERROR DURING LOADING JOB!\nJOB: Broken data\nERROR:\n" +
                        datatest::inFile("\"gizmo\" is not a recognized top level tag!", "config/data/bad.xml"));
    EXPECT_FALSE(fileLoader->isDone());
}

TEST_F(LoaderThread, CreateDataSetLoaderMakesAnUnstartedLoaderOfTheNamedList)
{
    // The list is declared as "Levels" and pushed on the data stack, so createDataSetLoader can
    // find it below.
    RefPtr<DataSet> lists = loadText(R"(<vornhelmdata>
        <datasetloader name="Levels"><load file="config/data/levels.xml"/></datasetloader>
    </vornhelmdata>)");
    stack().push(lists.get(), "");
    write("config/data/levels.xml", R"(<vornhelmdata><gamestring name="Title" text="Glimmerock"/></vornhelmdata>)");
    // The lookup uses "levels" against the declared "Levels", and the set takes that lower-case
    // name.
    RefPtr<ILoadingThread> levels = createDataSetLoader("levels");
    ASSERT_TRUE(levels);
    // The loader comes back unstarted, so it is not done yet.
    EXPECT_FALSE(levels->isDone());
    levels->start(VornhelmLoader::kPriorityAboveNormal);
    ASSERT_TRUE(eventually([&] { return levels->isDone(); }));
    RefPtr<DataSet> set = levels->takeDataSet()->getDataSet();
    EXPECT_EQ(set->getName(), "levels");
    // The game string declared as "Title" is found as "title" in the loaded set.
    EXPECT_NE(findDataItemAs<GameStringClass>("title", set.get()), nullptr);

    // An unknown list name is a fatal error naming the class and the item.
    EXPECT_EQ(testsupport::errorOf([] { createDataSetLoader("nothing"); }),
              "COULD NOT LOAD REQUESTED ITEM \"datasetloaderclass / nothing\"\n"
              "\nERROR LOCATION:   source/data/DataAccess(21)");
}

} // namespace
