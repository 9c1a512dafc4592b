#include "engine/Rect.h"

#include "engine/Random.h"

#include <cstdint>

namespace engine {

namespace {

// 1/32767 rounded to single precision lies just below the true value, so a
// draw of 32767 times it stays below 1 when the product is taken in double.
const double kUnit = static_cast<double>(1.0f / 32767.0f);

int randomCoordinate(int low, int high, int draw)
{
    const int64_t span = static_cast<int64_t>(high) - low;
    // The offset is truncated on its own (not the sum), so that a negative
    // coordinate is not rounded up onto the far edge.
    const int64_t offset = static_cast<int64_t>(draw * kUnit * static_cast<double>(span));
    return static_cast<int>(low + offset);
}

} // namespace

Vector2<int> randomPointInRect(const Rect<int>& r)
{
    const int drawY = engine::rand();
    const int drawX = engine::rand();
    return {randomCoordinate(r.left, r.right, drawX), randomCoordinate(r.top, r.bottom, drawY)};
}

Vector2<float> randomPointInRectf(const Rect<float>& r)
{
    const int drawY = engine::rand();
    const int drawX = engine::rand();
    const double x = r.left + drawX * kUnit * (static_cast<double>(r.right) - r.left);
    const double y = r.top + drawY * kUnit * (static_cast<double>(r.bottom) - r.top);
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace engine
