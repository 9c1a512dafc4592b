// A known picture for the display's back surface: a colour per quadrant (so
// that swaps and mirrors show) with a one-pixel checker in the top-left corner
// (exact only when nothing scales it), and alpha bytes that are not all 255
// (the display never shows them).
#pragma once

#include "engine/Surface.h"

#include <cstdint>
#include <vector>

namespace enginetest {

inline std::uint32_t patternPixel(int x, int y, int width, int height)
{
    if (x < 16 && y < 16 && ((x + y) & 1) != 0)
        return 0xFFFFFFFFu;
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom)
        return right ? 0x0000C000u : 0x00E00000u;
    return right ? 0xFFE0E000u : 0x802040F0u;
}

// The picture as it shows on the screen (alpha 255).
inline std::uint32_t shownPatternPixel(int x, int y, int width, int height)
{
    return patternPixel(x, y, width, height) | 0xFF000000u;
}

// Draws the pattern into a buffer of width x height pixels without padding.
inline void drawPattern(std::uint32_t* pixels, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = patternPixel(x, y, width, height);
    }
}

inline void drawPattern(const engine::SurfaceLock& lock)
{
    for (int y = 0; y < lock.height; ++y) {
        for (int x = 0; x < lock.width; ++x)
            lock.bits[y * lock.pitch + x] = patternPixel(x, y, lock.width, lock.height);
    }
}

// Draws the pattern into the whole surface; false when it cannot be locked.
inline bool drawPattern(engine::Surface* surface)
{
    engine::SurfaceLock* lock = surface ? surface->lock() : nullptr;
    if (!lock)
        return false;
    drawPattern(*lock);
    surface->unlock();
    return true;
}

// How many pixels of a width x height picture differ from the shown pattern.
inline int patternMismatches(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    if (pixels.size() != static_cast<std::size_t>(width) * height)
        return width * height;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            wrong += pixels[static_cast<std::size_t>(y) * width + x] != shownPatternPixel(x, y, width, height);
    }
    return wrong;
}

} // namespace enginetest
