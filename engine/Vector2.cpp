/*
 * Holds the float-vector helpers that need the math library or the engine's random source, plus a
 * float-to-int conversion that clamps out-of-range values.
 */
#include "engine/Vector2.h"

#include "engine/Random.h"

#include <cmath>
#include <limits>

namespace engine {

void normalize(Vector2<float>& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f)
        return;
    const float inverse = 1.0f / length;
    v.x *= inverse;
    v.y *= inverse;
}

Vector2<float> getNormalized(const Vector2<float>& v)
{
    Vector2<float> copy = v;
    normalize(copy);
    return copy;
}

void rotate(Vector2<float>& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Both results are computed from the old x and y before either one is written.
    const float x = v.x * c - v.y * s;
    const float y = v.x * s + v.y * c;
    v.x = x;
    v.y = y;
}

int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Comparing in double before the cast keeps an out-of-range value from reaching static_cast;
    // for example, 3e9 gives INT_MAX.
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

Vector2<int> floorToInt(const Vector2<float>& v)
{
    return {clampToInt(std::floor(static_cast<double>(v.x))),
            clampToInt(std::floor(static_cast<double>(v.y)))};
}

Vector2<float> randomVector(float length)
{
    const float pi = 3.1415927f;
    // rand() is scaled by 1/32767 to a fraction of a full turn, so a value of 32767 maps to 2π.
    const float a = static_cast<float>(engine::rand()) * (1.0f / 32767.0f) * 2.0f * pi;
    return {length * std::cos(a), length * std::sin(a)};
}

} // namespace engine
