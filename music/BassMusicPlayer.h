// Plays one piece of music at a time: modules registered by name and WAV, Ogg
// and MP3 files streamed from disk, over the music library table of
// TavroBassInstance. Asking for another piece fades the current one out and
// then starts the new one with its fade-in. A small counted state machine
// (Pause, Play, Stopping, Disabled) drives it; the application updates it
// every frame. One player exists, made on first use.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "music/AbstractState.h"
#include "music/AbstractStateMgr.h"
#include "music/BassMusicClip.h"
#include "music/GameMusicClip.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class TavroBassInstance;

class BassMusicPlayer : public engine::Object {
public:
    // What a state does with each call of the player (see the .cpp for each).
    class BassMusicPlayerState : public AbstractState<BassMusicPlayer> {
    public:
        explicit BassMusicPlayerState(BassMusicPlayer* owner) : AbstractState(owner) {}
        virtual void play(GameMusicClip* clip) = 0;
        virtual bool isPlaying() = 0;
        virtual void pause() = 0;
        virtual void unpause() = 0;
        virtual void stop() = 0;
        // false: to a new DisabledState; true: nothing.
        virtual void setEnabled(bool enabled);
        // The state's name, for logs and tests.
        virtual const char* name() const = 0;
    };
    class PauseState;
    class PlayState;
    class StoppingState;
    class DisabledState;

    // Buffer length asked of the library at start-up, milliseconds.
    static constexpr int kBufferMs = 2000;

    // The player, made on the first call: the library started, no music,
    // in Pause.
    static BassMusicPlayer* instance();
    // Ends the player (its destructor stops the music and lets the library
    // go); the next instance() makes a new one. For shutdown and tests.
    static void destroyInstance();

    ~BassMusicPlayer() override;

    virtual void changeState(BassMusicPlayerState* state);
    virtual void update(engine::UpdateContext* context);

    // Plays the clip (null: nothing). The music already playing and not
    // being stopped goes on unchanged.
    void play(GameMusicClip* clip);
    // The global volume of the music, 0..1: streams and modules alike.
    void setVolume(float volume);
    // Loads a module and registers it under the name (the first one stays).
    void addClip(const std::string& name, const std::string& file);
    BassMusicPlayerState* getState() const { return states_.getState(); }

    GameMusicClip* getCurrentMusic() const { return currentMusic_.get(); }
    GameMusicClip* getNextMusic() const { return nextMusic_.get(); }
    BassMusicClip* getCurrentClip() const { return currentClip_.get(); }
    bool isStopping() const { return stopping_; }
    // The registered module clip of that name, or null.
    BassMusicClip* getClip(const std::string& name);
    TavroBassInstance* getBass() const { return bass_; }

private:
    BassMusicPlayer();
    // Starts currentClip from currentMusic's offset with its loop flag,
    // volume and fade-in.
    void startClip();
    // Frees the stream of a clip that has no module.
    void freeStream(BassMusicClip* clip);

    std::mutex clipsLock_;
    std::map<std::string, RefPtr<BassMusicClip>> clips_;
    RefPtr<GameMusicClip> currentMusic_;
    RefPtr<GameMusicClip> nextMusic_;
    TavroBassInstance* bass_ = nullptr;
    RefPtr<BassMusicClip> currentClip_;
    bool stopping_ = false;
    AbstractStateMgr<BassMusicPlayerState> states_;
};

class BassMusicPlayer::PauseState : public BassMusicPlayerState {
public:
    using BassMusicPlayerState::BassMusicPlayerState;
    void enter() override;
    void play(GameMusicClip* clip) override;
    bool isPlaying() override { return false; }
    void pause() override {}
    void unpause() override;
    void stop() override;
    const char* name() const override { return "Pause"; }
};

class BassMusicPlayer::PlayState : public BassMusicPlayerState {
public:
    using BassMusicPlayerState::BassMusicPlayerState;
    void enter() override;
    void update(engine::UpdateContext* context) override;
    void play(GameMusicClip* clip) override;
    bool isPlaying() override { return true; }
    void pause() override;
    void unpause() override;
    void stop() override;
    const char* name() const override { return "Play"; }
};

class BassMusicPlayer::StoppingState : public BassMusicPlayerState {
public:
    using BassMusicPlayerState::BassMusicPlayerState;
    void enter() override;
    void update(engine::UpdateContext* context) override;
    void play(GameMusicClip* clip) override;
    bool isPlaying() override;
    void pause() override;
    void unpause() override {}
    void stop() override;
    const char* name() const override { return "Stopping"; }
    // Starts nextMusic (or goes to Pause without one).
    virtual void startNext();
};

class BassMusicPlayer::DisabledState : public BassMusicPlayerState {
public:
    using BassMusicPlayerState::BassMusicPlayerState;
    void enter() override;
    void exit() override;
    void play(GameMusicClip* clip) override;
    bool isPlaying() override { return false; }
    void pause() override {}
    void unpause() override {}
    void stop() override;
    void setEnabled(bool enabled) override;
    const char* name() const override { return "Disabled"; }
};
