// PcmDecoder for tracker modules (MOD, XM, S3M, IT, ...) through libopenmpt:
// the whole file is read into memory and rendered at 44100 Hz stereo.
// Positions are order | row << 16.
#pragma once

#include "platform/PcmDecoder.h"

struct openmpt_module;

namespace plat {

class ModuleDecoder : public PcmDecoder {
public:
    static constexpr uint32_t kRate = 44100;
    // Larger module files are refused.
    static constexpr int64_t kMaxFileBytes = int64_t(64) << 20;

    static std::unique_ptr<ModuleDecoder> open(AudioReader& reader, std::string* error);
    ~ModuleDecoder() override;

    PcmFormat format() const override;
    int64_t lengthFrames() const override;
    size_t read(int16_t* out, size_t frames) override;
    bool seek(uint64_t position) override;
    uint64_t position() const override;
    bool isModule() const override { return true; }
    void setRepeat(bool repeat) override;

    int32_t orderCount() const;

private:
    ModuleDecoder() = default;
    openmpt_module* module_ = nullptr;
};

} // namespace plat
