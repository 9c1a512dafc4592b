/*
 * Hands out identity tags from one atomic counter, starting at 1.
 */
#include "source/game/board/IdentityTag.h"

#include <atomic>

uint64_t nextIdentityTag()
{
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
