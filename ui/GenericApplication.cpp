/*
 * Keeps a process-wide pointer to the most recently constructed application, maps the sound and
 * music switches to full or zero category volume, and owns the sound system it lends to one
 * engine, taking it back before destroying it.
 */
#include "ui/GenericApplication.h"

#include "engine/Engine.h"
#include "simplesound/SimpleSoundDX.h"

namespace {

GenericApplication* g_genericApp = nullptr;

} // namespace

GenericApplication::GenericApplication()
{
    g_genericApp = this;
}

GenericApplication::~GenericApplication()
{
    releaseSound();
    // Cleared only while it still names this object.
    if (g_genericApp == this)
        g_genericApp = nullptr;
}

GenericApplication* getGenericApplication()
{
    return g_genericApp;
}

void GenericApplication::setSoundEnabled(bool on)
{
    if (sound_)
        sound_->setCategoryVolume(kSoundCategory, on ? 1.0f : 0.0f);
}

void GenericApplication::setMusicEnabled(bool on)
{
    if (sound_)
        sound_->setCategoryVolume(kMusicCategory, on ? 1.0f : 0.0f);
}

bool GenericApplication::initSound(engine::Engine* engine)
{
    // A second call first releases the old system.
    releaseSound();
    sound_.reset(simplesounddx::SimpleSoundDX::create(engine ? engine->getWindow() : nullptr));
    if (!sound_) {
        if (engine)
            engine->log("Sound Engine failed to initialize.\n");
        return false;
    }
    if (engine) {
        engine->setSoundSystem(sound_.get());
        soundEngine_ = engine;
        engine->log("Sound Engine initialized.\n");
    }
    return true;
}

void GenericApplication::releaseSound()
{
    if (!sound_)
        return;
    // The engine is told only if it is still the current one.
    if (soundEngine_ && engine::getEngine() == soundEngine_)
        soundEngine_->setSoundSystem(nullptr);
    soundEngine_ = nullptr;
    sound_.reset();
}
