// The decoder interface of the sound sources: opens a sound file from an
// ISoundInputStream and decodes it to 16-bit signed little-endian PCM,
// channels interleaved.
#pragma once

#include "simplesound/ISoundInputStream.h"

#include <cstdint>
#include <string>

namespace simplesounddx {

class FileReaderInt {
public:
    virtual bool open(simplesound::ISoundInputStream* stream) = 0;
    // Always true.
    virtual bool close() = 0;
    // Decodes up to bytes into buffer; returns the bytes decoded (fewer at the
    // end of the sound or after a decoding error).
    virtual int32_t read(void* buffer, int32_t bytes) = 0;
    virtual int32_t getSampleRate() = 0;
    virtual int32_t getBitsPerSample() = 0;
    // Size of the file in bytes.
    virtual int32_t getRawSize() = 0;
    // Size of the whole decoded sound in bytes.
    virtual int32_t getPcmSize() = 0;
    virtual int32_t getChannels() = 0;
    virtual void rewind() = 0;
    virtual ~FileReaderInt() = default;

    // Why the last open failed ("" after a successful one).
    const std::string& error() const { return error_; }

    // A reader for the stream's file: RIFF WAVE or Ogg Vorbis, told apart by
    // the first bytes. Null when the file is neither or cannot be opened;
    // then *reason (when given) says why.
    static FileReaderInt* create(simplesound::ISoundInputStream* stream, std::string* reason = nullptr);

protected:
    std::string error_;
};

} // namespace simplesounddx
