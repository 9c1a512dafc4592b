// An EngineImpl over the fake plat back ends, with a scriptable application.
// The fake clock moves 20 microseconds at every read (the cost of looking at
// it), so the main loop's polling advances time as it does on a real machine.
#pragma once

#include "dxdriver/EngineImpl.h"
#include "engine/DrawContext.h"
#include "engine/UpdateContext.h"
#include "platform/FakeClipboard.h"
#include "platform/FakeClock.h"
#include "platform/FakeCursors.h"
#include "platform/FakeEvents.h"
#include "platform/FakePresenter.h"
#include "platform/FakeProcess.h"
#include "platform/FakeWindow.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// FakeEvents whose wait can run a hook when it finds nothing queued (the test
// makes time pass and queues what the user would do meanwhile).
class ScriptedEvents : public plat::FakeEvents {
public:
    // Run by wait only when the queue is empty, before the plain FakeEvents wait. Tests use it to
    // advance the fake clock and queue input, just as the loop is about to wait.
    std::function<void()> onEmptyWait;

    bool wait(plat::Event& out) override
    {
        // Checking pending() first means queued events are handed out before the hook can change
        // anything.
        if (pending() == 0 && onEmptyWait)
            onEmptyWait();
        return FakeEvents::wait(out);
    }

    // Queues an event with only its type set; every other field keeps its default.
    void pushType(plat::EventType type)
    {
        plat::Event e;
        e.type = type;
        push(e);
    }
    // Queues an Activate event carrying the given active flag.
    void pushActivate(bool active)
    {
        plat::Event e;
        e.type = plat::EventType::Activate;
        e.active = active;
        push(e);
    }
};

// One entry per update call, taken inside the update slot.
struct FrameRecord {
    uint64_t number = 0;
    float timeStep = 0.0f;
    int64_t ticks = 0;       // getTicks() in the update slot
    std::size_t sleeps = 0;  // the clock's sleeps so far (by time and to a moment)
    int detailLevel = 0;     // the update context's
};

// What the application did, kept outside it (the engine deletes it).
struct AppRecord {
    std::vector<std::string> calls;
    std::vector<FrameRecord> frames;
    std::vector<uint64_t> drawnFrames;
    std::vector<int> drawnDetailLevels;  // the draw context's, per drawn frame
    // -1 means init or shutdown never reached the point where these are recorded.
    int64_t ticksAtInitEnd = -1;
    int64_t ticksAtShutdown = -1;
    bool presenterUpAtShutdown = false;
    bool deleted = false;
};

// Records every engine callback it receives into an AppRecord and passes init, update and
// activation on to optional hooks that a test sets.
class TestApplication : public engine::Application, public sigslot::HasSlots {
public:
    // Only a reference is kept, so the record must outlive the application; the fixture's record_
    // member does.
    explicit TestApplication(AppRecord& record) : record_(record) {}
    ~TestApplication() override { record_.deleted = true; }

    // configure copies this whole struct to the engine, so a test that changes it in prepareApp
    // changes what the engine is given.
    engine::WindowConfig config{"Test Game", 203, 60, 800, 600, false, false};
    std::function<void(engine::Engine*)> onInit;
    std::function<void(engine::UpdateContext*)> onUpdate;
    std::function<void(bool)> onActivation;

    void configure(engine::WindowConfig& out) override
    {
        record_.calls.push_back("configure");
        out = config;
    }
    void init(engine::Engine* engine) override
    {
        record_.calls.push_back("init");
        engine_ = engine;
        // The display is created before the slots are connected and before the test's onInit runs.
        engine->createDisplay(false);
        engine->updateSignal.connect(this, &TestApplication::update);
        engine->drawSignal.connect(this, &TestApplication::draw);
        engine->activationSignal.connect(this, &TestApplication::activation);
        engine->restoreSignal.connect(this, &TestApplication::restored);
        engine->minimiseSignal.connect(this, &TestApplication::minimised);
        engine->charSignal.connect(this, &TestApplication::typed);
        if (onInit)
            onInit(engine);
        // Taken after onInit, so the recorded ticks include any fake time the hook spent.
        record_.ticksAtInitEnd = engine->getTicks();
    }
    void runScreenSaver(engine::Engine*) override { record_.calls.push_back("runScreenSaver"); }
    void showSettings(engine::InstanceHandle, engine::WindowHandle parent) override
    {
        record_.calls.push_back("showSettings " + std::to_string(reinterpret_cast<uintptr_t>(parent)));
    }
    void shutdown() override
    {
        record_.calls.push_back("shutdown");
        record_.ticksAtShutdown = engine_->getTicks();
    }

    // The fixture's factory sets both pointers before prepareApp_ runs. A null clock makes update
    // record 0 sleeps.
    plat::FakeClock* clock = nullptr;
    plat::FakePresenter* presenter = nullptr;

private:
    void update(engine::UpdateContext* context)
    {
        FrameRecord frame;
        frame.number = context->frameNumber;
        frame.timeStep = context->timeStep;
        frame.ticks = engine_->getTicks();
        // Both kinds of sleep are counted together, so a frame shows how often the loop has slept
        // so far.
        frame.sleeps = clock ? clock->sleeps().size() + clock->sleepsUntil().size() : 0;
        frame.detailLevel = context->detailLevel;
        record_.frames.push_back(frame);
        record_.calls.push_back("update " + std::to_string(context->frameNumber));
        if (onUpdate)
            onUpdate(context);
    }
    void draw(engine::DrawContext* context)
    {
        // Records the number of the latest update, or 0 before any update, so a test can tell
        // which frame each draw showed.
        record_.drawnFrames.push_back(record_.frames.empty() ? 0 : record_.frames.back().number);
        record_.drawnDetailLevels.push_back(context->detailLevel);
    }
    void activation(bool active)
    {
        record_.calls.push_back(active ? "active" : "inactive");
        if (onActivation)
            onActivation(active);
    }
    void restored() { record_.calls.push_back("restore"); }
    void minimised() { record_.calls.push_back("minimise"); }
    void typed(char c) { record_.calls.push_back(std::string("char ") + c); }

