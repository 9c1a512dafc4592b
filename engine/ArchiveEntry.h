// One entry of a resource archive's table of contents, as held in memory,
// with what this run has learnt about its data's digest.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace engine {

enum class ArchiveDigestState : uint8_t {
    Unchecked,  // not digested in this run yet
    Matches,    // the data matched the stored digest
    Differs,    // it did not (or the file ends inside the entry)
};

struct ArchiveEntry {
    unsigned char digest[16] = {};
    uint32_t offset = 0;  // position of the entry's first byte in the archive file
    uint32_t size = 0;    // bytes
    // Set by the first checked open of the entry and read by every later one,
    // on whichever thread opens it; the table is otherwise read-only.
    mutable std::atomic<ArchiveDigestState> digestState{ArchiveDigestState::Unchecked};

    ArchiveEntry() = default;
    ArchiveEntry(const ArchiveEntry& other) { *this = other; }
    ArchiveEntry& operator=(const ArchiveEntry& other)
    {
        std::memcpy(digest, other.digest, sizeof digest);
        offset = other.offset;
        size = other.size;
        digestState.store(other.digestState.load(std::memory_order_acquire), std::memory_order_release);
        return *this;
    }
};

} // namespace engine
