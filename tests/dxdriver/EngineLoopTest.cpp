// The main loop and the frame over the fake back ends: pacing, the first
// frame, the cap on the time step, minimising, frame numbers, the inactive
// rate, the display's readiness and the shutdown.
#include "EngineTestFixture.h"

#include "dxdriver/HighResTimer.h"
#include "engine/Exception.h"
#include "engine/SoundSystem.h"
#include "dxdriver/FrameTimesFile.h"
#include "engine/UpdateContext.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using plat::EventType;

// 65535 ticks make a second, so one frame at 60 fps is 65535 / 60 = 1092.25 ticks, kept as the
// whole 1092.
constexpr int64_t kInterval60 = 1092; // 65535 / 60
// Reads of the fake clock between due time and frame start cost a few ticks
// (a sleep would cost 65).
constexpr int64_t kSlack = 10;

// The tick gaps between consecutive frame starts, one fewer than the frames recorded; empty with
// fewer than two frames.
std::vector<int64_t> frameGaps(const AppRecord& record)
{
    std::vector<int64_t> gaps;
    for (std::size_t i = 1; i < record.frames.size(); ++i)
        gaps.push_back(record.frames[i].ticks - record.frames[i - 1].ticks);
    return gaps;
}

// Splits text at '\n'; a CRLF log keeps a trailing '\r' on each line, which prefix checks do not
// mind.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

using EngineLoop = EngineFixture;

TEST_F(EngineLoop, FramesStartOneIntervalApartAt60Fps)
{
    quitAtFrame(10);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(engine_->getFrameInterval(), kInterval60);
    // quitAtFrame(10) still lets frame 10 run, so frames 0 to 10 give at least 11 records.
    ASSERT_GE(record_.frames.size(), 11u);
    for (int64_t gap : frameGaps(record_)) {
        EXPECT_GE(gap, kInterval60);
        EXPECT_LE(gap, kInterval60 + kSlack);
    }
    // The loop waits for input through the whole milliseconds before a frame
    // is due, then sleeps to its tick: it never polls the clock in a spin.
    EXPECT_TRUE(clock_->sleeps().empty());
    ASSERT_FALSE(clock_->sleepsUntil().empty());
    ASSERT_FALSE(events_->timedWaits().empty());
    // A frame is 1092 ticks, about 16.7 ms, so a wait through the whole milliseconds left before
    // it is due lasts from 1 to 16 ms.
    for (int ms : events_->timedWaits()) {
        EXPECT_GE(ms, 1);
        EXPECT_LE(ms, 16);
    }
}

TEST_F(EngineLoop, TheFirstFrameRunsAtOnce)
{
    quitAtFrame(1);
    run();
    ASSERT_FALSE(record_.frames.empty());
    // The first frame is not paced: no sleep comes before it and it starts under kSlack ticks
    // after init ends.
    EXPECT_EQ(record_.frames[0].sleeps, 0u);
    EXPECT_LT(record_.frames[0].ticks - record_.ticksAtInitEnd, kSlack);
}

TEST_F(EngineLoop, ALongFrameHandsTheNextACutTimeStepAndItStartsAtOnce)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            // Advancing the fake clock by 500 ms inside update 3 makes frame 3 overrun its
            // interval by far.
            if (context->frameNumber == 3)
                clock_->advanceMs(500);
        };
    });
    quitAtFrame(5);
    run();
    ASSERT_GE(record_.frames.size(), 5u);
    // Frame 3 still had a normal step, 1092 / 65535, about 0.0167 s; frame 4's step, over 500 ms,
    // is capped at 0.33 s.
    EXPECT_NEAR(record_.frames[3].timeStep, static_cast<float>(kInterval60) / 65535.0f, 0.001f);
    EXPECT_FLOAT_EQ(record_.frames[4].timeStep, 0.33f);
    // An equal sleep count means no sleep came between frames 3 and 4; 500 ms is 500 x 65535 /
    // 1000 = 32767 ticks.
    EXPECT_EQ(record_.frames[4].sleeps, record_.frames[3].sleeps);
    EXPECT_LT(record_.frames[4].ticks - record_.frames[3].ticks, 500 * 65535 / 1000 + kSlack);
}

