/*
 * Builds an exact, positioned read on the subclass's seek and read.
 */
#include "platform/AudioReader.h"

#include <cstdio>

namespace plat {

bool AudioReader::readAt(int64_t offset, void* buffer, size_t bytes)
{
    if (!seek(offset, SEEK_SET))
        return false;
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < bytes) {
        const size_t n = read(out + done, bytes - done);
        // Short reads keep looping. A zero count means end or error, so partial data fails.
        if (n == 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace plat
