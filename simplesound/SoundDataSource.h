// The decoded data of one registered sound, shared by its play handles: either
// decoded whole into memory (WaveBufferSource) or decoded on demand from the
// open file (FileStreamSource). Keeps the handles that read it as users, so
// that a sound in use is never freed.
#pragma once

#include "simplesound/ISoundInputStream.h"
#include "simplesound/WaveFormatEx.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace simplesound {
class SoundHandle;
}

namespace simplesounddx {

class SoundDataSource {
public:
    SoundDataSource() = default;
    SoundDataSource(const SoundDataSource&) = delete;
    SoundDataSource& operator=(const SoundDataSource&) = delete;

    virtual bool load(simplesound::ISoundInputStream* stream) = 0;
    // Fills bytes of destination from position on (sources that keep no
    // position of their own use and update *position). Returns true when the
    // end of the sound was reached: without loop the rest is silence; with
    // loop the data goes on from the start.
    virtual bool read(int32_t bytes, void* destination, bool loop, int32_t* position) = 0;
    virtual void rewind() = 0;
    virtual bool unload() = 0;
    // Total decoded bytes.
    virtual int32_t getSize() = 0;
    virtual const WaveFormatEx& getFormat() { return format_; }
    // Seconds.
    virtual float getDuration() = 0;
    virtual bool isStreamed() = 0;
    // The whole decoded sound, for voices to play without a copy of their
    // own; null for sources that decode as they are read.
    virtual std::shared_ptr<const std::vector<unsigned char>> getSamples() { return nullptr; }
    virtual ~SoundDataSource() = default;

    // The user count after adding the handle, or -1 when the source refuses it.
    virtual int32_t addUser(simplesound::SoundHandle* handle);
    // Removes every occurrence of the handle; the user count after.
    virtual int32_t removeUser(simplesound::SoundHandle* handle);
    virtual int32_t getUserCount();
    // Deletes the source when nobody uses it; true when it did.
    virtual bool deleteIfUnused();

    // Why the last load failed ("" after a successful one).
    const std::string& getLoadError() const { return loadError_; }

protected:
    float durationOf(int32_t bytes) const
    {
        return format_.avgBytesPerSec ? float(bytes) / float(format_.avgBytesPerSec) : 0.0f;
    }

    std::vector<simplesound::SoundHandle*> users_;
    WaveFormatEx format_;
    std::string loadError_;
};

} // namespace simplesounddx
