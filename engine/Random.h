// The project's random generator: values 0..32767 like the classic C runtime
// rand(), one generator state per thread, seedable for tests.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kRandMax = 32767;

int rand();
void srand(uint32_t seed);

// A value drawn from [lo, hi]: lo + r * (hi - lo) with r = rand() / 32767,
// in single precision (one draw).
float randomFloat(float lo, float hi);

} // namespace engine
