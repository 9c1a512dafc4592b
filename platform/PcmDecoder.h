// A decoder that turns a music or sound file into 16-bit signed PCM frames in
// native byte order, channels interleaved. Sampled formats count positions in
// frames; a module counts them as order | row << 16.
#pragma once

#include "platform/AudioReader.h"
#include "platform/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class PcmDecoder {
public:
    virtual ~PcmDecoder() = default;

    // Channels (1 or 2), rate, and 16 bits per sample.
    virtual PcmFormat format() const = 0;
    // Frames in the whole file (capped to kMaxPcmBytes of 16-bit PCM), -1 when unknown.
    virtual int64_t lengthFrames() const = 0;
    // Decodes up to frames; returns the frames written, 0 at the end or after an error.
    virtual size_t read(int16_t* out, size_t frames) = 0;
    // Moves to a position (see above); false when it is not in the file.
    virtual bool seek(uint64_t position) = 0;
    // The position of the next frame read.
    virtual uint64_t position() const = 0;
    virtual bool isModule() const { return false; }
    // Modules repeat by themselves (from their restart position); others ignore this.
    virtual void setRepeat(bool) {}

    // A stream decoder for a WAV, Ogg Vorbis or MP3 file, chosen by its first
    // bytes. Null with *error set when the file is none of these or is broken.
    static std::unique_ptr<PcmDecoder> openStream(std::unique_ptr<AudioReader> reader, std::string* error);
};

} // namespace plat