TEST_F(EngineLoop, NoFramesWhileMinimisedAndFrameNumbersGoOnWithoutGaps)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            // The minimise is pushed in update 2 and handled before update 3.
            if (context->frameNumber == 2)
                events_->pushType(EventType::Minimise);
        };
    });
    // Runs the first time the event wait finds the queue empty; it clears itself, so it fires only
    // once.
    events_->onEmptyWait = [this] {
        // Two seconds pass while minimised; the user types and then restores.
        events_->onEmptyWait = nullptr;
        clock_->advanceMs(2000);
        events_->pushChar('x');
        events_->pushType(EventType::Restore);
    };
    quitAtFrame(5);
    EXPECT_EQ(run(), 0);

    ASSERT_GE(record_.frames.size(), 6u);
    for (std::size_t i = 0; i < record_.frames.size(); ++i)
        EXPECT_EQ(record_.frames[i].number, i);
    const auto& calls = record_.calls;
    const auto at = [&calls](const std::string& what) {
        return std::find(calls.begin(), calls.end(), what) - calls.begin();
    };
    // Input arriving while minimised still reaches the application before the restore, and nothing
    // comes between the restore and update 3.
    EXPECT_LT(at("update 2"), at("minimise"));
    EXPECT_LT(at("minimise"), at("inactive"));
    EXPECT_LT(at("inactive"), at("char x"));
    EXPECT_LT(at("char x"), at("restore"));
    EXPECT_EQ(at("restore") + 1, at("update 3"));
    EXPECT_EQ(events_->waits(), 2);
    // The whole gap reaches the first frame after the restore, cut at 0.33 s.
    EXPECT_FLOAT_EQ(record_.frames[3].timeStep, 0.33f);
    // The display went down with the window and came back with it.
    EXPECT_GE(presenter_->takeDowns(), 2); // minimised, and at the end
    // Two set-ups: the first display and the one made again at restore.
    EXPECT_EQ(presenter_->setups(), 2);
    EXPECT_FALSE(window_->isMinimised());
}

TEST_F(EngineLoop, FramesRunAtTheLowerRateWhileInactive)
{
    prepareApp([this](TestApplication& app) {
        // The application lowers the target to 10 fps when deactivated and returns to 60 when
        // activated again.
        app.onActivation = [this](bool active) { engine_->setTargetFps(active ? 60 : 10); };
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 2)
                events_->pushActivate(false);
            if (context->frameNumber == 6)
                events_->pushActivate(true);
        };
    });
    quitAtFrame(10);
    // -log turns logging on, so the target changes can be found in the log file.
    run("-log");

    const std::vector<int64_t> gaps = frameGaps(record_);
    ASSERT_GE(gaps.size(), 10u);
    // 65535 / 10 = 6553.5, kept as 6553.
    constexpr int64_t kInterval10 = 6553; // 65535 / 10
    // gaps[i] runs from frame i to frame i + 1; the change pushed in update 2 first shows in
    // gaps[3], so the gap into frame 3 keeps the old interval, and the return to 60 pushed in
    // update 6 first shows in gaps[7].
    for (int i : {0, 1, 2}) {
        EXPECT_GE(gaps[i], kInterval60) << i;
        EXPECT_LE(gaps[i], kInterval60 + kSlack) << i;
    }
    for (int i : {3, 4, 5, 6}) {
        EXPECT_GE(gaps[i], kInterval10) << i;
        EXPECT_LE(gaps[i], kInterval10 + kSlack) << i;
    }
    for (int i : {7, 8, 9}) {
        EXPECT_GE(gaps[i], kInterval60) << i;
        EXPECT_LE(gaps[i], kInterval60 + kSlack) << i;
    }
    // Each change of target is logged as its own line, 10 then 60 in a row.
    EXPECT_NE(logText().find("targetFPS: 10\r\ntargetFPS: 60\r\n"), std::string::npos);
}

