/*
 * Runs the game under test one 1/60 s frame at a time, in place of the game's own loop. The
 * constructor switches process-wide state: the working folder, the current engine, VH_HOME and the
 * shared audio mixer. It keeps what it replaced, and the destructor tears down in reverse and puts
 * that back. start parses the seed, builds and initialises the application and sizes the engine
 * from the application's window configuration. frame either waits for background dataset loads or,
 * when paced, sleeps out the frame's wall time. It then updates the game, draws the frame when due
 * and pulls one frame of sound. Input methods set the mouse position, log a line to a bounded
 * history and emit the engine's signals.
 */
#include "tests/player/GameSession.h"

#include "dxdriver/RegistryStore.h"
#include "engine/Random.h"
#include "engine/SoundSystem.h"
#include "engine/StringUtil.h"
#include "engine/WindowConfig.h"
#include "music/BassMusicPlayer.h"
#include "platform/Audio.h"
#include "source/data/VornhelmLoader.h"
#include "source/game/app/CreateVornhelmApp.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/factories/GameFactories.h"
#include "source/tools/VornhelmDebugManager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace player {

namespace {

// The sound of one frame at the mixer's rate.
constexpr uint32_t kFramesOfSound = plat::Audio::kSampleRate / 60;
// A frame's 1/60 s in wall time.
constexpr auto kFramePeriod = std::chrono::microseconds(1000000 / 60);

// Formats a point for the input history, e.g. (12, -3) gives "12,-3".
std::string pointText(engine::Vector2<int> at)
{
    return std::to_string(at.x) + "," + std::to_string(at.y);
}

} // namespace

GameSession::GameSession(const Options& options) : options_(options)
{
    // The home folder is made first, so that VH_HOME and the log path below name a folder that
    // exists.
    std::filesystem::create_directories(options_.home);
    // The store and the log of the platform layer go below VH_HOME.
    setenv("VH_HOME", options_.home.c_str(), 1);
    // The working folder is saved before the switch so that the destructor can return to it.
    previousDir_ = std::filesystem::current_path().string();
    // An archive folder wins over the data folder, e.g. archiveDir "/a" and dataDir "/d" give
    // "/a"; an empty archiveDir gives "/d".
    const std::string folder = options_.archiveDir.empty() ? options_.dataDir : options_.archiveDir;
    std::filesystem::current_path(folder);
    engine_ = std::make_unique<PlayerEngine>((std::filesystem::path(options_.home) / "glimmerock.log").string());
    engine_->setBaseDirectory(folder);
    // The engine that was current is kept so that the destructor can make it current again.
    previousEngine_ = engine::getEngine();
    engine::setEngine(engine_.get());
    // The sound device is the one thing missing: a mixer pulled by hand.
    audio_ = plat::Audio::createManual();
    // The destructor clears this shared mixer again.
    plat::Audio::setShared(audio_);
}

GameSession::~GameSession()
{
    // Teardown runs in reverse of set-up: the application, then the singletons and caches, then
    // the engine itself, and last the store, the shared audio and the working folder.
    if (app_) {
        app_->shutdown();
        delete app_;
        app_ = nullptr;
    }
    releaseVornhelmDebugManager();
    BassMusicPlayer::destroyInstance();
    // Caches are purged while engine_ still lives; reset below destroys it.
    engine_->purgeSurfaceCache();
    if (engine::SoundSystem* sound = engine::getSoundSystem())
        sound->purgeUnused();
    engine_.reset();
    engine::setEngine(previousEngine_);
    dxdriver::RegistryStore::closeAll();
    plat::Audio::setShared(nullptr);
    std::filesystem::current_path(previousDir_);
}

void GameSession::start()
{
    // The seed goes in as a command line, e.g. gameSeed 7 parses "-log -seed:7", so that
    // seedRandomAtStartUp reads it from the parser.
    engine_->getCmdLineParser()->parse(formatString("-log -seed:%u", options_.gameSeed).c_str());
    engine_->setLogging(true);
    engine::seedRandomAtStartUp(engine_->getCmdLineParser());
    registerGameFactories();
    app_ = createVornhelmApp();
    // A null application throws here; app_ stays null and the destructor skips the shutdown.
    if (!app_)
        throw std::runtime_error("the game made no application");
    engine::WindowConfig config;
    // The application fills in the window size, and the engine is sized before init runs.
    app_->configure(config);
    engine_->setSize(config.width, config.height);
    app_->init(engine_.get());
    engine_->frameDrawing().announce(*engine_);
}

