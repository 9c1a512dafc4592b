// Pixel buffers and random pixel data for the renderer's tests.
#pragma once

#include "dxdriver/PixelArea.h"
#include "dxdriver/PixelImage.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace pixeltest {

// A buffer of 32-bit pixels with a pitch that may exceed its width.
struct Buffer {
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::vector<uint32_t> data;

    Buffer() = default;
    Buffer(int w, int h, int extraPitch = 0, uint32_t fill = 0)
        : width(w), height(h), pitch(w + extraPitch), data(static_cast<size_t>((w + extraPitch) * (h > 0 ? h : 0)), fill)
    {
    }

    uint32_t& at(int x, int y) { return data[static_cast<size_t>(y * pitch + x)]; }
    uint32_t at(int x, int y) const { return data[static_cast<size_t>(y * pitch + x)]; }

    dxdriver::PixelArea area()
    {
        dxdriver::PixelArea a;
        a.width = width;
        a.height = height;
        a.pitch = pitch;
        a.bits = data.empty() ? nullptr : data.data();
        return a;
    }

    dxdriver::PixelImage image(float pivotX = 0, float pivotY = 0)
    {
        dxdriver::PixelImage img;
        img.pixels = area();
        img.pivotX = pivotX;
        img.pivotY = pivotY;
        return img;
    }
};

inline uint32_t premultiply(uint32_t p)
{
    const uint32_t a = p >> 24;
    uint32_t out = p & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const uint32_t c = (p >> (8 * i)) & 255u;
        const uint32_t t = c * a + 128u;
        out |= ((t + (t >> 8)) >> 8) << (8 * i);
    }
    return out;
}

// Premultiplied pixels with plenty of the alphas 0 and 255 that the rules treat apart.
inline uint32_t randomPremultiplied(std::mt19937& rng)
{
    const uint32_t p = static_cast<uint32_t>(rng());
    switch (rng() % 4) {
    case 0: return 0;
    case 1: return p | 0xFF000000u;
    default: return premultiply(p);
    }
}

// A random integer in lo..hi, both ends included.
inline int between(std::mt19937& rng, int lo, int hi)
{
    return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1));
}

inline void fillRandom(Buffer& b, std::mt19937& rng, bool premultiplied)
{
    for (auto& p : b.data)
        p = premultiplied ? randomPremultiplied(rng) : static_cast<uint32_t>(rng());
}

std::string hexPixel(uint32_t p);

// The first differing pixel of two buffers of the same size, as text; empty when equal.
std::string firstDifference(const Buffer& expected, const Buffer& actual);

} // namespace pixeltest
