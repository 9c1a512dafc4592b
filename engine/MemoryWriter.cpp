/*
 * Appends each accepted write to one growing string and returns the full count, or 0 when closed
 * or given no bytes.
 */
#include "engine/MemoryWriter.h"

namespace engine {

int32_t MemoryWriter::write(const void* buffer, int32_t count)
{
    if (closed_ || !buffer || count <= 0)
        return 0;
    data_.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    return count;
}

} // namespace engine