void GameSession::waitForLoads()
{
    // steady_clock measures the patience, so changes to the system clock neither cut it short nor
    // stretch it.
    const auto since = std::chrono::steady_clock::now();
    while (VornhelmLoader::busyWorkerCount() > 0) {
        if (std::chrono::steady_clock::now() - since > options_.loadPatience) {
            std::string loads;
            // Busy workers' descriptions are joined with ", "; a patience of 50 ms prints as
            // "0.05" through %g.
            for (const std::string& load : VornhelmLoader::describeBusyWorkers())
                loads += (loads.empty() ? "" : ", ") + load;
            throw std::runtime_error("frame " + std::to_string(frames_) + " waited " +
                                     formatString("%g", options_.loadPatience.count() / 1000.0) +
                                     " s of wall time for the dataset loads to stop working; still working: " +
                                     (loads.empty() ? std::string("(none named)") : loads));
        }
        // The busy count is polled every 0.2 ms rather than waited on.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void GameSession::paceWhileLoading()
{
    // With no load working this returns at once. Before the first frame, frameBegan_ is the
    // clock's epoch, so the sleep ends at once too.
    if (VornhelmLoader::busyWorkerCount() > 0)
        std::this_thread::sleep_until(frameBegan_ + kFramePeriod);
}

void GameSession::frame()
{
    if (options_.paced)
        paceWhileLoading();
    else
        waitForLoads();
    // The frame's start is taken after any wait, so pacing counts 1/60 s from this update.
    frameBegan_ = std::chrono::steady_clock::now();
    engine_->emitUpdate(kFrameTime);
    ++frames_;
    // frames_ is counted first, so with drawEvery 3 frames 3, 6, 9… are drawn, plus any frame
    // after drawNextFrame; drawEvery 0 or 1 draws every frame.
    if (drawNext_ || options_.drawEvery <= 1 || frames_ % static_cast<uint64_t>(options_.drawEvery) == 0) {
        engine_->drawFrame();
        ++framesDrawn_;
    }
    // The request serves one frame only and is cleared whether or not that frame drew.
    drawNext_ = false;
    // Each frame pulls exactly one frame of samples (kFramesOfSound times kChannels values) from
    // the manual mixer, keeping sound in step with game time; the samples are then dropped.
    std::vector<int16_t> sound(kFramesOfSound * plat::Audio::kChannels);
    audio_->render(sound.data(), kFramesOfSound);
}

void GameSession::record(const std::string& input)
{
    inputs_.push_back("frame " + std::to_string(frames_) + ": " + input);
    // Only the last kInputsKept (20) lines stay; the 21st drops the oldest.
    while (inputs_.size() > kInputsKept)
        inputs_.pop_front();
}

void GameSession::moveTo(engine::Vector2<int> at)
{
    pointer_ = at;
    // The mouse position is set before the signal, so receivers that ask the engine for it see
    // this event's point.
    engine_->setMousePosition(at);
    record("move " + pointText(at));
    engine_->mouseMoveSignal.emit(at);
}

void GameSession::buttonDown(engine::Vector2<int> at, bool right)
{
    pointer_ = at;
    engine_->setMousePosition(at);
    record(std::string(right ? "right" : "left") + " down " + pointText(at));
    (right ? engine_->rightDownSignal : engine_->leftDownSignal).emit(at);
}

void GameSession::buttonUp(engine::Vector2<int> at, bool right)
{
    pointer_ = at;
    engine_->setMousePosition(at);
    record(std::string(right ? "right" : "left") + " up " + pointText(at));
    (right ? engine_->rightUpSignal : engine_->leftUpSignal).emit(at);
}

void GameSession::key(int virtualKey)
{
    record("key " + std::to_string(virtualKey));
    {
        // The platform layer hands a key press round from a copy, so that
        // receivers may connect and disconnect meanwhile.
        sigslot::signal1<int> receivers(engine_->keyDownSignal);
        // Receivers that connect or disconnect during the press change the engine's signal, not
        // this copy being emitted.
        receivers.emit(virtualKey);
    }
    engine_->keyUpSignal.emit(virtualKey);
}

void GameSession::typeChar(char c)
{
    record(std::string("type '") + c + "'");
    // Lowercase letters map to their uppercase code, e.g. 'q' gives 'Q'. Other characters go
    // through unsigned char, so a byte above 127 gives 128–255 rather than a negative code.
    const int virtualKey = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
    {
        sigslot::signal1<int> receivers(engine_->keyDownSignal);
        receivers.emit(virtualKey);
    }
    // The character arrives between its key down and its key up.
    engine_->charSignal.emit(c);
    engine_->keyUpSignal.emit(virtualKey);
}

} // namespace player
