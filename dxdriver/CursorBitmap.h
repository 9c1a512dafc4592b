// Cursors drawn from images. A surface becomes a 32 x 32 bitmap in which every
// pixel that is outside the surface or has alpha 0 is painted with a key
// colour; the cursor made from the bitmap is transparent exactly where the
// bitmap holds the key colour, and opaque elsewhere.
#pragma once

#include "engine/Color.h"
#include "engine/Surface.h"
#include "platform/Handles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class Cursors;
}

namespace dxdriver {

// 32 x 32 pixels 0x00RRGGBB (the colour as stored, premultiplied or not),
// rows top to bottom.
struct CursorBitmap {
    static constexpr int kSize = 32;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, 0u);

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kSize + x]; }
};

// The key colour as red | green << 8 | blue << 16, each component x 255
// truncated (the byte order the key is compared in).
std::uint32_t keyColorRef(const engine::Color& key);

// The bitmap of an image surface (dxdriver::EngineSurface), cut at 32 pixels;
// null for any other surface or one that cannot be locked. Writes the cursor
// size to the engine's debug output.
std::unique_ptr<CursorBitmap> surfaceToCursorBitmap(engine::Surface* surface, const engine::Color& key);

// A colour cursor from the bitmap with the given hot spot: the key colour is
// transparent. Null for a missing bitmap or when the cursor cannot be made.
plat::CursorHandle createCursorFromBitmap(plat::Cursors& cursors, const CursorBitmap* bitmap,
                                          std::uint32_t keyColorRef, int hotX, int hotY);

} // namespace dxdriver
