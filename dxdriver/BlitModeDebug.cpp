/*
 * Holds the blit-mode debug switch in one relaxed atomic flag, so a store orders no other memory.
 */
#include "dxdriver/BlitModeDebug.h"

#include <atomic>

namespace dxdriver {

namespace {

std::atomic<bool> blitModeDebug{false};

} // namespace

void setBlitModeDebug(bool on)
{
    blitModeDebug.store(on, std::memory_order_relaxed);
}

bool isBlitModeDebugOn()
{
    return blitModeDebug.load(std::memory_order_relaxed);
}

} // namespace dxdriver
