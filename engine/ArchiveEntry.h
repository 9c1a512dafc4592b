// One entry of a resource archive's table of contents, as held in memory.
#pragma once

#include <cstdint>

namespace engine {

struct ArchiveEntry {
    unsigned char digest[16] = {};
    uint32_t offset = 0;  // position of the entry's first byte in the archive file
    uint32_t size = 0;    // bytes
};

} // namespace engine
