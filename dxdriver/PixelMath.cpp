/*
 * Turns the draw state's float colours and opacities into the bytes and opacity factors that the
 * pixel loops use.
 */
#include "dxdriver/PixelMath.h"

#include "engine/Vector2.h"

#include <cmath>

namespace dxdriver {

uint32_t componentByte(float component)
{
    const int v = engine::clampToInt(static_cast<double>(component * 255.0f));
    return static_cast<uint32_t>(v) & 255u;
}

uint32_t colorToArgb(const engine::Color& color)
{
    return packBgra(componentByte(color.b), componentByte(color.g), componentByte(color.r),
                    componentByte(color.a));
}

bool floatEquals(float a, float b)
{
    return std::fabs(a - b) < 1.0f / 4194304.0f;
}

float clampedOpacity(float opacity)
{
    if (!(opacity > 0.0f))
        return 0.0f;  // also NaN
    return opacity > 1.0f ? 1.0f : opacity;
}

namespace {

int32_t fromByte(int b)
{
    b &= 255;
    // Only 255 becomes the full factor 257, so a full opacity leaves every byte unchanged through
    // scaleByOpacity; 0 to 254 pass through as they are.
    return b == 255 ? kFullOpacity : b;
}

} // namespace

int32_t opacityFactor(float opacity)
{
    return fromByte(static_cast<int>(clampedOpacity(opacity) * 255.0f));
}

int32_t opacityFactorCeil(float opacity)
{
    // Rounding up can reach full opacity where truncating does not: 0.999·255 is 254.7, which
    // truncates to 254 but rounds up to 255, sent as 257.
    return fromByte(static_cast<int>(std::ceil(clampedOpacity(opacity) * 255.0f)));
}

} // namespace dxdriver
