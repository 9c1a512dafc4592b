// A plain view of a rectangle of 32-bit pixels (0xAARRGGBB, bytes B, G, R, A in
// memory): the form a surface lock hands to the renderer's loops.
#pragma once

#include "engine/Rect.h"

#include <cstddef>
#include <cstdint>

namespace dxdriver {

struct PixelArea {
    int width = 0;
    int height = 0;
    int x = 0;      // left of the area within its surface
    int y = 0;      // top of the area within its surface
    int pitch = 0;  // pixels from one row to the next
    uint32_t* bits = nullptr;

    bool isEmpty() const { return bits == nullptr || width <= 0 || height <= 0; }
    uint32_t* row(int r) const { return bits + static_cast<std::ptrdiff_t>(r) * pitch; }
    uint32_t& at(int c, int r) const { return row(r)[c]; }

    // The part of this area covered by rect, given in this area's own pixels
    // (0, 0 is its first pixel); the rectangle must lie inside the area.
    PixelArea sub(const engine::Recti& rect) const
    {
        PixelArea a;
        a.width = rect.right - rect.left;
        a.height = rect.bottom - rect.top;
        a.x = x + rect.left;
        a.y = y + rect.top;
        a.pitch = pitch;
        a.bits = bits + static_cast<std::ptrdiff_t>(rect.top) * pitch + rect.left;
        return a;
    }
};

} // namespace dxdriver
