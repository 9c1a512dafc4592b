// The byte-writer interface: whole files and memory buffers. Objects that
// implement it are destroyed through their counted-object side.
#pragma once

#include "engine/Interface.h"

#include <cstdint>

namespace engine {

class Writer : public virtual Interface {
public:
    virtual void close() = 0;
    virtual int32_t write(const void* buffer, int32_t count) = 0;
    virtual void flush() = 0;

protected:
    ~Writer() = default;
};

} // namespace engine
