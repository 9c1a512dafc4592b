// A pulled input of the mixer besides the voices (the music channels): on every
// mix it adds its next frames, already at the output rate, into the mix buffer.
#pragma once

#include <cstdint>

namespace plat {

class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Runs on the mixing thread with the mixer locked, so it must not call back
    // into the Audio. out holds frames × (left, right) floats in the scale of
    // 16-bit samples; the source adds to them.
    virtual void mixInto(float* out, uint32_t frames) = 0;
};

} // namespace plat
