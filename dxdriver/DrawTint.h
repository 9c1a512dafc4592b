// What of a draw's colour and opacity reaches its pixels: the integers the
// pixel routines make of the draw state's floats before they draw (a colour
// as bytes, an opacity as a factor of 0..257, the blit mode they select).
// Two draws that agree in everything else and have equal tints write the
// same pixels, and two whose tints differ may not; the frame list compares
// tints instead of the floats, so a colour that moves by less than one step
// of its bytes costs no redraw.
#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"

#include <cstdint>

namespace dxdriver {

struct DrawTint {
    // The blit mode (BlitMode) of an image draw, or kNothing when the draw
    // leaves every pixel as it is; the primitives' own tags below.
    int32_t mode = kNothing;
    // What the mode's rule reads: colour pixels, opacity factors, the alpha
    // threshold, the overlay's whole-pixel offset; 0 where it reads nothing.
    uint32_t words[3] = {0, 0, 0};

    static constexpr int32_t kNothing = -1;
    static constexpr int32_t kFill = 100;
    static constexpr int32_t kPoints = 101;  // outlines, lines and circles
    static constexpr int32_t kClear = 102;
    static constexpr int32_t kComposite = 103;

    bool operator==(const DrawTint&) const = default;

    // An image draw: the mode DXDrawContext::blit selects from the overdraw
    // switch, the colour mode, the image's alpha mode and the opacity, and
    // the words of the argument it builds for that mode.
    static DrawTint ofBlit(bool showOverdraw, int colorMode, int alphaMode, uint8_t alphaThreshold, float alpha,
                           const engine::Color& color, bool hasOverlay, const engine::Vector2f& overlayOffset);
    // A rectangle fill: the packed colour and the factor it blends with
    // (none with the overdraw switch on, which only counts).
    static DrawTint ofFill(const engine::Color& color, float alpha, bool showOverdraw);
    // An outline, a line or a circle: the packed colour and the factor of
    // their point rule.
    static DrawTint ofPoints(const engine::Color& color, float alpha);
    // Clearing the target: the colour packed as the surfaces fill with it.
    static DrawTint ofClear(const engine::Color& color);
    // The composite pass reads neither colour nor opacity.
    static DrawTint ofComposite();
};

} // namespace dxdriver
