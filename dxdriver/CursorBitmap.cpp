/*
 * Turns an image surface into a 32 x 32 bitmap keyed by a colour, and that bitmap into a colour
 * cursor with per-pixel alpha. The bitmap holds colours as 0x00RRGGBB, while the key is compared
 * in red-lowest order, so the helpers below swap red and blue between the two forms.
 */
#include "dxdriver/CursorBitmap.h"

#include "dxdriver/EngineSurface.h"
#include "dxdriver/PixelMath.h"
#include "engine/Engine.h"
#include "platform/Cursors.h"

namespace dxdriver {

namespace {

// A pixel 0x00RRGGBB in the key's byte order (red lowest).
std::uint32_t toColorRef(std::uint32_t rgb)
{
    // Example: 0x00112233 becomes 0x00332211; green stays where it is.
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

std::uint32_t fromColorRef(std::uint32_t ref)
{
    return toColorRef(ref); // swapping red and blue is its own inverse
}

} // namespace

std::uint32_t keyColorRef(const engine::Color& key)
{
    return componentByte(key.r) | (componentByte(key.g) << 8) | (componentByte(key.b) << 16);
}

std::unique_ptr<CursorBitmap> surfaceToCursorBitmap(engine::Surface* surface, const engine::Color& key)
{
    if (engine::Engine* engine = engine::getEngine())
        engine->debugPrint("CURSOR METRICS: (%d,%d)\n", CursorBitmap::kSize, CursorBitmap::kSize);

    auto* image = dynamic_cast<EngineSurface*>(surface);
    if (!image)
        return nullptr;
    engine::SurfaceLock* locked = image->lock();
    if (!locked)
        return nullptr;

    const std::uint32_t keyPixel = fromColorRef(keyColorRef(key));
    auto bitmap = std::make_unique<CursorBitmap>();
    // Columns and rows past the surface's size keep the key. A 20 x 40 surface fills columns 20 to
    // 31 with the key and drops rows 32 to 39.
    for (int x = 0; x < CursorBitmap::kSize; ++x) {
        for (int y = 0; y < CursorBitmap::kSize; ++y) {
            std::uint32_t out = keyPixel;
            if (x < locked->width && y < locked->height && locked->bits != nullptr) {
                const std::uint32_t p = locked->bits[static_cast<std::ptrdiff_t>(y) * locked->pitch + x];
                // Any nonzero alpha counts as opaque and the alpha byte is dropped, so a faint
                // pixel ends up fully opaque in the cursor.
                if ((p >> 24) != 0)
                    out = p & 0x00FFFFFFu;
            }
            bitmap->pixels[static_cast<std::size_t>(y) * CursorBitmap::kSize + x] = out;
        }
    }
    image->unlock();
    return bitmap;
}

plat::CursorHandle createCursorFromBitmap(plat::Cursors& cursors, const CursorBitmap* bitmap,
                                          std::uint32_t keyColorRef, int hotX, int hotY)
{
    if (!bitmap)
        return nullptr;
    // The mask: transparent where the bitmap holds the key, opaque colour elsewhere.
    std::vector<std::uint32_t> argb(bitmap->pixels.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t c = bitmap->pixels[i] & 0x00FFFFFFu;
        // A surface pixel whose colour matches the key becomes transparent as well, just like the
        // pixels filled with the key above.
        argb[i] = toColorRef(c) == keyColorRef ? 0u : (0xFF000000u | c);
    }
    return cursors.createColor(argb.data(), hotX, hotY);
}

} // namespace dxdriver
