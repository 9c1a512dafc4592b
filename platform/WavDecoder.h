// PcmDecoder for RIFF WAVE files of 8- or 16-bit PCM (header checks: WavReader).
#pragma once

#include "platform/PcmDecoder.h"
#include "platform/WavReader.h"

namespace plat {

class WavDecoder : public PcmDecoder {
public:
    static std::unique_ptr<WavDecoder> open(std::unique_ptr<AudioReader> reader, std::string* error);

    PcmFormat format() const override;
    int64_t lengthFrames() const override;
    size_t read(int16_t* out, size_t frames) override;
    bool seek(uint64_t position) override;
    uint64_t position() const override;

private:
    explicit WavDecoder(std::unique_ptr<AudioReader> reader) : reader_(std::move(reader)) {}

    std::unique_ptr<AudioReader> reader_;
    WavReader wav_;
    int64_t frame_ = 0;
};

} // namespace plat
