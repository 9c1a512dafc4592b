/*
 * Runs the program on top of the plat back ends. The constructor checks them, sets a fallback
 * debug output and restarts the crash log. run parses the command line, claims the single instance
 * and builds and configures the application. For the special starts it returns early; otherwise it
 * opens the window and enters the main loop. The loop drains events, runs a frame when its due
 * tick comes and waits otherwise. Each frame updates, draws, presents and records its timings.
 * shutdown and the destructor release the application, display and services, each guarding against
 * what the other has already done.
 */
#include "dxdriver/EngineImpl.h"

#include "dxdriver/RegistryStore.h"

#include "dxdriver/CrashLog.h"
#include "dxdriver/ThreadImpl.h"
#include "engine/Exception.h"
#include "engine/Font.h"
#include "engine/Random.h"
#include "engine/SoundSystem.h"
#include "engine/TempBuffer.h"
#include "engine/UpdateContext.h"

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dxdriver {

namespace {

bool debugOutputRequested()
{
    const char* value = std::getenv("VH_DEBUG_OUTPUT");
    // Set and non-empty but not exactly "0" turns it on, so "1" and "no" both enable it.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// Destroys the window when the run leaves, after the display that shows it.
class WindowScope {
public:
    // The callback runs exactly once, from the destructor, so every return from run and every
    // exception after this point closes the window. Copying is deleted so that it cannot run
    // twice.
    explicit WindowScope(std::function<void()> close) : close_(std::move(close)) {}
    ~WindowScope() { close_(); }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    std::function<void()> close_;
};

} // namespace

EngineImpl::EngineImpl(PlatformBackends backends, Options options)
    : backends_(std::move(backends)), options_(std::move(options)),
      mainThread_(std::this_thread::get_id()), cursorStack_(backends_.cursors.get())
{
    if (!backends_.complete())
        throw engine::Exception("EngineImpl needs a clock, process, window, presenter and event queue.");
    // The standard-error writer is only a fallback: a debugOutput passed in the options is never
    // replaced.
    if (!options_.debugOutput && debugOutputRequested()) {
        options_.debugOutput = [](const char* text, std::size_t length) {
            std::fwrite(text, 1, length, stderr);
        };
    }
    CrashLog::instance().reset();
    // Fonts are the engine's bitmap fonts.
    setFontFactory(&engine::Font::create);
}

EngineImpl::~EngineImpl()
{
    log("\nHIGH WATER MARK FOR STRING TEMP BUFFERS: %d\n", getTempBufferPeak());
    // Destruction goes on even when threads outlive the wait; only their count is logged.
    if (!waitForThreads(options_.threadWait))
        log("%d threads still running as the engine ends\n", ThreadImpl::runningCount());

    // The application is still here when the run ended before its init or
    // through an exception.
    delete application_;
    application_ = nullptr;
    releaseCoreResources();
    RegistryStore::closeAll();

    // shutdown has usually closed the display already, so the check keeps it from being closed
    // twice.
    if (displayExists())
        closeDisplay();
    timer_.stop();
    disconnectAll();
    CrashLog::instance().close();
}

// --- run --------------------------------------------------------------------

int EngineImpl::run(const char* commandLine, engine::InstanceHandle instance)
{
    // Cleared first, so from here on quit posts a quit event instead of doing nothing.
    notStarted_ = false;
    instance_ = instance;
    cmdLine_.parse(commandLine ? commandLine : "");
    setLogging(cmdLine_.has("log") || cmdLine_.has("quorbelt"));

    const std::string product = getProductName();
    instanceUnclaimed_ = cmdLine_.has("s") || cmdLine_.has("c");
    // A run that skipped the claim never checks; AlreadyRunning returns 0 before any application
    // exists, and Unchecked is logged and then goes on as if first.
    if (!instanceUnclaimed_) {
        switch (process().claimSingleInstance(product)) {
        case plat::Process::Instance::AlreadyRunning:
            return 0;
        case plat::Process::Instance::Unchecked:
            log("Single instance check failed: %s\n", process().errorText().c_str());
            break;
        case plat::Process::Instance::First:
            break;
        }
    }

    timer_.start(clock());
    // Once, before any thread draws a number: the workers derive their seeds from it.
    engine::seedRandomAtStartUp(&cmdLine_);

    // A missing factory, or one returning null, throws before the window scope exists, so no
    // window is destroyed on that path.
    application_ = options_.createApplication ? options_.createApplication() : nullptr;
    if (!application_)
        throw engine::Exception("No application was created.");
    application_->configure(config_);
    if (config_.title.empty())
        throw engine::Exception("Invalid configuration.");

    // Made after the checks that throw on a bad application and before any window exists, so every
    // later exit closes the display and then destroys the window.
    WindowScope windowScope([this] {
        if (displayExists())
            closeDisplay();
        window().destroy();
    });

    if (cmdLine_.has("s")) {
        createWindow();
        application_->runScreenSaver(this);
        // The screen saver entry shows nothing and makes no display, which
        // the main loop needs: the run ends here as for "p" and "l".
        return 0;
    }
    if (cmdLine_.has("p") || cmdLine_.has("l"))
        return 0;
    if (cmdLine_.has("c")) {
        engine::WindowHandle parent = nullptr;
        // The value is read as a decimal number; without one the settings get a null parent.
        if (cmdLine_.hasValue("c"))
            parent = engine::windowHandleFromNumber(std::strtoull(cmdLine_.getValue("c"), nullptr, 10));
        application_->showSettings(instance_, parent);
        return 0;
    }
    createWindow();
    application_->init(this);

    prepareLoop();
    return mainLoop();
}

void EngineImpl::createWindow()
{
    window().setClassName(kWindowClass);
    // A failed creation is only logged: run still goes on to init and the main loop.
    if (!window().create(config_.title, config_.width, config_.height)) {
        log("Could not create the game window (%d x %d)\n", config_.width, config_.height);
        return;
    }
    // Only the low 16 bits of iconId are passed.
    window().setIcon(config_.iconId & 0xFFFF);
}

// --- main loop and frame ----------------------------------------------------

void EngineImpl::prepareLoop()
{
    // Floating-point faults are never trapped: a bad value goes on as NaN or
    // infinity, as the update code expects.
    fedisableexcept(FE_ALL_EXCEPT);

    int64_t reference = 0;
    // With a frequency of 0 the reference stays 0, so the first frame's elapsed time is everything
    // since the timer started, and its step is clamped to 0.33.
    if (displayMonitorFrequency() != 0) {
        // Start on a vertical blank when the raster can be read: wait until
        // the scan line wraps round (at most a tenth of a second).
        int line = displayScanline();
        if (line >= 0) {
            const int64_t giveUp = getTicks() + getTicksPerSecond() / 10;
            for (;;) {
                const int next = displayScanline();
                // Stops once the line number falls (the raster wrapped) or the tenth of a second
                // is used up, whichever comes first.
                if (next < line || getTicks() >= giveUp)
                    break;
                line = next;
            }
        }
        reference = getTicks();
    }
    lastFrameStart_ = reference;

    prepareMouse();
    frameDrawing_.announce(*this);
    // A target of 0 or less gives an interval of 0, so every loop pass that finds the time due
    // runs a frame. For example, 1,000,000 ticks per second at 60 fps gives 16666 ticks.
    frameInterval_ = config_.targetFps > 0 ? getTicksPerSecond() / config_.targetFps : 0;
    frameTimes_ = FrameTimesFile::fromEnvironment();
}

int EngineImpl::mainLoop()
{
    int64_t nextFrameDue = getTicks();
    bool running = true;
    int exitCode = 0;
    // A quit event both stops the loop with its exit code and is still dispatched like any other
    // event.
    const std::function<void(const plat::Event&)> take = [&](const plat::Event& event) {
        if (event.type == plat::EventType::Quit) {
            running = false;
            exitCode = event.exitCode;
        }
        dispatchEvent(event);
    };
    while (running) {
        if (!minimised_) {
            plat::Event event;
            while (running && events().poll(event))
                take(event);
            if (minimised_)
                continue; // minimised during the drain: no frame until restored
            const int64_t now = getTicks();
            // runFrame returns its own start plus the interval, not now plus the interval, so a
            // slow frame leaves the next one already due instead of pushing all later frames back.
            if (now >= nextFrameDue)
                nextFrameDue = runFrame();
            else if (running)
                waitForFrame(nextFrameDue, now, take);
        } else {
            // Nothing to show: block until the window is back or the program ends.
            while (running && minimised_) {
                plat::Event event;
                // A failing wait ends the run with exit code -1 instead of spinning.
                if (!events().wait(event)) {
                    log("The event queue failed while the window was minimised\n");
                    running = false;
                    exitCode = -1;
                    break;
                }
                take(event);
            }
        }
    }
    // Reached once, whether the loop ended by a quit or by a failed wait.
    shutdown();
    return exitCode;
}

void EngineImpl::waitForFrame(int64_t due, int64_t now, const std::function<void(const plat::Event&)>& take)
{
    // About one millisecond in ticks: the last of it before the due time is
    // slept to the tick, the whole milliseconds before it wait for input.
    static const int64_t kLastMillisecond =
        static_cast<int64_t>(static_cast<float>(HighResTimer::kTicksPerSecond) * 0.001f);
    const int64_t left = due - now;
    if (left > kLastMillisecond) {
        // For example, at 1,000,000 ticks per second kLastMillisecond is 1000, and 5500 ticks left
        // gives 4 ms of waiting for input before the final sleep.
        const int64_t ms = (left - kLastMillisecond) * 1000 / getTicksPerSecond();
        plat::Event event;
        // When an event comes, the function returns without sleeping, so the loop drains the rest
        // and checks the time again; a timeout falls through to the sleep.
        if (ms > 0 && events().waitFor(event, static_cast<int>(ms))) {
            take(event);
            return;
        }
    }
    timer_.sleepUntil(due);
}

int64_t EngineImpl::runFrame()
{
    const int64_t frameStart = getTicks();
    if (frameTimes_)
        frameTimes_->mark(FrameTimesFile::kStart);
    const int64_t elapsed = frameStart - lastFrameStart_;
    float timeStep = static_cast<float>(elapsed) / static_cast<float>(getTicksPerSecond());
    // The negated test also catches NaN, so a stall of a third of a second or more, or a bad
    // value, becomes a step of 0.33.
    if (!(timeStep < 0.33f))
        timeStep = 0.33f;

    engine::UpdateContext context;
    context.timeStep = timeStep;
    context.frameNumber = frameCounter_;
    context.root = root_;
    context.detailLevel = getDetailLevel();
    // The context carries the number before the increment, so the first frame is 0.
    ++frameCounter_;

    processCapturedMouse();
    updateSignal.emit(&context);
    const int64_t t1 = getTicks();
    if (frameTimes_)
        frameTimes_->mark(FrameTimesFile::kUpdated);

    // Created and destroyed on every frame, even when the display is not ready and nothing is
    // drawn.
    engine::DrawContext* drawContext = createFrameDrawContext();
    if (displayReady()) {
        drawingFrame_ = true;
        drawSignal.emit(drawContext);
        drawingFrame_ = false;
        finishFrameDrawing();
    }
    const int64_t t2 = getTicks();
    if (frameTimes_)
        frameTimes_->mark(FrameTimesFile::kDrawn);
    if (displayReady())
        presentDisplay();
    const int64_t t3 = getTicks();
    if (frameTimes_)
        frameTimes_->mark(FrameTimesFile::kPresented);
    // Rings 0 and 1 always get 0, and ring 3 gets the flip time only in full screen. Each ring
    // gets exactly one value per frame, so all the rings stay in step.
    if (isFullScreen()) {
        if (displayReady())
            flipDisplay();
        const int64_t t4 = getTicks();
        getTimingRing(0)->push(0);
        getTimingRing(1)->push(0);
        getTimingRing(3)->push(t4 - t3);
    } else {
        getTimingRing(0)->push(0);
        getTimingRing(1)->push(0);
        getTimingRing(3)->push(0);
    }
    getTimingRing(4)->push(t2 - frameStart);
    getTimingRing(5)->push(elapsed);
    getTimingRing(6)->push(t1 - frameStart);
    getTimingRing(7)->push(t2 - t1);
    getTimingRing(8)->push(t3 - t2);

    // Stored after the timings, so the next frame's elapsed time runs from start to start.
    lastFrameStart_ = frameStart;
    destroyFrameDrawContext(drawContext);
    if (frameTimes_)
        frameTimes_->endFrame(context.frameNumber);
    return frameStart + frameInterval_;
}

void EngineImpl::shutdown()
{
    // The application is told to shut down while the display still exists, and is deleted and
    // nulled afterwards, so the destructor's delete finds nothing.
    application_->shutdown();
    timer_.stop();
    if (displayExists())
        closeDisplay();
    delete application_;
    application_ = nullptr;
    purgeSurfaceCache();
    if (engine::SoundSystem* sound = engine::getSoundSystem())
        sound->purgeUnused();
}

void EngineImpl::setTargetFps(int fps)
{
    config_.targetFps = fps;
    log("targetFPS: %d\n", fps);
    // Same formula as prepareLoop; the new interval counts from the next frame, because runFrame
    // adds it to that frame's start.
    frameInterval_ = fps > 0 ? getTicksPerSecond() / fps : 0;
}

void EngineImpl::quit(int exitCode)
{
    // Before run starts, a quit does nothing and posts no event.
    if (notStarted_)
        return;
    events().postQuit(exitCode);
}

// --- threads ----------------------------------------------------------------

engine::Thread* EngineImpl::createThread(engine::Runnable* target)
{
    return new ThreadImpl(target);
}

bool EngineImpl::waitForThreads(std::chrono::milliseconds timeout)
{
    return ThreadImpl::waitForAll(timeout);
}

} // namespace dxdriver
