// A seekable input stream over bytes in memory: a copy it owns, or a view of
// memory that outlives the stream.
#pragma once

#include "engine/RandomAccessInputStream.h"

#include <cstddef>
#include <string>

namespace engine {

class MemoryInputStream : public RandomAccessInputStream {
public:
    enum Ownership { COPY, VIEW };

    explicit MemoryInputStream(const std::string& bytes);
    // Sizes beyond what a signed 32-bit position can reach are cut to it.
    MemoryInputStream(const void* data, std::size_t size, Ownership ownership = COPY);

    int32_t read(void* buffer, int32_t count) override;
    bool close() override;
    // Targets before the start fail; targets past the end are allowed.
    bool seek(int32_t offset, int origin) override;
    int32_t tell() override { return position_; }

    bool isClosed() const { return closed_; }
    int32_t size() const { return size_; }

private:
    std::string copy_;
    const unsigned char* data_ = nullptr;
    int32_t size_ = 0;
    int32_t position_ = 0;
    bool closed_ = false;
};

} // namespace engine
