/*
 * Copies from a borrowed byte range while advancing a cursor; close only drops the pointer and the
 * counters.
 */
#include "source/data/BufferReader.h"

#include <algorithm>
#include <cstring>

int32_t BufferReader::read(void* destination, int32_t count)
{
    if (!data || !destination || count <= 0 || position >= size)
        return 0;
    // Clamped to what remains: with size 10 and position 7, a request for 5 bytes copies 3.
    const uint32_t n = std::min(static_cast<uint32_t>(count), size - position);
    std::memcpy(destination, data + position, n);
    position += n;
    return static_cast<int32_t>(n);
}

bool BufferReader::close()
{
    data = nullptr;
    size = 0;
    position = 0;
    return true;
}