TEST_F(EngineLoop, ATargetOfZeroRunsFramesBackToBack)
{
    prepareApp([this](TestApplication& app) {
        app.onInit = [this](engine::Engine*) { engine_->setTargetFps(0); };
    });
    quitAtFrame(20);
    run("-log");
    // A zero target gives a zero interval, so the loop neither sleeps nor sleeps until a tick.
    EXPECT_EQ(engine_->getFrameInterval(), 0);
    EXPECT_TRUE(clock_->sleeps().empty());
    EXPECT_TRUE(clock_->sleepsUntil().empty());
    EXPECT_GE(record_.frames.size(), 21u);
    EXPECT_NE(logText().find("targetFPS: 0\r\n"), std::string::npos);
}

// A run under VH_REDRAW=check says so once as its loop starts, however
// many frames it draws; one that draws whole frames, or only what changed
// without the check, says nothing of it.
TEST_F(EngineLoop, TheRedrawCheckIsLoggedOnceAsTheLoopStarts)
{
    struct Case {
        const char* value;
        int lines;
    };
    for (const Case& c : {Case{nullptr, 0}, Case{"full", 0}, Case{"check", 1}}) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        // The engine reads the variable as it is made.
        destroy();
        std::filesystem::remove(temp_.file("game.log"));
        testsupport::ScopedEnv redraw("VH_REDRAW", c.value);
        build();
        prepareApp_ = nullptr;
        quitAtFrame(5);
        EXPECT_EQ(run("-log"), 0);
        EXPECT_GE(record_.drawnFrames.size(), 5u);
        int lines = 0;
        for (const std::string& line : linesOf(logText()))
            lines += line.rfind("REDRAW CHECK ON", 0) == 0;
        EXPECT_EQ(lines, c.lines) << logText();
        // The record is reset so the next case starts with no frames.
        record_ = AppRecord();
    }
}

TEST_F(EngineLoop, UpdateGoesOnButDrawWaitsWhileTheDisplayIsLost)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 2)
                presenter_->setLost(true);
            if (context->frameNumber == 4)
                presenter_->setLost(false);
        };
    });
    quitAtFrame(5);
    run();
    ASSERT_GE(record_.frames.size(), 6u);
    // Lost in update 2 and back in update 4: frames 2 and 3 are updated but neither drawn nor
    // presented, leaving four presents for frames 0, 1, 4 and 5.
    EXPECT_EQ(record_.drawnFrames, (std::vector<uint64_t>{0, 1, 4, 5}));
    EXPECT_EQ(presenter_->presents(), 4);
    // The frame counter counts every updated frame, drawn or not.
    EXPECT_EQ(engine_->getFrameCounter(), record_.frames.size());
}

TEST_F(EngineLoop, TheFrameFillsTheTimingRings)
{
    quitAtFrame(3);
    run();
    // Ring 5 holds the real time between frame starts.
    const TimingRing* elapsed = engine_->getTimingRing(5);
    ASSERT_NE(elapsed, nullptr);
    EXPECT_GE(elapsed->getLast(), kInterval60);
    EXPECT_LE(elapsed->getLast(), kInterval60 + kSlack);
    EXPECT_EQ(engine_->getTimingRing(0)->getLast(), 0);
    EXPECT_EQ(elapsed->getDivisor(), 1);
    EXPECT_GT(engine_->getFrameRate(), 0.0f);
}

// The benchmark reads the frame times file while the program runs: every frame
// run leaves a whole line, numbered as the frame, with its start and the times
// of its parts.
TEST_F(EngineLoop, TheFrameTimesVariableGetsALinePerFrameWhileTheLoopRuns)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("frames.txt");
    // The variable names the file; it is set before run so the engine reads it, and unset
    // afterwards so later tests run without it.
    setenv(dxdriver::FrameTimesFile::kVariable, path.c_str(), 1);
    std::vector<std::string> seenDuringRun;
    prepareApp([&](TestApplication& app) {
        app.onUpdate = [&](engine::UpdateContext* context) {
            if (context->frameNumber == 3)
                seenDuringRun = linesOf(testsupport::TempDir::read(path));
        };
    });
    quitAtFrame(5);
    run();
    unsetenv(dxdriver::FrameTimesFile::kVariable);

    // Frames 0 to 2 were on file when frame 3 updated.
    ASSERT_EQ(seenDuringRun.size(), 3u);
    const std::vector<std::string> lines = linesOf(testsupport::TempDir::read(path));
    ASSERT_EQ(lines.size(), record_.frames.size());
    long long previousStart = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        unsigned long long number = 0;
        long long start = 0, parts[6] = {};
        // Each line holds eight numbers: the frame number, its start and six part times.
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "%llu %lld %lld %lld %lld %lld %lld %lld", &number, &start, &parts[0],
                              &parts[1], &parts[2], &parts[3], &parts[4], &parts[5]),
                  8)
            << lines[i];
        EXPECT_EQ(number, i);
        // Starts never go backwards and no part time is negative.
        EXPECT_GE(start, previousStart);
        previousStart = start;
        for (long long part : parts)
            EXPECT_GE(part, 0) << lines[i];
    }
}

