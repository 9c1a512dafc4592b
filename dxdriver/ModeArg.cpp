/*
 * Builds the per-mode argument records for blits from an engine colour and opacity, using the byte
 * and opacity helpers of PixelMath. makeModeArg fills every record at once, whatever the mode, and
 * each combine rule then reads only its own fields.
 */
#include "dxdriver/ModeArg.h"

#include "dxdriver/PixelMath.h"

#include <cmath>

namespace dxdriver {

namespace {

// component·255 truncated, the component first kept within -8..8.
int16_t colorAddWord(float component)
{
    float c = component;
    // NaN is the only value unequal to itself. It becomes 0 so that the clamps and the cast work
    // on a number.
    if (!(c == c))
        c = 0.0f;
    if (c > 8.0f)
        c = 8.0f;
    if (c < -8.0f)
        c = -8.0f;
    // The conversion truncates toward zero: 1.5 gives 382, -0.5 gives -127, and 10 is first held
    // to 8, giving 2040.
    return static_cast<int16_t>(static_cast<int>(c * 255.0f));
}

} // namespace

uint32_t makeColorPixel(const engine::Color& color)
{
    return packBgra(componentByte(color.b), componentByte(color.g), componentByte(color.r), 255u);
}

ColorAddArg makeColorAddArg(const engine::Color& color, float opacity)
{
    ColorAddArg arg;
    // Opacity is not applied to the words; it travels separately in arg.opacity.
    arg.words[0] = colorAddWord(color.r);
    arg.words[1] = colorAddWord(color.g);
    arg.words[2] = colorAddWord(color.b);
    arg.words[3] = 0;
    arg.opacity = opacityFactor(opacity);
    return arg;
}

ColorBlendArg makeColorBlendArg(const engine::Color& color, float opacity)
{
    // Blue, green and red each pass through mulDiv255 with the colour's alpha byte, and that byte
    // also becomes the pixel's alpha.
    const uint32_t a = componentByte(color.a);
    ColorBlendArg arg;
    arg.color = packBgra(mulDiv255(componentByte(color.b), a), mulDiv255(componentByte(color.g), a),
                         mulDiv255(componentByte(color.r), a), a);
    arg.opacity = opacityFactor(opacity);
    return arg;
}

ColorOverlayArg makeColorOverlayArg(const engine::Color& color, const PixelArea& overlay,
                                    const engine::Vector2f& offset)
{
    ColorOverlayArg arg;
    arg.color = makeColorPixel(color);
    arg.overlay = overlay;
    // Uses floor, not truncation, so an offset of -0.5 places the overlay at -1 rather than 0.
    arg.offsetX = engine::clampToInt(std::floor(static_cast<double>(offset.x)));
    arg.offsetY = engine::clampToInt(std::floor(static_cast<double>(offset.y)));
    return arg;
}

ModeArg makeModeArg(BlitMode mode, const engine::Color& color, float opacity,
                    uint8_t alphaThreshold, const PixelArea& overlay,
                    const engine::Vector2f& overlayOffset)
{
    ModeArg arg;
    // Only AlphaBlendFaded rounds its factor with opacityFactorCeil; every other mode uses
    // opacityFactor.
    arg.opacity = mode == BlitMode::AlphaBlendFaded ? opacityFactorCeil(opacity)
                                                    : opacityFactor(opacity);
    arg.color = makeColorPixel(color);
    arg.alphaThreshold = alphaThreshold;
    arg.colorAdd = makeColorAddArg(color, opacity);
    arg.colorBlend = makeColorBlendArg(color, opacity);
    arg.colorOverlay = makeColorOverlayArg(color, overlay, overlayOffset);
    return arg;
}

} // namespace dxdriver
