// A program on the engine's real entry that shows the draw tests' scene in
// its window, for the end-to-end display test. It runs in the folder that
// holds the scene's font. Once frames have been shown, it renders the same
// scene off screen through the engine's draw-context factory into
// offscreen.png, saves a screenshot of its back surface as back000.png and
// writes the file "ready"; it quits (0) once the file "quit" exists, and
// gives up with exit code 3 after a minute, or with 4 at once when the
// font cannot be loaded.
#include "dxdriver/CreateApplication.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/FileWriter.h"
#include "engine/UpdateContext.h"
#include "tests/dxdriver/DrawScene.h"
#include "tests/platform/GraphicsLibraries.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr int kReadyFrame = 10;

bool fileExists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

class SceneApp : public engine::Application, public sigslot::HasSlots {
public:
    void configure(engine::WindowConfig& config) override
    {
        config.title = "Draw Scene";
        config.iconId = 203;
        config.width = 800;
        config.height = 600;
        config.targetFps = 30;
    }

    void init(engine::Engine* engine) override
    {
        engine_ = engine;
        engine->createDisplay(false);
        engine->setFilesOnly(true);
        tree_ = drawtest::buildSceneTree(*engine);
        engine->updateSignal.connect(this, &SceneApp::onUpdate);
        engine->drawSignal.connect(this, &SceneApp::onDraw);
        startTicks_ = engine->getTicks();
    }

    void runScreenSaver(engine::Engine*) override {}
    void showSettings(engine::InstanceHandle, engine::WindowHandle) override {}

    void shutdown() override
    {
        tree_ = drawtest::SceneTree();
        // The leak checker must still see the graphics libraries SDL opened.
        testing_support::pinLoadedGraphicsLibraries();
    }

private:
    void onDraw(engine::DrawContext* context) { drawtest::drawSceneFrame(tree_, context); }

    void onUpdate(engine::UpdateContext* context)
    {
        if (!tree_.font) {
            engine_->quit(4);  // the scene is not worth showing without its text
            return;
        }
        if (context->frameNumber == kReadyFrame)
            renderOffScreen();
        if (fileExists("quit"))
            engine_->quit(0);
        if (engine_->getTicks() - startTicks_ > 60 * engine_->getTicksPerSecond())
            engine_->quit(3);
    }

    void renderOffScreen()
    {
        RefPtr<engine::Surface> surface = engine_->createSurface(engine_->getWidth(), engine_->getHeight());
        RefPtr<engine::DrawContext> context = engine_->createDrawContext(surface.get());
        drawtest::drawSceneFrame(tree_, context.get());
        context = nullptr;
        RefPtr<engine::FileWriter> out(new engine::FileWriter("offscreen.png"));
        surface->savePng(out.get());
        out->close();
        engine_->saveScreenshot("back");
        if (std::FILE* ready = std::fopen("ready", "w"))
            std::fclose(ready);
    }

    engine::Engine* engine_ = nullptr;
    drawtest::SceneTree tree_;
    int64_t startTicks_ = 0;
};

} // namespace

engine::Application* createApplication()
{
    return new SceneApp();
}
