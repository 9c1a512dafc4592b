// One voice of a registered sound, as the sound system hands it out: play,
// pause, stop, fades, volume, pan, pitch and looping. The sound system's
// handles implement it; destroy ends a handle and frees it.
#pragma once

#include <string>

namespace simplesound {

class SoundHandleListener;

class SoundHandle {
public:
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // After the fade-out when one is set; then rewinds.
    virtual void stop() = 0;
    virtual void rewind() = 0;
    virtual void destroy() = 0;
    virtual void setPitch(float pitch) = 0;
    virtual float getPitch() = 0;
    virtual void setPan(float pan) = 0;
    virtual float getPan() = 0;
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() = 0;
    virtual bool isPlaying() = 0;
    virtual void setFadeInTime(float seconds) = 0;
    virtual void setFadeOutTime(float seconds) = 0;
    virtual void setListener(SoundHandleListener* listener) = 0;
    virtual void clearListener() = 0;
    virtual void setCategory(int category) = 0;
    virtual int getCategory() = 0;
    virtual void setFadeOutOnce() = 0;
    virtual std::string getName() = 0;
    virtual bool isStatic() = 0;

protected:
    virtual ~SoundHandle() = default;
};

} // namespace simplesound
