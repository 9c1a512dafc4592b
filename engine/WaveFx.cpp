/*
 * Builds the wave's offset table once. On each update it advances the time and turns it into a
 * phase, which rowOffset adds to every row index.
 */
#include "engine/WaveFx.h"

#include "engine/Vector2.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

const float kPi = 3.14159265358979f;
// Beyond this many periods in one step, time is wrapped with fmod instead of
// by repeated subtraction (which stops changing a float once time is large).
const float kMaxSubtractions = 64.0f;

} // namespace

WaveFx::WaveFx()
{
    kind = kKindWave;
    rebuildTable();
}

void WaveFx::rebuildTable()
{
    if (sampleCount < 1)
        sampleCount = 1;
    const float amplitude = std::max(height, 0.0f);
    const float twoPi = 2.0f * kPi;
    table.resize(static_cast<size_t>(sampleCount));
    for (int32_t i = 0; i < sampleCount; ++i) {
        const float angle = static_cast<float>(i) / static_cast<float>(sampleCount) * twoPi;
        // Example with sampleCount 20 and height 5: entry 5 (angle π/2) is 2 x 5 x 256 = 2560, and
        // entry 15 is 0.
        const float value = (std::sin(angle) + 1.0f) * amplitude * 256.0f;
        table[static_cast<size_t>(i)] = std::max(clampToInt(value), 0);
    }
}

void WaveFx::update(float seconds)
{
    const float p = period > 0.0f ? period : std::numeric_limits<float>::min();
    const int32_t n = std::max(sampleCount, 1);

    time += seconds;
    if (!std::isfinite(time))
        time = 0.0f;
    // Example with period 2: a time of 2.5 wraps to 0.5 and gives phase 20 / 2 x 0.5 = 5. A time
    // of -0.5 becomes fmod(-0.5, 2) + 2 = 1.5.
    if (time > p) {
        if (time / p > kMaxSubtractions)
            time = std::fmod(time, p);
        while (time > p)
            time -= p;
    } else if (time < 0.0f) {
        time = std::fmod(time, p) + p;
        if (time > p)
            time = p;
    }

    const float position = static_cast<float>(n) / p * time;
    phase = std::clamp(clampToInt(position), 0, n);
}

int32_t WaveFx::rowOffset(int row) const
{
    if (table.empty())
        return 0;
    const int64_t size = static_cast<int64_t>(table.size());
    // The remainder keeps the sign of phase + row, so a negative result is moved up by the size:
    // phase 3, row -5 and size 20 give 18.
    int64_t index = (static_cast<int64_t>(phase) + row) % size;
    if (index < 0)
        index += size;
    return table[static_cast<size_t>(index)];
}

} // namespace engine
