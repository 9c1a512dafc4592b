// The drawing primitives besides images: rectangle outlines and fills cut to the
// target, lines and circles drawn only when they lie wholly inside it, solid
// fills, and the pass that darkens pixels by their own alpha.
#pragma once

#include "dxdriver/PixelArea.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

#include <cstdint>

namespace dxdriver {

// What a primitive takes of the draw state.
struct PrimitiveStyle {
    engine::Vector2f origin;     // added to every position
    uint32_t color = 0xFF000000u;  // colorToArgb of the state colour; acts as premultiplied
    float opacity = 1.0f;        // the state alpha, clamped to 0..1 here
    bool showOverdraw = false;   // fills count overdraw instead of drawing
};

// The opacity factor (0..257) a rectangle fill blends with: 257, the plain
// blend, within 2^-22 of full opacity; the state alpha is clamped to 0..1.
uint32_t fillOpacityFactor(float opacity);
// The factor of the point rule of outlines, lines and circles: 257, the plain
// blend, from full opacity on.
uint32_t pointOpacityFactor(float opacity);

// Sets every pixel of the area.
void fillArea(const PixelArea& area, uint32_t color);

// One-pixel outline: top row, bottom row, left column, right column of the
// rectangle moved by the origin (truncated) and cut to the target.
void drawRectOutline(const PixelArea& target, const engine::Recti& rect, const PrimitiveStyle& style);

// Filled rectangle, placed and cut as the outline.
void fillRectArea(const PixelArea& target, const engine::Recti& rect, const PrimitiveStyle& style);

// A line without its end point, drawn only when both end points (moved by the
// origin) lie inside the target.
void drawLinePixels(const PixelArea& target, const engine::Vector2f& from, const engine::Vector2f& to,
                    const PrimitiveStyle& style);

// A midpoint circle, drawn only when it fits inside the target.
void drawCirclePixels(const PixelArea& target, const engine::Vector2f& centre, float radius,
                      const PrimitiveStyle& style);

// Red, green and blue of each pixel times (255 - its alpha)/255, rounded; alpha kept.
void darkenByAlpha(const PixelArea& area);

} // namespace dxdriver
