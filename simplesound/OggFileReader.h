// Decodes an Ogg Vorbis file through libvorbisfile, which reads the file
// through our own callbacks over an ISoundInputStream.
#pragma once

#include "simplesound/FileReaderInt.h"

#include <vorbis/vorbisfile.h>

namespace simplesounddx {

class OggFileReader : public FileReaderInt {
public:
    OggFileReader();
    ~OggFileReader() override;
    OggFileReader(const OggFileReader&) = delete;
    OggFileReader& operator=(const OggFileReader&) = delete;

    // A reader opened on stream, or null when the stream does not open (and
    // *reason, when given, says why).
    static OggFileReader* create(simplesound::ISoundInputStream* stream, std::string* reason = nullptr);

    // Fails for anything but a seekable Ogg Vorbis file of one or two
    // channels at a rate a sound buffer can play; the stream is closed then.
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
    OggVorbis_File file_{};
    simplesound::ISoundInputStream* stream_ = nullptr;
    int32_t sampleRate_ = 0;
    int32_t channels_ = 0;
    int32_t rawSize_ = 0;
    int32_t pcmSize_ = 0;
};

} // namespace simplesounddx
