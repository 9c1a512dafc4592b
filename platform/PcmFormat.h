// The shape of a block of PCM samples (channels, samples per second, bits per
// sample) as sound files and sound buffers give it, and the cap on decoded sizes.
#pragma once

#include <cstdint>

namespace plat {

struct PcmFormat {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;

    uint32_t blockAlign() const { return uint32_t(channels) * bitsPerSample / 8; }
    uint32_t bytesPerSecond() const { return blockAlign() * sampleRate; }
    // What the mixer plays: 8-bit unsigned or 16-bit signed samples, one or two
    // channels, kMinRate..kMaxRate samples per second.
    bool isPlayable() const;
    bool operator==(const PcmFormat&) const = default;

    static constexpr uint32_t kMinRate = 100;
    static constexpr uint32_t kMaxRate = 200000;
};

// Decoded sizes read from file headers are computed in 64 bits and never allowed
// above this, so that they always fit the 32-bit sizes of sound buffers.
inline constexpr int64_t kMaxPcmBytes = int64_t(1) << 30;

// frames limited so that frames × blockAlign stays within kMaxPcmBytes;
// a negative count (unknown length) stays negative.
int64_t capPcmFrames(int64_t frames, uint32_t blockAlign);

} // namespace plat