TEST_F(EngineLoop, AFrameTimesFileThatCannotBeMadeLeavesTheLoopAlone)
{
    testsupport::TempDir dir;
    // The folder "missing" does not exist, so the file cannot be opened and the run must go on
    // without it.
    const std::string path = dir.file("missing/frames.txt");
    setenv(dxdriver::FrameTimesFile::kVariable, path.c_str(), 1);
    quitAtFrame(3);
    EXPECT_EQ(run(), 0);
    unsetenv(dxdriver::FrameTimesFile::kVariable);
    EXPECT_GE(record_.frames.size(), 4u);
    EXPECT_FALSE(testsupport::TempDir::exists(path));
}

TEST_F(EngineLoop, EveryFrameCarriesTheDetailLevelIntoItsUpdateAndDrawContexts)
{
    prepareApp([this](TestApplication& app) {
        app.onInit = [](engine::Engine* engine) { engine->setDetailLevel(2); };
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 1)
                engine_->setDetailLevel(1);
        };
    });
    quitAtFrame(2);
    run();
    ASSERT_EQ(record_.frames.size(), 3u);
    // A change in an update reaches that frame's draw and the next update.
    EXPECT_EQ(record_.frames[0].detailLevel, 2);
    EXPECT_EQ(record_.frames[1].detailLevel, 2);
    EXPECT_EQ(record_.frames[2].detailLevel, 1);
    EXPECT_EQ(record_.drawnDetailLevels, (std::vector<int>{2, 1, 1}));
}

TEST_F(EngineLoop, ClosingTheWindowEndsTheRunWithZero)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 1)
                events_->pushType(EventType::Close);
        };
    });
    EXPECT_EQ(run(), 0);
    // Frames 0 and 1 both run before the close is handled.
    EXPECT_GE(record_.frames.size(), 2u);
}

TEST_F(EngineLoop, QuitCarriesItsExitCodeAndIsIgnoredBeforeTheRun)
{
    // A quit before run neither queues an event nor carries its code 9 into the run.
    engine_->quit(9);
    EXPECT_EQ(events_->pending(), 0u);
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext*) { engine_->quit(7); };
    });
    // Every update quits with 7, and the run returns that code.
    EXPECT_EQ(run(), 7);
}

TEST_F(EngineLoop, QuitRequestSignalQuitsWithZero)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 1)
                engine_->quitRequestSignal.emit();
        };
    });
    EXPECT_EQ(run(), 0);
}

// A sound system that registers nothing and makes no handles; it only counts purgeUnused calls, so
// the test can see the shutdown purge happen once.
class CountingSoundSystem : public engine::SoundSystem {
public:
    bool isRegistered(const std::string&) override { return false; }
    bool registerStatic(const std::string&, engine::RandomAccessInputStream*) override { return false; }
    bool registerStream(const std::string&, engine::RandomAccessInputStream*) override { return false; }
    simplesound::SoundHandle* createHandle(const std::string&, bool, int) override { return nullptr; }
    void purgeUnused() override { ++purges; }
    int purges = 0;
};

