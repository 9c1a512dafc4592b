/*
 * Reads exact byte counts and little-endian unsigned integers from an input stream; each integer
 * read fills a zeroed byte array through readFully, then assembles it lowest byte first.
 */
#include "engine/StreamIO.h"

namespace engine {

int32_t readFully(InputStream* stream, void* buffer, int32_t count)
{
    if (!stream || !buffer || count <= 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    int32_t total = 0;
    while (total < count) {
        const int32_t n = stream->read(out + total, count - total);
        if (n <= 0)
            break;
        // Clamping n keeps total at most count even if a stream reports more bytes than were asked
        // for.
        total += n > count - total ? count - total : n;
    }
    return total;
}

namespace {

template <class T>
bool readLittleEndian(InputStream* stream, T& out)
{
    unsigned char bytes[sizeof(T)] = {};
    const int32_t n = readFully(stream, bytes, static_cast<int32_t>(sizeof(T)));
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(bytes[i]) << (8 * i);
    out = value;
    return n == static_cast<int32_t>(sizeof(T));
}

} // namespace

bool readUInt16(InputStream* stream, uint16_t& out)
{
    return readLittleEndian(stream, out);
}

bool readUInt32(InputStream* stream, uint32_t& out)
{
    return readLittleEndian(stream, out);
}

bool readUInt64(InputStream* stream, uint64_t& out)
{
    return readLittleEndian(stream, out);
}

} // namespace engine
