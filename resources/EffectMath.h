// Small numeric helpers shared by the effects: pi, degree conversion, the
// guard on wave periods, the draw from a random range and the distance
// between two points.
#pragma once

#include "engine/Random.h"
#include "engine/Vector2.h"

#include <cmath>

namespace effects {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kRadiansPerDegree = kPi / 180.0f;

// A period that would divide by zero or run backwards counts as one second.
inline float safePeriod(float period)
{
    return period > 0.0f ? period : 1.0f;
}

// A uniform value min + r * (max - min), r = rand() / 32767, one draw.
inline float randomInRange(float min, float max)
{
    const float r = static_cast<float>(engine::rand()) / static_cast<float>(engine::kRandMax);
    return min + r * (max - min);
}

// The straight-line distance from a to b.
inline float distanceBetween(const engine::Vector2<float>& a, const engine::Vector2<float>& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace effects
