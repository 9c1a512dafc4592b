// The real game as the player runs it: the application the game's start
// makes (its registration call, its data folder or archive, its store in a
// fresh VH_HOME), on the player's engine, framed at 1/60 s per frame as fast
// as the machine goes, each frame updated and drawn as the engine draws it.
// Input reaches the game only through the engine's signals, as the platform
// layer delivers them; the last inputs are kept for reports. By default no
// frame runs while a dataset load works on its thread, so that the same
// inputs at the same frames give the same game; a load that does not stop
// working within its patience (wall time) fails the run. Paced, the frames
// go on while a load works, one every 1/60 s of wall time as the game's own
// loop runs them, so a load takes its frames as in the game (and the run is
// no longer the same twice).
#pragma once

#include "engine/Vector2.h"
#include "tests/player/PlayerEngine.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace plat {
class Audio;
}
class VornhelmApp;

namespace player {

class GameSession {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr std::size_t kInputsKept = 20;
    // How long a frame waits for the loads to stop working (wall time): the
    // longest real load takes about 0.1 s (the loading screen's).
    static constexpr std::chrono::seconds kLoadPatience{30};

    struct Options {
        std::string home;      // VH_HOME: the store and the log
        std::string dataDir;   // the game's data folder (its working folder)
        std::string archiveDir;  // when set, the game starts here, beside its archive
        uint32_t gameSeed = 0;   // the game's start seed (-seed)
        // Draws every drawEvery-th frame and each frame drawNextFrame asks
        // for (1: every frame). A frame not drawn leaves the back surface as
        // it was; the next one drawn is compared with the last one drawn.
        int drawEvery = 1;
        bool paced = false;      // frames go on at 1/60 s of wall time while a load works
        std::chrono::milliseconds loadPatience = kLoadPatience;
    };

    explicit GameSession(const Options& options);
    // Shuts the game down as the engine does at the end of a run.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The game's start: seed, application, window configuration, init.
    void start();
    // One frame of 1/60 s (after any pending load has stopped working, or
    // paced): its update, its drawing into the engine's back surface (when
    // due), and the sound the frame made pulled out of the mixer. Throws
    // std::runtime_error, naming the loads, when they do not stop working
    // within the options' loadPatience.
    void frame();
    // The next frame is drawn, whatever the share of frames drawn.
    void drawNextFrame() { drawNext_ = true; }

    // --- input, as the platform layer delivers it -------------------------------------
    void moveTo(engine::Vector2<int> at);
    void buttonDown(engine::Vector2<int> at, bool right);
    void buttonUp(engine::Vector2<int> at, bool right);
    // A key stroke of a virtual-key code (down, then up).
    void key(int virtualKey);
    // A typed character: its key down, the character, its key up.
    void typeChar(char c);

    PlayerEngine& engine() { return *engine_; }
    VornhelmApp* app() const { return app_; }
    uint64_t frameCount() const { return frames_; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    float gameSeconds() const { return static_cast<float>(frames_) * kFrameTime; }
    const std::deque<std::string>& recentInputs() const { return inputs_; }
    const Options& options() const { return options_; }

private:
    void record(const std::string& input);
    void waitForLoads();
    // While a load works: sleeps until 1/60 s of wall time after the last
    // frame began.
    void paceWhileLoading();

    Options options_;
    std::string previousDir_;
    std::unique_ptr<PlayerEngine> engine_;
    engine::Engine* previousEngine_ = nullptr;
    std::shared_ptr<plat::Audio> audio_;
    VornhelmApp* app_ = nullptr;
    uint64_t frames_ = 0;
    uint64_t framesDrawn_ = 0;
    bool drawNext_ = false;
    std::chrono::steady_clock::time_point frameBegan_;
    std::deque<std::string> inputs_;
    engine::Vector2<int> pointer_{0, 0};
};

} // namespace player
