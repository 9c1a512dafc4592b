/*
 * Converts float samples to a 16-bit PCM WAV image in memory, a 44-byte RIFF header followed by
 * the samples, then writes it to the file in one call. The helpers append values little-endian,
 * whatever the host's byte order.
 */
#include "tools/tunegen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace tunegen {

namespace {
void put16(std::vector<char>& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::vector<char>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void putTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
} // namespace

void WavWriter::write(const std::string& path, const std::vector<float>& samples, int channels,
                      int sampleRate) {
    // The sample count must fill whole frames; e.g. 5 floats cannot be stereo.
    if (channels < 1 || sampleRate < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        throw std::runtime_error("bad WAV layout for " + path);
    }
    if (samples.size() * 2 > 0xffffff00u - 44) {
        throw std::runtime_error("too much audio for one WAV file: " + path);
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size counts everything after the first 8 bytes: the 36 remaining header bytes plus
    // the data.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, static_cast<uint32_t>(channels));
    put32(out, static_cast<uint32_t>(sampleRate));
    // Byte rate, e.g. 44100 × 2 channels × 2 bytes = 176400.
    put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(out, static_cast<uint32_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        // Clamping first keeps the product within int16; -1 maps to -32767.
        auto v = static_cast<int16_t>(std::lround(c * 32767.0f));
        put16(out, static_cast<uint16_t>(v));
    }
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    f.close();
    // Checked after close, so a failed open, write or flush throws.
    if (!f) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace tunegen
