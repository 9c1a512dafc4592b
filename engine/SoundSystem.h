// What the engine asks of the sound system: registering sounds by name from
// an open stream (kept whole or streamed while playing) and creating play
// handles. The sound system takes its own reference to a stream it keeps.
#pragma once

#include "engine/RandomAccessInputStream.h"

#include <string>

namespace simplesound {
class SoundHandle;
}

namespace engine {

class SoundSystem {
public:
    virtual bool isRegistered(const std::string& name) = 0;
    virtual bool registerStatic(const std::string& name, RandomAccessInputStream* stream) = 0;
    virtual bool registerStream(const std::string& name, RandomAccessInputStream* stream) = 0;
    // A new handle that is not playing yet; null for a name that is not registered.
    virtual simplesound::SoundHandle* createHandle(const std::string& name, bool software,
                                                   int category) = 0;
    // Frees the sound data that no handle uses (the engine's shutdown calls it).
    virtual void purgeUnused() {}
    // Why the last registerStatic or registerStream of the calling thread
    // returned false ("" when the system cannot say).
    virtual std::string getRefusal() { return std::string(); }

protected:
    ~SoundSystem() = default;
};

// The process-wide sound system (null when there is none).
SoundSystem* getSoundSystem();
void setSoundSystem(SoundSystem* system);

} // namespace engine
