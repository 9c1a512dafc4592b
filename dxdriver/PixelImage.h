// What the blits need of a source image: its whole pixel buffer, the pivot that
// lands on the drawing position, and its alpha mode with the alpha-test threshold.
#pragma once

#include "dxdriver/PixelArea.h"

#include <cstdint>

namespace dxdriver {

struct PixelImage {
    PixelArea pixels;         // the whole image: x = y = 0
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    int alphaMode = 0;        // 0 opaque, 1 alpha test, 2 premultiplied blend, 3 additive, 4 mask
    uint8_t alphaThreshold = 0;

    int width() const { return pixels.width; }
    int height() const { return pixels.height; }
};

} // namespace dxdriver
