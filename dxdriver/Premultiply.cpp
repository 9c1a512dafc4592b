/*
 * Premultiplies every pixel's colour by its own alpha in place over a locked surface, rounding
 * each channel to the nearest value.
 */
#include "dxdriver/Premultiply.h"

#include <cstddef>

namespace dxdriver {

namespace {

inline uint32_t scaleChannel(uint32_t colour, uint32_t alpha)
{
    // Rounds colour·alpha/255 to the nearest integer. Colour 200 at alpha 128 gives t=25728, then
    // (25728+100)>>8 = 100, and 200·128/255 is 100.39.
    const uint32_t t = colour * alpha + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

void premultiplyAlpha(const engine::SurfaceLock& lock)
{
    // A null or empty lock changes nothing.
    if (!lock.bits || lock.width <= 0 || lock.height <= 0)
        return;
    for (int y = 0; y < lock.height; ++y) {
        uint32_t* row = lock.bits + static_cast<std::ptrdiff_t>(y) * lock.pitch;
        for (int x = 0; x < lock.width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Scaling by 255 would give each channel back unchanged, so fully opaque pixels are
            // skipped.
            if (a == 255)
                continue;
            const uint32_t r = scaleChannel((p >> 16) & 0xFF, a);
            const uint32_t g = scaleChannel((p >> 8) & 0xFF, a);
            const uint32_t b = scaleChannel(p & 0xFF, a);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

} // namespace dxdriver
