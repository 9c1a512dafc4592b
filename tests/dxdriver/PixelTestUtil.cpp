/*
 * Formats pixels as eight upper-case hex digits and reports, in row order, the first pixel where
 * two buffers differ, or an empty string when they match.
 */
#include "PixelTestUtil.h"

#include <cstdio>

namespace pixeltest {

std::string hexPixel(uint32_t p)
{
    char buf[16];
    // Sixteen bytes hold the eight digits and the terminator.
    std::snprintf(buf, sizeof buf, "%08X", p);
    return buf;
}

std::string firstDifference(const Buffer& expected, const Buffer& actual)
{
    // Sizes are compared first so that at() never reads past the smaller buffer. Pitch and padding
    // are not compared.
    if (expected.width != actual.width || expected.height != actual.height)
        return "size differs";
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (expected.at(x, y) != actual.at(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                       hexPixel(expected.at(x, y)) + ", got " + hexPixel(actual.at(x, y));
    return {};
}

} // namespace pixeltest
