/*
 * Shared base of the end-to-end programs. configure fixes the window, and init wires the engine,
 * the random seed, sound and the starter theme before calling the subclass's buildContent.
 * shutdown undoes this, releasing the subclass's part before the theme and sound. The theme-based
 * services go through getTheme, so they switch to the game's theme once loadAndPush succeeds.
 * Subclasses poll goesOn from their updates to end the run.
 */
#include "tests/e2e/HeldApplication.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "resources/ParticleSystem.h"
#include "engine/WindowConfig.h"
#include "simplesound/SimpleSoundDX.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetStack.h"
#include "source/data/ILoadingThread.h"
#include "source/data/IVornhelmDataSet.h"
#include "source/data/VornhelmLoader.h"
#include "source/tools/VornhelmScene.h"
#include "tests/platform/GraphicsLibraries.h"

#include <chrono>
#include <thread>
#include <utility>

HeldApplication::HeldApplication(std::string title, uint32_t seed, bool logging)
    : product_(std::move(title)), seed_(seed), logging_(logging)
{
}

HeldApplication::~HeldApplication() = default;

void HeldApplication::configure(engine::WindowConfig& config)
{
    config.title = product_;
    config.iconId = 203;
    config.width = 800;
    config.height = 600;
    config.targetFps = 30;
}

void HeldApplication::init(engine::Engine* engine)
{
    engine_ = engine;
    if (logging_)
        engine->setLogging(true);
    engine->createDisplay(false);
    engine->setFilesOnly(true);
    setVornhelmApp(this);
    engine::srand(seed_);
    // Without a device this yields null, and the engine then keeps no sound system.
    sound_.reset(simplesounddx::SimpleSoundDX::create(nullptr));
    if (sound_)
        engine->setSoundSystem(sound_.get());
    // Start of the five-minute limit that goesOn checks.
    startTicks_ = engine->getTicks();
    engine->updateSignal.connect(this, &HeldApplication::handleUpdate);
    engine->drawSignal.connect(this, &HeldApplication::handleDraw);
    theme_ = new Theme;
    theme_->load("themes/starter.xml");
    // Runs last because the subclass's content is built with theme_ and may call back into this
    // object.
    buildContent();
}

void HeldApplication::shutdown()
{
    // Disconnecting first stops any update or draw from reaching onUpdate or onDraw while the
    // subclass releases its content.
    disconnectAll();
    releaseContent();
    theme_ = nullptr;
    if (sound_) {
        // The engine's pointer is cleared before the sound object is destroyed, so it never refers
        // to a freed system.
        engine_->setSoundSystem(nullptr);
        sound_.reset();
    }
    setVornhelmApp(nullptr);
    testing_support::pinLoadedGraphicsLibraries();
}

simplesound::SoundHandle* HeldApplication::playSound(const std::string& name, float volume, float pitch)
{
    // The sound plays through the game theme once loaded, otherwise through the starter theme, and
    // no handle is ever returned.
    if (Theme* theme = getTheme())
        theme->playSound(name, volume, pitch);
    return nullptr;
}

ParticleSystem* HeldApplication::spawnEffect(const std::string& name, engine::Container* layer)
{
    return startThemeEffect(getTheme(), getScene(), name, layer);
}

void HeldApplication::spawnEffectAt(const std::string& name, const engine::Vector2<float>& position)
{
    // An empty name spawns nothing, and the position is set only when an effect comes back.
    if (ParticleSystem* effect = name.empty() ? nullptr : spawnEffect(name, nullptr))
        effect->setPosition(position);
}

bool HeldApplication::goesOn()
{
    if (files_.has("quit")) {
        engine_->quit(0);
        return false;
    }
    // The limit is 300 seconds: at 1000 ticks a second, the run quits with code 3 once more than
    // 300000 ticks have passed.
    if (engine_->getTicks() - startTicks_ > 300 * engine_->getTicksPerSecond()) {
        engine_->quit(3);
        return false;
    }
    return true;
}

bool HeldApplication::loadAndPush(const std::string& name)
{
    getDataSetStack();  // the root set first
    RefPtr<ILoadingThread> loader = createDataSetLoader(name);
    if (!loader)
        return false;
    loader->start(VornhelmLoader::kPriorityNormal);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 5 ms until the loader finishes, reports error text, or 60 seconds pass.
    while (!loader->isDone() && loader->errorText().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A reported error and the deadline both end up here and are logged.
    if (!loader->isDone()) {
        engine_->log("the dataset list %s did not load: %s\n", name.c_str(), loader->errorText().c_str());
        return false;
    }
    IVornhelmDataSet* set = loader->takeDataSet();
    if (!set)
        return false;
    set->push();
    // From now on getTheme answers with this theme instead of the starter one.
    gameTheme_ = set->getTheme();
    return true;
}
