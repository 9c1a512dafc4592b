// A reader over bytes it does not own: reads copy from the current position
// until the end, then give 0. Closing forgets the bytes.
#pragma once

#include "engine/InputStream.h"

#include <cstdint>

class BufferReader : public engine::InputStream {
public:
    BufferReader() = default;
    BufferReader(const unsigned char* data, uint32_t size) : data(data), size(size) {}
    ~BufferReader() override = default;

    // Up to count bytes (0 for a negative count, at the end, or without data).
    int32_t read(void* destination, int32_t count) override;
    bool close() override;

    uint32_t getSize() const { return size; }
    uint32_t getPosition() const { return position; }

protected:
    const unsigned char* data = nullptr;  // not owned
    uint32_t size = 0;
    uint32_t position = 0;
};
