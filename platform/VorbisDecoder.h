// PcmDecoder for Ogg Vorbis files through libvorbisfile, reading through an
// AudioReader. A chained file whose later links change the channel count or
// rate ends where the change is.
#pragma once

#include "platform/PcmDecoder.h"

#include <vorbis/vorbisfile.h>

namespace plat {

class VorbisDecoder : public PcmDecoder {
public:
    static std::unique_ptr<VorbisDecoder> open(std::unique_ptr<AudioReader> reader, std::string* error);
    ~VorbisDecoder() override;

    PcmFormat format() const override;
    int64_t lengthFrames() const override;
    size_t read(int16_t* out, size_t frames) override;
    bool seek(uint64_t position) override;
    uint64_t position() const override;

private:
    explicit VorbisDecoder(std::unique_ptr<AudioReader> reader) : reader_(std::move(reader)) {}

    std::unique_ptr<AudioReader> reader_;
    OggVorbis_File file_{};
    bool opened_ = false;
    PcmFormat format_;
    int64_t length_ = -1;
    int64_t frame_ = 0;
    int link_ = -1;
};

} // namespace plat
