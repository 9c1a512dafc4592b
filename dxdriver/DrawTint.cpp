/*
 * Turns a draw's floats into the integers its pixel routines use. An image blit goes through the
 * same mode selection and argument building as the blit path, then copies into the three words
 * only the fields that mode's rule reads. Fills, point draws, clears and composites get their own
 * tags and just the packed colour and factor they use. Every field a mode does not read stays 0,
 * so comparing tints never depends on leftover values.
 */
#include "dxdriver/DrawTint.h"

#include "dxdriver/BlitMode.h"
#include "dxdriver/ModeArg.h"
#include "dxdriver/PixelMath.h"
#include "dxdriver/Primitives.h"

namespace dxdriver {

namespace {

uint32_t word(int32_t v)
{
    // Keeps the bits of a signed value, so a negative offset or factor survives as an unsigned
    // word and still compares equal when equal.
    return static_cast<uint32_t>(v);
}

uint32_t twoWords(int16_t low, int16_t high)
{
    // Each half passes through uint16_t so a negative low value does not sign-extend into the high
    // half. For example, low -1 and high 2 give 0x0002FFFF.
    return static_cast<uint16_t>(low) | static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16;
}

} // namespace

DrawTint DrawTint::ofBlit(bool showOverdraw, int colorMode, int alphaMode, uint8_t alphaThreshold, float alpha,
                          const engine::Color& color, bool hasOverlay, const engine::Vector2f& overlayOffset)
{
    DrawTint tint;
    const float opacity = clampedOpacity(alpha);
    // A zero opacity returns kNothing with all words 0. Every fully faded blit then compares equal
    // whatever its colour or mode arguments, since none of them touches a pixel.
    if (opacity == 0.0f)
        return tint;
    const std::optional<BlitMode> mode = selectBlitMode(showOverdraw, colorMode, alphaMode, opacity, hasOverlay);
    // When no mode is selected, the tint is likewise kNothing with empty words.
    if (!mode)
        return tint;
    tint.mode = static_cast<int32_t>(*mode);
    // The fields of the argument each mode's combine rule (and its vector
    // forms) reads: CombineRules.h.
    const ModeArg arg = makeModeArg(*mode, color, opacity, alphaThreshold, {}, overlayOffset);
    switch (*mode) {
    case BlitMode::ColorAdd:
        // ColorAdd's four 16-bit values are packed two per word, which leaves the third word for
        // its opacity.
        tint.words[0] = twoWords(arg.colorAdd.words[0], arg.colorAdd.words[1]);
        tint.words[1] = twoWords(arg.colorAdd.words[2], arg.colorAdd.words[3]);
        tint.words[2] = word(arg.colorAdd.opacity);
        break;
    case BlitMode::ColorMultiplyOpaque:
        tint.words[0] = arg.color;
        break;
    case BlitMode::ColorMultiply:
        tint.words[0] = arg.color;
        tint.words[1] = word(arg.opacity);
        break;
    case BlitMode::ColorOverlay:
        tint.words[0] = arg.colorOverlay.color;
        tint.words[1] = word(arg.colorOverlay.offsetX);
        tint.words[2] = word(arg.colorOverlay.offsetY);
        break;
    case BlitMode::ColorBlend:
        tint.words[0] = arg.colorBlend.color;
        tint.words[1] = word(arg.colorBlend.opacity);
        break;
    case BlitMode::AlphaAdd:
    case BlitMode::AlphaBlendFaded:
        tint.words[1] = word(arg.opacity);
        break;
    case BlitMode::AlphaTest:
        tint.words[2] = arg.alphaThreshold;
        break;
    case BlitMode::Overdraw:
    case BlitMode::AlphaBlend:
    case BlitMode::AlphaMask:
    case BlitMode::Opaque:
        break;
    }
    return tint;
}

DrawTint DrawTint::ofFill(const engine::Color& color, float alpha, bool showOverdraw)
{
    DrawTint tint;
    tint.mode = kFill;
    // With the overdraw switch on, colour and factor stay 0, so any two counting fills compare
    // equal.
    if (showOverdraw)
        return tint;
    tint.words[0] = colorToArgb(color);
    tint.words[1] = fillOpacityFactor(alpha);
    return tint;
}

DrawTint DrawTint::ofPoints(const engine::Color& color, float alpha)
{
    DrawTint tint;
    tint.mode = kPoints;
    tint.words[0] = colorToArgb(color);
    tint.words[1] = pointOpacityFactor(alpha);
    return tint;
}

DrawTint DrawTint::ofClear(const engine::Color& color)
{
    DrawTint tint;
    tint.mode = kClear;
    tint.words[0] = colorToArgb(color);
    return tint;
}

DrawTint DrawTint::ofComposite()
{
    DrawTint tint;
    tint.mode = kComposite;
    return tint;
}

} // namespace dxdriver
