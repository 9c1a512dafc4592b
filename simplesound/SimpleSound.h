// The sound system for sound effects: registered sounds by name, play handles,
// a master volume and 64 category volumes that every handle's gain is
// multiplied by. The engine reaches it through engine::SoundSystem.
#pragma once

#include "engine/SoundSystem.h"
#include "simplesound/ISoundInputStream.h"

#include <cstdint>
#include <string>

namespace simplesound {

class SimpleSound : public engine::SoundSystem {
public:
    static constexpr uint32_t kCategoryCount = 64;

    virtual ~SimpleSound() = default;

    using engine::SoundSystem::registerStatic;
    using engine::SoundSystem::registerStream;

    // True at once when the name is registered (the first data stays).
    // Otherwise decodes the whole sound (Static) or keeps the file open to
    // decode while playing (Stream); false when it cannot be read.
    virtual bool registerStatic(const std::string& name, ISoundInputStream* stream) = 0;
    virtual bool registerStream(const std::string& name, ISoundInputStream* stream) = 0;
    virtual int32_t getSoundCount() = 0;
    // Frees every registered sound that no handle uses.
    virtual void purgeUnused() = 0;
    // Frees the sound of that name unless a handle uses it.
    virtual void unregister(const std::string& name) = 0;
    // 0..1.
    virtual void setMasterVolume(float volume) = 0;
    virtual float getMasterVolume() = 0;
    // index 0..63; 0..1. Any index refreshes the volumes; others change nothing.
    virtual void setCategoryVolume(uint32_t index, float volume) = 0;
    // 1.0 for an index above 63.
    virtual float getCategoryVolume(uint32_t index) = 0;
    virtual void stopAll() = 0;
    // Once a frame with the frame time in milliseconds.
    virtual void update(int32_t milliseconds) = 0;
    // Applies the current master and category volumes to every handle at once.
    virtual void refreshVolumes() = 0;
    // Debug listings through the engine's debug output.
    virtual void dumpSounds() = 0;
    virtual void dumpHandles() = 0;
};

} // namespace simplesound
