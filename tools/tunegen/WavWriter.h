// Writes 16-bit PCM WAV files from float samples in -1..1.
#pragma once

#include <string>
#include <vector>

namespace tunegen {

class WavWriter {
public:
    // `samples` holds `channels` interleaved channels. Values beyond -1..1
    // are clipped. Throws std::runtime_error when the file cannot be written.
    static void write(const std::string& path, const std::vector<float>& samples, int channels,
                      int sampleRate);
};

} // namespace tunegen
