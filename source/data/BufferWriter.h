// A growable memory writer: bytes written are appended to one block that
// starts at 10,000 bytes and doubles when full. Closing frees the block and
// ends the writer: a later write stores nothing and returns 0.
#pragma once

#include "engine/Object.h"
#include "engine/Writer.h"

#include <cstdint>
#include <memory>

class BufferWriter : public engine::Object, public engine::Writer {
public:
    static constexpr uint32_t kFirstCapacity = 10000;

    BufferWriter() = default;
    ~BufferWriter() override = default;
    BufferWriter(const BufferWriter&) = delete;
    BufferWriter& operator=(const BufferWriter&) = delete;

    void close() override;
    // Appends the bytes and returns count; 0 after close, for a negative
    // count, or when the block would pass 4 GiB.
    int32_t write(const void* bytes, int32_t count) override;
    void flush() override {}

    const unsigned char* getBuffer() const { return buffer.get(); }
    uint32_t getCapacity() const { return capacity; }
    uint32_t getSize() const { return size; }
    bool isClosed() const { return closed; }

protected:
    // Frees the block and zeroes its sizes.
    void freeBuffer();

    std::unique_ptr<unsigned char[]> buffer;
    uint32_t capacity = 0;
    uint32_t size = 0;
    bool closed = false;
};
