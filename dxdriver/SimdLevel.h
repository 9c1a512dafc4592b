// Which instruction set the renderer's fast loops use: chosen once from the
// processor, and lowerable at run time (tests compare every level with the
// portable one, the benchmark measures each).
#pragma once

namespace dxdriver {

enum class SimdLevel : int {
    Portable = 0,  // plain C++ only
    Sse2 = 1,      // always present on x86-64
    Avx2 = 2,
};

// The best level the processor and the build support.
SimdLevel supportedSimdLevel();
// The level in use; supportedSimdLevel() until set.
SimdLevel simdLevel();
// Uses the given level, capped at the supported one; returns the level now in use.
SimdLevel setSimdLevel(SimdLevel level);

const char* simdLevelName(SimdLevel level);

} // namespace dxdriver