TEST_F(EngineLoop, ShutdownEndsTheApplicationThenTheTimerDisplayAndSounds)
{
    CountingSoundSystem sound;
    // The counting system is a local, so it is removed again once the run is over.
    engine::setSoundSystem(&sound);
    quitAtFrame(2);
    run();
    engine::setSoundSystem(nullptr);

    // Shutdown is the last application call, made while the timer still ran; afterwards the timer
    // reads 0, the display is down, the window gone and the application deleted and detached.
    EXPECT_EQ(record_.calls.back(), "shutdown");
    EXPECT_GT(record_.ticksAtShutdown, 0);
    EXPECT_EQ(engine_->getTicks(), 0);
    EXPECT_FALSE(presenter_->isSetUp());
    EXPECT_FALSE(window_->exists());
    EXPECT_TRUE(record_.deleted);
    EXPECT_EQ(engine_->getApplication(), nullptr);
    EXPECT_EQ(sound.purges, 1);
}

TEST_F(EngineLoop, TheWindowHasTheConfiguredClientSizeTitleIconAndTheGamesClass)
{
    bool checked = false;
    // The checks run inside init, where the window must already exist with the configured size,
    // title and icon; checked proves init was reached.
    prepareApp([this, &checked](TestApplication& app) {
        app.onInit = [this, &checked](engine::Engine* engine) {
            EXPECT_TRUE(window_->exists());
            EXPECT_EQ(window_->clientSize(), (plat::Size{800, 600}));
            EXPECT_EQ(window_->title(), "Test Game");
            EXPECT_EQ(window_->icon(), 203);
            EXPECT_EQ(window_->className(), "Tavro");
            EXPECT_TRUE(window_->isVisible()); // the display shows it
            EXPECT_EQ(engine->getWidth(), 800);
            EXPECT_EQ(engine->getHeight(), 600);
            EXPECT_NE(engine->getWindow(), nullptr);
            EXPECT_FALSE(engine->isFullScreen());
            checked = true;
        };
    });
    // Quitting at frame 0 is enough, since the checks happen before the loop.
    quitAtFrame(0);
    run();
    EXPECT_TRUE(checked);
}

TEST_F(EngineLoop, SwitchingToFullScreenDropsPendingInput)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 1) {
                // A key queued just before the switch to full screen is discarded, once.
                events_->pushKey(EventType::KeyDown, 'A');
                engine_->setFullScreen(true);
                EXPECT_TRUE(engine_->isFullScreen());
                EXPECT_TRUE(engine_->getWindowConfig().fullScreen);
            }
        };
    });
    quitAtFrame(2);
    run();
    EXPECT_EQ(events_->discards(), 1);
}

// --- single instance and switches --------------------------------------------

TEST_F(EngineLoop, ASecondCopyEndsWithZeroBeforeAnyWindow)
{
    // The process back end reports another copy running, so the run ends after claiming the
    // product name, with no application, window or display made.
    process_->setInstanceResult(plat::Process::Instance::AlreadyRunning);
    EXPECT_EQ(run("-log"), 0);
    EXPECT_EQ(process_->claimedProduct(), "Glimmerock");
    EXPECT_EQ(applicationsMade_, 0);
    EXPECT_FALSE(window_->exists());
    EXPECT_EQ(presenter_->setups(), 0);
}

TEST_F(EngineLoop, TheNotifyOfASecondCopyRestoresAndRaisesAMinimisedWindow)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 1)
                events_->pushType(EventType::Minimise);
        };
    });
    // The first time the event wait finds no event, a notify from a second copy is queued.
    events_->onEmptyWait = [this] {
        events_->onEmptyWait = nullptr;
        events_->pushType(EventType::Notify);
    };
    quitAtFrame(3);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(window_->raises(), 2); // when it first appeared, and for the notify
    EXPECT_FALSE(window_->isMinimised());
    EXPECT_NE(std::find(record_.calls.begin(), record_.calls.end(), "restore"), record_.calls.end());
    EXPECT_GE(record_.frames.size(), 4u);
}

TEST_F(EngineLoop, TheNotifyRaisesAWindowThatIsNotMinimised)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 1)
                events_->pushType(EventType::Notify);
        };
    });
    quitAtFrame(2);
    run();
    EXPECT_EQ(window_->raises(), 2); // when it first appeared, and for the notify
    EXPECT_EQ(std::find(record_.calls.begin(), record_.calls.end(), "restore"), record_.calls.end());
}

