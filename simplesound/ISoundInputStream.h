// The byte source the sound decoders read from: read, seek, tell and close in
// the manner of the C library's stream calls, with a reference count.
#pragma once

#include <cstdint>

namespace simplesound {

class ISoundInputStream {
public:
    // Copies up to bytes into buffer; returns the number read (0 at the end).
    virtual int32_t read(void* buffer, int32_t bytes) = 0;
    // origin 0 from the start, 1 from the current position, 2 from the end;
    // 0 on success, -1 on failure.
    virtual int seek(int32_t offset, int origin) = 0;
    virtual int32_t tell() = 0;
    // 0 on success, -1 on failure.
    virtual int close() = 0;
    // Reference count; the results are the count after the change. Declared
    // like the engine's counted interface so that an engine object can
    // implement both with one count.
    virtual int addRef() = 0;
    // Drops a reference; the stream deletes itself when none is left.
    virtual int release() = 0;

protected:
    ~ISoundInputStream() = default;
};

} // namespace simplesound
