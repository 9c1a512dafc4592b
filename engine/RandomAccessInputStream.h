// An input stream that can be positioned: origin 0 from the start, 1 from the
// current position, 2 from the end.
#pragma once

#include "engine/InputStream.h"

namespace engine {

enum SeekOrigin : int { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

class RandomAccessInputStream : public InputStream {
public:
    virtual bool seek(int32_t offset, int origin) = 0;
    // The position measured from the start of the stream.
    virtual int32_t tell() = 0;
};

} // namespace engine