// The display restores the window it is told to restore, and the window
// system then reports that restore as well; the game used to hear of it twice
// (three times with a second notify before the report).
TEST_F(EngineLoop, RestoreFiresOnceWhenASecondCopyRestoresAMinimisedWindow)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 1)
                events_->pushType(EventType::Minimise);
        };
    });
    // The fake window pushes a Restore event whenever it is restored, so each notify's restore
    // comes back as an event.
    window_->setOnRestored([this] { events_->pushType(EventType::Restore); });
    events_->onEmptyWait = [this] {
        events_->onEmptyWait = nullptr;
        events_->pushType(EventType::Notify);
        events_->pushType(EventType::Notify);
    };
    quitAtFrame(4);
    EXPECT_EQ(run(), 0);
    // Two notifies and the reported restore still give the application a single restore, while the
    // window is raised for each notify.
    EXPECT_EQ(std::count(record_.calls.begin(), record_.calls.end(), "restore"), 1);
    EXPECT_EQ(window_->raises(), 3); // when it first appeared, and for each notify
    EXPECT_EQ(presenter_->setups(), 2);
    EXPECT_GE(record_.frames.size(), 5u);
}

// A restore the user makes after the first one is told again.
TEST_F(EngineLoop, EveryMinimiseIsFollowedByOneRestore)
{
    prepareApp([this](TestApplication& app) {
        app.onUpdate = [this](engine::UpdateContext* context) {
            if (context->frameNumber == 1 || context->frameNumber == 3)
                events_->pushType(EventType::Minimise);
        };
    });
    window_->setOnRestored([this] { events_->pushType(EventType::Restore); });
    // Left set, this hook pushes a Restore every time the event wait finds the queue empty, so
    // both minimises end in a restore.
    events_->onEmptyWait = [this] { events_->pushType(EventType::Restore); };
    quitAtFrame(5);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(std::count(record_.calls.begin(), record_.calls.end(), "minimise"), 2);
    EXPECT_EQ(std::count(record_.calls.begin(), record_.calls.end(), "restore"), 2);
}

// One command line and what it must lead to: the application calls made in order, whether the
// single-instance claim is made and whether the window is created.
struct SwitchCase {
    const char* name;
    const char* commandLine;
    std::vector<std::string> calls;
    bool claimsInstance;
    bool windowMade;
};

class EngineSwitches : public EngineFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(EngineSwitches, ChooseTheEntryOfTheApplication)
{
    const SwitchCase& c = GetParam();
    // A run that reaches the loop ends at its first frame.
    quitAtFrame(0);
    EXPECT_EQ(run(c.commandLine), 0);
    EXPECT_EQ(record_.calls, c.calls);
    EXPECT_EQ(!process_->claimedProduct().empty(), c.claimsInstance);
    EXPECT_EQ(window_->title() == "Test Game", c.windowMade); // the title is kept after destruction
    EXPECT_FALSE(window_->exists()); // destroyed when the run ends
    // The application goes with the engine even when it never ran.
    destroy();
    EXPECT_TRUE(record_.deleted);
}

