#include "engine/Random.h"

namespace engine {

namespace {
thread_local uint32_t state = 1;
}

int rand()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

void srand(uint32_t seed)
{
    state = seed;
}

float randomFloat(float lo, float hi)
{
    const float r = static_cast<float>(rand()) * (1.0f / static_cast<float>(kRandMax));
    return lo + r * (hi - lo);
}

} // namespace engine
