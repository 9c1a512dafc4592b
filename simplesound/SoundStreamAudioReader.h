// Lets the platform's WAV reader read an ISoundInputStream: an AudioReader
// that holds a reference to the stream and knows its size.
#pragma once

#include "platform/AudioReader.h"
#include "simplesound/ISoundInputStream.h"

namespace simplesounddx {

class SoundStreamAudioReader : public plat::AudioReader {
public:
    // Takes a reference to stream; size() is -1 when its end cannot be found.
    explicit SoundStreamAudioReader(simplesound::ISoundInputStream* stream);
    ~SoundStreamAudioReader() override;
    SoundStreamAudioReader(const SoundStreamAudioReader&) = delete;
    SoundStreamAudioReader& operator=(const SoundStreamAudioReader&) = delete;

    size_t read(void* buffer, size_t bytes) override;
    bool seek(int64_t offset, int origin) override;
    int64_t tell() const override { return position_; }
    int64_t size() const override { return size_; }
    // Closes the stream (the reference is dropped by the destructor).
    void close();

private:
    simplesound::ISoundInputStream* stream_;
    int64_t size_ = -1;
    int64_t position_ = 0;
};

} // namespace simplesounddx