// Preview and list only configure yet claim the instance; settings, with or without a parent
// handle, and the screen saver skip the claim, and only the screen saver and the game make the
// window.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineSwitches,
    ::testing::Values(
        SwitchCase{"preview", "/p 1234", {"configure"}, true, false},
        SwitchCase{"list", "-l", {"configure"}, true, false},
        SwitchCase{"settingsForeground", "/c", {"configure", "showSettings 0"}, false, false},
        SwitchCase{"settingsParent", "/c:123", {"configure", "showSettings 123"}, false, false},
        SwitchCase{"screenSaver", "-s", {"configure", "runScreenSaver"}, false, true},
        SwitchCase{"screenSaverUpper", "/S", {"configure", "runScreenSaver"}, false, true},
        SwitchCase{"game", "-log", {"configure", "init", "update 0", "shutdown"}, true, true}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(EngineLoop, TheScreenSaverSwitchIgnoresARunningCopy)
{
    // Even with another copy running, -s still runs the screen saver, since that entry makes no
    // claim.
    process_->setInstanceResult(plat::Process::Instance::AlreadyRunning);
    EXPECT_EQ(run("-s"), 0);
    EXPECT_EQ(record_.calls, (std::vector<std::string>{"configure", "runScreenSaver"}));
}

struct LogSwitchCase {
    const char* commandLine;
    bool logging;
};

class EngineLogSwitch : public EngineFixture, public ::testing::WithParamInterface<LogSwitchCase> {};

TEST_P(EngineLogSwitch, TurnsLoggingOnOrOff)
{
    quitAtFrame(0);
    run(GetParam().commandLine);
    EXPECT_EQ(engine_->isLogging(), GetParam().logging);
}

// The switch is matched without regard to case, with '-' or '/', and among other switches;
// -quorbelt also turns logging on, while -logx and an empty line leave it off.
INSTANTIATE_TEST_SUITE_P(Cases, EngineLogSwitch,
                         ::testing::Values(LogSwitchCase{"-log", true}, LogSwitchCase{"/LOG", true},
                                           LogSwitchCase{"-Log -fps:30", true}, LogSwitchCase{"-quorbelt", true},
                                           LogSwitchCase{"", false}, LogSwitchCase{"-logx", false}));

TEST_F(EngineLoop, AnEmptyTitleIsAnInvalidConfiguration)
{
    prepareApp([](TestApplication& app) { app.config.title.clear(); });
    // run must throw engine::Exception with this message before any window or display is made.
    try {
        run();
        FAIL() << "no exception";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Invalid configuration.");
    }
    EXPECT_FALSE(window_->exists());
    EXPECT_EQ(presenter_->setups(), 0);
}

// --- ticks ------------------------------------------------------------------

TEST(HighResTimer, TicksAreExactAndMonotonicPastTheOverflowOfTheProduct)
{
    // A clock counting 1e9 per second; ticks are counted from the start reading of 12345.
    plat::FakeClock clock(1000000000u); // nanoseconds, as the system clock
    clock.set(12345);
    dxdriver::HighResTimer timer;
    EXPECT_EQ(timer.ticks(), 0); // not started
    timer.start(clock);
    EXPECT_EQ(timer.ticks(), 0);

    // counts x 65535 passes 2^64 after about 78 hours of nanoseconds.
    const uint64_t wrap = std::numeric_limits<uint64_t>::max() / 65535u;
    // Elapsed counts just below, at and past wrap, where elapsed x 65535 no longer fits in 64
    // bits; the exact value is worked out in 128 bits, and ticks must match it and never fall.
    int64_t previous = 0;
    for (uint64_t elapsed : {wrap - 1000000000u, wrap - 1, wrap, wrap + 1, wrap + 1000000000u, 4 * wrap}) {
        clock.set(12345 + elapsed);
        const int64_t ticks = timer.ticks();
        const auto exact = static_cast<int64_t>(static_cast<unsigned __int128>(elapsed) * 65535u / 1000000000u);
        EXPECT_EQ(ticks, exact) << elapsed;
        EXPECT_GE(ticks, previous) << elapsed;
        previous = ticks;
    }
}

TEST(HighResTimer, ACounterThatRunsBackwardsDoesNotTurnTicksBack)
{
    // A clock of 1e6 counts per second, so going from 5000000 to 6000000 is one second, 65535
    // ticks.
    plat::FakeClock clock(1000000u);
    clock.set(5000000);
    dxdriver::HighResTimer timer;
    timer.start(clock);
    clock.set(6000000);
    const int64_t oneSecond = timer.ticks();
    EXPECT_EQ(oneSecond, 65535);
    // A reading below the last one, and even below the start, leaves ticks where they were; stop
    // resets them to 0.
    clock.set(5500000);
    EXPECT_EQ(timer.ticks(), oneSecond);
    clock.set(1000); // below the start reading
    EXPECT_EQ(timer.ticks(), oneSecond);
    timer.stop();
    EXPECT_EQ(timer.ticks(), 0);
}

} // namespace
} // namespace enginetest
