// The shape of a block of PCM sound as sound files and sound buffers describe
// it: the fields of the Windows wave format record, kept with their meanings.
#pragma once

#include <cstdint>

namespace simplesounddx {

struct WaveFormatEx {
    static constexpr uint16_t kFormatPcm = 1;

    uint16_t formatTag = 0;       // kFormatPcm once a sound is loaded
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;  // blockAlign × samplesPerSec
    uint16_t blockAlign = 0;      // channels × bitsPerSample / 8
    uint16_t bitsPerSample = 0;
    uint16_t cbSize = 0;          // no extra bytes

    // 16-bit PCM of the given channels and rate.
    static WaveFormatEx pcm16(int32_t channels, int32_t samplesPerSec)
    {
        WaveFormatEx f;
        f.formatTag = kFormatPcm;
        f.channels = uint16_t(channels);
        f.samplesPerSec = uint32_t(samplesPerSec);
        f.bitsPerSample = 16;
        f.blockAlign = uint16_t(f.channels * f.bitsPerSample / 8);
        f.avgBytesPerSec = uint32_t(f.blockAlign) * f.samplesPerSec;
        f.cbSize = 0;
        return f;
    }
};

} // namespace simplesounddx
