// Decodes a RIFF WAVE file of 8- or 16-bit PCM (one or two channels) to
// 16-bit samples, reading it from an ISoundInputStream through the platform's
// WAV decoder, which checks every header field against the file.
#pragma once

#include "simplesound/FileReaderInt.h"

#include <memory>
#include <string>

namespace plat {
class PcmDecoder;
}

namespace simplesounddx {

class SoundStreamAudioReader;

class WavFileReader : public FileReaderInt {
public:
    WavFileReader();
    ~WavFileReader() override;

    // A reader opened on stream, or null (and *reason, when given, says why).
    static WavFileReader* create(simplesound::ISoundInputStream* stream, std::string* reason = nullptr);

    bool open(simplesound::ISoundInputStream* stream) override;
    bool close() override;
    int32_t read(void* buffer, int32_t bytes) override;
    int32_t getSampleRate() override { return sampleRate_; }
    int32_t getBitsPerSample() override { return 16; }
    int32_t getRawSize() override { return rawSize_; }
    int32_t getPcmSize() override { return pcmSize_; }
    int32_t getChannels() override { return channels_; }
    void rewind() override;

private:
    SoundStreamAudioReader* reader_ = nullptr; // owned by decoder_
    std::unique_ptr<plat::PcmDecoder> decoder_;
    int32_t sampleRate_ = 0;
    int32_t channels_ = 0;
    int32_t rawSize_ = 0;
    int32_t pcmSize_ = 0;
};

} // namespace simplesounddx
