/*
 * Checks formats against the mixer's limits and caps decoded frame counts.
 */
#include "platform/PcmFormat.h"

namespace plat {

bool PcmFormat::isPlayable() const
{
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16)
        && sampleRate >= kMinRate && sampleRate <= kMaxRate;
}

int64_t capPcmFrames(int64_t frames, uint32_t blockAlign)
{
    if (frames < 0 || blockAlign == 0)
        return frames;
    // A blockAlign of 4 allows 2^28 frames.
    const int64_t most = kMaxPcmBytes / blockAlign;
    return frames < most ? frames : most;
}

} // namespace plat
