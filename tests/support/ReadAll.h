// Everything an engine stream gives, read a block at a time until it ends or
// fails; "" for no stream. A block size that does not divide the data lets a
// test cross the stream's own block boundaries.
#pragma once

#include "engine/InputStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

inline std::string readAll(engine::InputStream* stream, std::size_t blockSize = 64)
{
    std::string out;
    std::vector<char> block(blockSize);
    int32_t n = 0;
    while (stream && (n = stream->read(block.data(), static_cast<int32_t>(block.size()))) > 0)
        out.append(block.data(), static_cast<std::size_t>(n));
    return out;
}

} // namespace testsupport
