// A small program on the engine's real entry, for the engine's process tests.
// It records what the engine asks of it as lines "<pid> <what>" in the file
// named by VH_TEST_MARKERS, and takes its orders from the command line:
//   -frames:N     quit(0) after N frames
//   -fps:N        target frame rate (default 60)
//   -crash        read through a null pointer in the second frame
//   -badconfig    leave the title empty
// It also quits (0) once the file named by VH_TEST_QUIT_FILE exists, and
// gives up with exit code 3 after a minute. Its 60th frame is marked
// ("frame 60"), so that a test can wait for frames to have run.
#include "dxdriver/CreateApplication.h"
#include "engine/CmdLineParser.h"
#include "engine/Engine.h"
#include "engine/UpdateContext.h"
#include "tests/platform/GraphicsLibraries.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void mark(const std::string& what)
{
    const char* path = std::getenv("VH_TEST_MARKERS");
    if (path == nullptr || *path == '\0')
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%d %s\n", static_cast<int>(getpid()), what.c_str());
        std::fclose(file);
    }
}

volatile std::uintptr_t gNowhere = 0;

__attribute__((noinline, no_sanitize("address", "undefined"))) int readNowhere()
{
    return *reinterpret_cast<volatile int*>(gNowhere);
}

class TestApp : public engine::Application, public sigslot::HasSlots {
public:
    TestApp() { mark("createApplication"); }
    ~TestApp() override { mark("deleted"); }

    void configure(engine::WindowConfig& config) override
    {
        mark("configure");
        engine::CmdLineParser* options = engine::getEngine()->getCmdLineParser();
        config.title = options->has("badconfig") ? "" : "Engine Test";
        config.iconId = 203;
        config.width = 800;
        config.height = 600;
        config.targetFps = options->hasValue("fps") ? std::atoi(options->getValue("fps")) : 60;
        frameLimit_ = options->hasValue("frames") ? std::atoll(options->getValue("frames")) : 0;
        crash_ = options->has("crash");
    }

    void init(engine::Engine* engine) override
    {
        mark("init");
        engine_ = engine;
        engine->createDisplay(false);
        mark("size " + std::to_string(engine->getWidth()) + " " + std::to_string(engine->getHeight()));
        engine->updateSignal.connect(this, &TestApp::onUpdate);
        engine->restoreSignal.connect(this, &TestApp::onRestore);
        engine->minimiseSignal.connect(this, &TestApp::onMinimise);
        startTicks_ = engine->getTicks();
    }

    void runScreenSaver(engine::Engine*) override { mark("runScreenSaver"); }

    void showSettings(engine::InstanceHandle, engine::WindowHandle parent) override
    {
        mark("showSettings " + std::to_string(reinterpret_cast<std::uintptr_t>(parent)));
    }

    void shutdown() override
    {
        mark("frames " + std::to_string(frames_) + " ticks " + std::to_string(lastTicks_ - startTicks_));
        mark("shutdown");
        // The leak checker must still see the graphics libraries SDL opened.
        testing_support::pinLoadedGraphicsLibraries();
    }

private:
    static constexpr long long kMarkedFrame = 60;

    void onUpdate(engine::UpdateContext* context)
    {
        ++frames_;
        lastTicks_ = engine_->getTicks();
        if (frames_ == kMarkedFrame)
            mark("frame " + std::to_string(kMarkedFrame));
        if (crash_ && context->frameNumber == 1)
            std::printf("%d\n", readNowhere());
        if (frameLimit_ > 0 && frames_ == frameLimit_)
            engine_->quit(0);
        const char* quitFile = std::getenv("VH_TEST_QUIT_FILE");
        struct stat info;
        if (quitFile != nullptr && *quitFile != '\0' && stat(quitFile, &info) == 0)
            engine_->quit(0);
        if (lastTicks_ - startTicks_ > 60 * engine_->getTicksPerSecond())
            engine_->quit(3);
    }

    void onRestore() { mark("restore"); }
    void onMinimise() { mark("minimise"); }

    engine::Engine* engine_ = nullptr;
    long long frameLimit_ = 0;
    long long frames_ = 0;
    bool crash_ = false;
    int64_t startTicks_ = 0;
    int64_t lastTicks_ = 0;
};

} // namespace

engine::Application* createApplication()
{
    return new TestApp();
}
