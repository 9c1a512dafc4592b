// One voice of a registered sound, as the game holds it: play, pause, stop
// (each after its fade-out when one is set), volume, pitch, pan, looping and
// fade times. Counted: whoever keeps a handle holds a reference; a destroyed
// handle stays valid for its holders but no longer sounds.
#pragma once

#include "engine/Interface.h"

#include <cstdint>
#include <string>

namespace simplesound {

class SoundHandleListener;

class SoundHandle : public virtual engine::Interface {
public:
    // Starts from the current position with the fade-in time.
    virtual void play() = 0;
    virtual void pause() = 0;
    // Plays again after a pause.
    virtual void resume() = 0;
    // With a fade-out time the sound fades out and then stops; otherwise it
    // stops at once and goes back to the start.
    virtual void stop() = 0;
    virtual void rewind() = 0;
    // Stops the voice and frees it; the handle no longer sounds.
    virtual void destroy() = 0;
    // Frequency factor (negative values are ignored).
    virtual void setPitch(float pitch) = 0;
    virtual float getPitch() = 0;
    // -1..1: +1 full left, -1 full right.
    virtual void setPan(float pan) = 0;
    virtual float getPan() = 0;
    // 0..1, applied at the next update.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() = 0;
    virtual bool isPlaying() = 0;
    // Seconds; negative values count as 0.
    virtual void setFadeInTime(float seconds) = 0;
    virtual void setFadeOutTime(float seconds) = 0;
    virtual float getFadeInTime() = 0;
    virtual float getFadeOutTime() = 0;
    virtual void setListener(SoundHandleListener* listener) = 0;
    virtual void clearListener() = 0;
    // Volume category 0..63 of the sound system.
    virtual void setCategory(int32_t category) = 0;
    virtual int32_t getCategory() = 0;
    // The fade-out time is dropped after its next use.
    virtual void setFadeOutOnce() = 0;
    virtual std::string getName() = 0;
    // True for a handle that holds its whole sound, false for a streaming one.
    virtual bool isStatic() = 0;
    // Binds the handle to the registered sound of that name and makes its voice.
    virtual bool attach(const std::string& name, bool software) = 0;
    // Refills, fades and end detection; milliseconds since the last update.
    virtual void update(int32_t milliseconds) = 0;

protected:
    ~SoundHandle() = default;
};

} // namespace simplesound
