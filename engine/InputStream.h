// A counted source of bytes: resources, archive entries, loose files and URLs
// are all handed out as input streams.
#pragma once

#include "engine/Object.h"

#include <cstdint>

namespace engine {

class InputStream : public Object {
public:
    ~InputStream() override = default;

    // Copies up to count bytes into buffer; returns how many (0 at the end).
    virtual int32_t read(void* buffer, int32_t count) = 0;
    virtual bool close() = 0;
};

} // namespace engine
