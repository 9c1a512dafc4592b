// A counted byte-at-a-time reader; the XML reader consumes one.
#pragma once

#include "engine/Object.h"

#include <cstdint>

namespace engine {

class Reader : public Object {
public:
    ~Reader() override = default;

    virtual bool close() = 0;
    virtual int32_t readBytes(void* buffer, int32_t count) = 0;
    // The next byte as 0..255, or -1 at the end of the data.
    virtual int read() = 0;
};

} // namespace engine
