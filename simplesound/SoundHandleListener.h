// Told by a play handle when its looping sound wraps and when it stops.
#pragma once

namespace simplesound {

class SoundHandle;

class SoundHandleListener {
public:
    virtual void onLoop(SoundHandle* handle) = 0;
    virtual void onStopped(SoundHandle* handle) = 0;

protected:
    ~SoundHandleListener() = default;
};

} // namespace simplesound
