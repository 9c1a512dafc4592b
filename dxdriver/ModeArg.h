// The small argument record a blit hands to its mode's combine rule, and the
// builders that make it from the draw state's colour and opacity.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/PixelArea.h"
#include "dxdriver/PixelMath.h"
#include "engine/Color.h"
#include "engine/Vector2.h"

#include <cstdint>

namespace dxdriver {

// ColorAdd: red, green and blue of the colour times 255 (truncated, each kept
// within -8..8 times 255 so that the shift by 4 inside the rule cannot wrap) and
// a fourth word 0. The words meet the pixel's channels in memory order: words[0]
// (red) is added to blue and words[2] (blue) to red.
struct ColorAddArg {
    int16_t words[4] = {0, 0, 0, 0};
    int32_t opacity = kFullOpacity;
};

// ColorBlend: the colour premultiplied by its own alpha, as a pixel.
struct ColorBlendArg {
    uint32_t color = 0;
    int32_t opacity = kFullOpacity;
};

// ColorOverlay: the colour as a pixel (alpha 255), the overlay's pixels (bits
// null when there is none) and where the overlay lies.
struct ColorOverlayArg {
    uint32_t color = 0xFFFFFFFFu;
    PixelArea overlay;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// Everything any mode reads; each mode uses its own fields only.
struct ModeArg {
    int32_t opacity = kFullOpacity;  // k: ColorMultiply, AlphaAdd, AlphaBlendFaded
    uint32_t color = 0xFFFFFFFFu;  // colour pixel: ColorMultiplyOpaque, ColorMultiply
    uint8_t alphaThreshold = 0;    // AlphaTest
    ColorAddArg colorAdd;
    ColorBlendArg colorBlend;
    ColorOverlayArg colorOverlay;
};

// The colour as a pixel of bytes blue, green, red (low bytes of each component
// times 255, truncated) and alpha 255.
uint32_t makeColorPixel(const engine::Color& color);
ColorAddArg makeColorAddArg(const engine::Color& color, float opacity);
ColorBlendArg makeColorBlendArg(const engine::Color& color, float opacity);
ColorOverlayArg makeColorOverlayArg(const engine::Color& color, const PixelArea& overlay,
                                    const engine::Vector2f& offset);

// The argument of a mode from the draw state: colour, opacity (clamped to 0..1
// here as well), the image's alpha-test threshold and the overlay with its offset.
ModeArg makeModeArg(BlitMode mode, const engine::Color& color, float opacity,
                    uint8_t alphaThreshold = 0, const PixelArea& overlay = {},
                    const engine::Vector2f& overlayOffset = {});

} // namespace dxdriver
