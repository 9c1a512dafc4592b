// The byte source a sound decoder reads from: a file, a block of memory, or
// (later) one of the engine's input streams behind an adapter.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

class AudioReader {
public:
    virtual ~AudioReader() = default;

    // Copies up to bytes into buffer; returns the number copied, 0 at the end
    // or on a read error.
    virtual size_t read(void* buffer, size_t bytes) = 0;
    // origin is SEEK_SET, SEEK_CUR or SEEK_END. A target before the start or
    // after the end fails and leaves the position as it was.
    virtual bool seek(int64_t offset, int origin) = 0;
    virtual int64_t tell() const = 0;
    // Total size in bytes, or -1 when it is not known.
    virtual int64_t size() const = 0;

    // Reads exactly bytes at offset; false when the data is not all there.
    bool readAt(int64_t offset, void* buffer, size_t bytes);
};

} // namespace plat
