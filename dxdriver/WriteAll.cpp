/*
 * Loops on write() until every byte is out, moving past short writes and retrying calls
 * interrupted with EINTR.
 */
#include "dxdriver/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace dxdriver {

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would never advance, so it fails like an error.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace dxdriver
