// A sound decoded on demand from its open file, for long sounds played by a
// streaming handle. One streaming handle at a time reads it.
#pragma once

#include "simplesound/SoundDataSource.h"

namespace simplesounddx {

class FileReaderInt;

class FileStreamSource : public SoundDataSource {
public:
    FileStreamSource() = default;
    ~FileStreamSource() override;

    // Opens the file (WAV or Ogg Vorbis) and keeps it open; the reader holds
    // a reference to the stream.
    bool load(simplesound::ISoundInputStream* stream) override;
    // Decodes bytes; at the end of the file either pads with silence (no
    // loop) or goes on from the start. The position is not used.
    bool read(int32_t bytes, void* destination, bool loop, int32_t* position) override;
    void rewind() override;
    bool unload() override;
    int32_t getSize() override;
    float getDuration() override { return durationOf(getSize()); }
    bool isStreamed() override { return true; }
    // Refuses a second user.
    int32_t addUser(simplesound::SoundHandle* handle) override;

private:
    FileReaderInt* reader_ = nullptr;
};

} // namespace simplesounddx
