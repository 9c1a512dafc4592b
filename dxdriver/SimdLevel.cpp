/*
 * Finds the best instruction set once, on first use, and keeps the level in use in a process-wide
 * atomic that starts at that best level. setSimdLevel can lower it, but never raises it above what
 * was detected.
 */
#include "dxdriver/SimdLevel.h"

#include <atomic>

namespace dxdriver {

namespace {

SimdLevel detect()
{
#if defined(__x86_64__) || defined(__i386__)
    // Fills in the processor data that __builtin_cpu_supports queries.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return SimdLevel::Avx2;
#if defined(__x86_64__)
    // Every x86-64 processor has SSE2, so no test is made.
    return SimdLevel::Sse2;
#else
    return __builtin_cpu_supports("sse2") ? SimdLevel::Sse2 : SimdLevel::Portable;
#endif
#else
    return SimdLevel::Portable;
#endif
}

std::atomic<int>& current()
{
    // Set up on the first call, from the detected level.
    static std::atomic<int> level{static_cast<int>(supportedSimdLevel())};
    return level;
}

} // namespace

SimdLevel supportedSimdLevel()
{
    static const SimdLevel level = detect();
    return level;
}

SimdLevel simdLevel() { return static_cast<SimdLevel>(current().load(std::memory_order_relaxed)); }

SimdLevel setSimdLevel(SimdLevel level)
{
    const int capped = static_cast<int>(level) < static_cast<int>(supportedSimdLevel())
                           ? static_cast<int>(level)
                           : static_cast<int>(supportedSimdLevel());
    // A value below Portable is stored as Portable; asking for Avx2 on a machine with only SSE2
    // stores Sse2.
    current().store(capped < 0 ? 0 : capped, std::memory_order_relaxed);
    return simdLevel();
}

const char* simdLevelName(SimdLevel level)
{
    switch (level) {
    case SimdLevel::Portable: return "portable";
    case SimdLevel::Sse2: return "sse2";
    case SimdLevel::Avx2: return "avx2";
    }
    return "?";
}

} // namespace dxdriver
