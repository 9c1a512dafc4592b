// The base of the game's application object: it starts the sound engine,
// keeps the sound and music switches, and is the one object through which
// buttons and other widgets play their sounds. One instance exists at a time;
// getGenericApplication() reaches it.
#pragma once

#include "engine/Application.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
}
namespace simplesounddx {
class SimpleSoundDX;
}
namespace simplesound {
class SoundHandle;
}

class GenericApplication : public engine::Application {
public:
    // Sound categories of the sound system.
    static constexpr int kSoundCategory = 0;
    static constexpr int kMusicCategory = 1;

    GenericApplication();
    ~GenericApplication() override;
    GenericApplication(const GenericApplication&) = delete;
    GenericApplication& operator=(const GenericApplication&) = delete;

    // Sound effects at full volume or muted (nothing without a sound system).
    virtual void setSoundEnabled(bool on);
    // Music at full volume or muted (nothing without a sound system).
    virtual void setMusicEnabled(bool on);
    // A named sound at a volume and pitch; the play handle or null.
    virtual simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) = 0;

    // Starts the sound system for the engine's window and hands it to the
    // engine; logs the outcome. False when there is no audio device: the game
    // then runs silent.
    bool initSound(engine::Engine* engine);
    // The sound system, null when it did not start.
    simplesounddx::SimpleSoundDX* getSoundSystem() const { return sound_.get(); }

protected:
    // Takes the sound system back from the engine and stops it.
    void releaseSound();

private:
    engine::Engine* soundEngine_ = nullptr;  // the engine holding our sound system
    std::unique_ptr<simplesounddx::SimpleSoundDX> sound_;
};

// The application, or null outside its lifetime.
GenericApplication* getGenericApplication();
