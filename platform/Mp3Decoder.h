// PcmDecoder for MPEG audio (MP3) through libmpg123, reading through an
// AudioReader. A stream whose channel count or rate changes ends at the change.
#pragma once

#include "platform/PcmDecoder.h"

struct mpg123_handle_struct;

namespace plat {

class Mp3Decoder : public PcmDecoder {
public:
    static std::unique_ptr<Mp3Decoder> open(std::unique_ptr<AudioReader> reader, std::string* error);
    ~Mp3Decoder() override;

    PcmFormat format() const override;
    int64_t lengthFrames() const override;
    size_t read(int16_t* out, size_t frames) override;
    bool seek(uint64_t position) override;
    uint64_t position() const override;

    // True when data starts like MPEG audio: an ID3v2 tag or a valid frame header.
    static bool looksLikeMp3(const unsigned char* data, size_t size);

private:
    explicit Mp3Decoder(std::unique_ptr<AudioReader> reader) : reader_(std::move(reader)) {}

    std::unique_ptr<AudioReader> reader_;
    mpg123_handle_struct* handle_ = nullptr;
    PcmFormat format_;
    int64_t length_ = -1;
    int64_t frame_ = 0;
    bool ended_ = false;
};

} // namespace plat
