/*
 * Appends bytes into one owned block, growing it by doubling and copying the old contents; close
 * frees the block for good.
 */
#include "source/data/BufferWriter.h"

#include <cstring>

void BufferWriter::freeBuffer()
{
    buffer.reset();
    capacity = 0;
    size = 0;
}

void BufferWriter::close()
{
    freeBuffer();
    closed = true;
}

int32_t BufferWriter::write(const void* bytes, int32_t count)
{
    if (closed || count < 0 || (count > 0 && !bytes))
        return 0;
    // Summed in 64 bits, so a size near 4 GiB plus count cannot wrap before the check.
    const uint64_t needed = static_cast<uint64_t>(size) + static_cast<uint32_t>(count);
    if (needed > UINT32_MAX)
        return 0;
    if (needed > capacity) {
        // Example: with capacity 0 and 25000 bytes needed, the block grows from 10000 to 20000 to
        // 40000.
        uint64_t grown = capacity == 0 ? kFirstCapacity : capacity;
        while (grown < needed)
            grown *= 2;
        if (grown > UINT32_MAX)
            grown = UINT32_MAX;
        auto block = std::make_unique<unsigned char[]>(grown);
        if (size > 0)
            std::memcpy(block.get(), buffer.get(), size);
        buffer = std::move(block);
        capacity = static_cast<uint32_t>(grown);
    }
    // A zero count skips the copy, so bytes may be null, and the call returns 0.
    if (count > 0)
        std::memcpy(buffer.get() + size, bytes, static_cast<size_t>(count));
    size += static_cast<uint32_t>(count);
    return count;
}
