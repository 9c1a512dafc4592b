// Reads the header of a RIFF WAVE file of PCM samples: walks its chunks, checks
// every size against the bytes that are there, and finds the format and the
// sample data. Nothing is trusted: a bad file gives false and a clear error.
#pragma once

#include "platform/AudioReader.h"
#include "platform/PcmFormat.h"

#include <cstdint>
#include <string>

namespace plat {

class WavReader {
public:
    // Parses the file behind reader (which must know its size).
    bool open(AudioReader& reader);

    const PcmFormat& format() const { return format_; }
    // Where the samples start in the file.
    int64_t dataOffset() const { return dataOffset_; }
    // Sample bytes: whole frames only, at most kMaxPcmBytes.
    int64_t dataBytes() const { return dataBytes_; }
    int64_t frames() const { return format_.blockAlign() ? dataBytes_ / format_.blockAlign() : 0; }
    const std::string& error() const { return error_; }

private:
    bool fail(std::string message);
    bool readFormat(AudioReader& reader, int64_t offset, uint32_t size);

    PcmFormat format_;
    int64_t dataOffset_ = 0;
    int64_t dataBytes_ = 0;
    std::string error_;
};

} // namespace plat
