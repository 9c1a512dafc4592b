// An AudioReader over a block of memory, either borrowed (the caller keeps it
// alive) or owned (a copy made at construction).
#pragma once

#include "platform/AudioReader.h"

#include <vector>

namespace plat {

class MemoryAudioReader : public AudioReader {
public:
    // Borrows data; it must outlive the reader.
    MemoryAudioReader(const void* data, size_t size);
    // Owns the bytes.
    explicit MemoryAudioReader(std::vector<unsigned char> bytes);

    size_t read(void* buffer, size_t bytes) override;
    bool seek(int64_t offset, int origin) override;
    int64_t tell() const override;
    int64_t size() const override;

private:
    std::vector<unsigned char> owned_;
    const unsigned char* data_;
    size_t size_;
    size_t position_ = 0;
};

} // namespace plat