    AppRecord& record_;
    engine::Engine* engine_ = nullptr;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { build(); }
    void TearDown() override { destroy(); }

    // Each fake back end is created, its raw pointer kept, and then its ownership moved into
    // PlatformBackends. Tests drive the fakes through the pointers while the engine owns them.
    void build(dxdriver::ProductInfo product = {"Glimmerock", "1.0", ""})
    {
        dxdriver::PlatformBackends backends;
        auto clock = std::make_unique<plat::FakeClock>(1000000u);
        // Every read of the clock advances it by 20, so polling alone makes time pass.
        clock->setOnRead([](plat::FakeClock& c, int) { c.advance(20); });
        clock_ = clock.get();
        auto process = std::make_unique<plat::FakeProcess>();
        process_ = process.get();
        auto window = std::make_unique<plat::FakeWindow>();
        window_ = window.get();
        auto presenter = std::make_unique<plat::FakePresenter>();
        presenter_ = presenter.get();
        auto events = std::make_unique<ScriptedEvents>();
        events_ = events.get();
        auto cursors = std::make_unique<plat::FakeCursors>();
        cursors_ = cursors.get();
        auto clipboard = std::make_unique<plat::FakeClipboard>();
        clipboard_ = clipboard.get();
        backends.clock = std::move(clock);
        backends.process = std::move(process);
        backends.window = std::move(window);
        backends.presenter = std::move(presenter);
        backends.events = std::move(events);
        backends.cursors = std::move(cursors);
        backends.clipboard = std::move(clipboard);

        dxdriver::EngineImpl::Options options;
        // Runs inside the engine. It counts the applications made, builds one over record_, gives
        // it the clock and presenter, and then applies prepareApp_ last, so the preparation sees
        // the pointers.
        options.createApplication = [this]() -> engine::Application* {
            ++applicationsMade_;
            app_ = new TestApplication(record_);
            app_->clock = clock_;
            app_->presenter = presenter_;
            if (prepareApp_)
                prepareApp_(*app_);
            return app_;
        };
        options.product = product;
        options.logFolder = temp_.path();
        // Debug text is collected into debug_ with its explicit length.
        options.debugOutput = [this](const char* text, std::size_t length) { debug_.append(text, length); };
        options.threadWait = std::chrono::milliseconds(5000);
        engine_ = std::make_unique<dxdriver::EngineImpl>(std::move(backends), std::move(options));
        // Code that reaches the engine through the global finds this one.
        engine::setEngine(engine_.get());
    }

    void destroy()
    {
        // The engine is reset before the global is cleared, so the global still points at it while
        // it is destroyed.
        engine_.reset();
        engine::setEngine(nullptr);
    }

    // Sets up the application the run will make (before run).
    void prepareApp(std::function<void(TestApplication&)> prepare) { prepareApp_ = std::move(prepare); }

    // Quits with code 0 in the update of the given frame.
    void quitAtFrame(uint64_t frame)
    {
        // Chains onto any earlier preparation and wraps the update hook that preparation set, so
        // the test's own update runs before the quit. A later prepareApp call replaces this whole
        // chain.
        auto previous = prepareApp_;
        prepareApp_ = [this, frame, previous](TestApplication& app) {
            if (previous)
                previous(app);
            auto update = app.onUpdate;
            app.onUpdate = [this, frame, update](engine::UpdateContext* context) {
                if (update)
                    update(context);
                if (context->frameNumber == frame)
                    engine_->quit(0);
            };
        };
    }

    // Passes the command line with a null second argument.
    int run(const char* commandLine = "") { return engine_->run(commandLine, nullptr); }

    // Reads game.log from the temporary folder passed to the engine as its log folder.
    std::string logText() const { return testsupport::TempDir::read(temp_.file("game.log")); }

    testsupport::TempDir temp_;
    std::unique_ptr<dxdriver::EngineImpl> engine_;
    plat::FakeClock* clock_ = nullptr;
    plat::FakeProcess* process_ = nullptr;
    plat::FakeWindow* window_ = nullptr;
    plat::FakePresenter* presenter_ = nullptr;
    ScriptedEvents* events_ = nullptr;
    plat::FakeCursors* cursors_ = nullptr;
    plat::FakeClipboard* clipboard_ = nullptr;
    // The engine deletes the application, so this pointer may be stale after run. record_ outlives
    // the application and should be read instead.
    TestApplication* app_ = nullptr;
    AppRecord record_;
    std::string debug_;
    // Counts the factory calls, so a test can see how many applications one run made.
    int applicationsMade_ = 0;
    std::function<void(TestApplication&)> prepareApp_;
};

} // namespace enginetest
