// Hands one of the engine's seekable input streams to the sound decoders as an
// ISoundInputStream. It holds a reference to the stream while it lives.
#pragma once

#include "engine/Object.h"
#include "engine/RandomAccessInputStream.h"
#include "simplesound/ISoundInputStream.h"

namespace simplesound {

class SoundInputStreamAdapter : public engine::Object, public ISoundInputStream {
public:
    explicit SoundInputStreamAdapter(engine::RandomAccessInputStream* stream);
    ~SoundInputStreamAdapter() override;

    int32_t read(void* buffer, int32_t bytes) override;
    int seek(int32_t offset, int origin) override;
    int32_t tell() override;
    int close() override;
    int addRef() override;
    int release() override;

private:
    engine::RandomAccessInputStream* stream_;
};

} // namespace simplesound
