// A sound decoded whole into memory at registration and shared by every play
// handle that plays it; each handle keeps its own read position.
#pragma once

#include "simplesound/SoundDataSource.h"

#include <memory>
#include <vector>

namespace simplesounddx {

class WaveBufferSource : public SoundDataSource {
public:
    WaveBufferSource() = default;
    ~WaveBufferSource() override = default;

    // Decodes the whole file (WAV or Ogg Vorbis); false when it cannot be
    // read or holds no sound.
    bool load(simplesound::ISoundInputStream* stream) override;
    // Copies from *position; at the end either wraps to the start once (loop)
    // or pads with silence and goes back to 0. True when the new position is
    // 0: the sound ended (or the data ended exactly).
    bool read(int32_t bytes, void* destination, bool loop, int32_t* position) override;
    void rewind() override {}
    bool unload() override;
    int32_t getSize() override { return size_; }
    float getDuration() override { return durationOf(size_); }
    bool isStreamed() override { return false; }

    std::shared_ptr<const std::vector<unsigned char>> getSamples() override { return samples_; }
    const unsigned char* data() const { return samples_ ? samples_->data() : nullptr; }

private:
    int32_t size_ = 0;
    // Shared with the voices that play it (never written after the load).
    std::shared_ptr<const std::vector<unsigned char>> samples_;
};

} // namespace simplesounddx
