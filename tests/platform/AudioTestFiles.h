// Sound files made by the audio tests themselves: WAV written byte by byte, Ogg
// Vorbis through libvorbisenc, a small ProTracker module built by hand, and
// helpers to measure mixed output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<unsigned char>;

void put16(Bytes& out, uint32_t v);
void put32(Bytes& out, uint32_t v);
void putTag(Bytes& out, const char* tag);

// A canonical PCM WAV file around the given sample bytes.
Bytes makeWav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples);
// 16-bit little-endian bytes of the given samples.
Bytes pcm16(const std::vector<int16_t>& samples);
// frames × channels samples of a sine at amplitude (0..1 of full scale).
std::vector<int16_t> sine(uint32_t frames, uint16_t channels, uint32_t rate, double hz, double amplitude);
// Ogg Vorbis of the given interleaved samples (quality 0.4).
Bytes makeOgg(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples);
// A four-channel ProTracker module: one looped square-wave sample, two orders
// (patterns 0 and 1), eight rows each at speed 3 (60 ms a row), a note on row 0
// and a pattern break on row 7. About 0.96 s without repeat.
Bytes makeModule();

// Root mean square and peak of one channel (0 left, 1 right) of interleaved stereo.
double rms(const std::vector<int16_t>& stereo, int channel, size_t firstFrame = 0, size_t frames = SIZE_MAX);
int peak(const std::vector<int16_t>& stereo);

// A file in the test's temporary folder holding the bytes; removed by the destructor.
class TempFile {
public:
    explicit TempFile(const Bytes& bytes, const std::string& suffix = "");
    ~TempFile();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace audiotest
