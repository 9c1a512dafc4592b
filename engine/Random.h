// The project's random generator: values 0..32767 like the classic C runtime
// rand(), one generator state per thread, seedable for tests.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kRandMax = 32767;

int rand();
void srand(uint32_t seed);

} // namespace engine
