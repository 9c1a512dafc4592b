/*
 * Helpers the draw-context tests use to build and inspect EngineSurfaces: filled surfaces, pixel
 * reads and writes by x and y, PNG output that reports failure instead of throwing, eight-digit
 * hex text of a pixel, and the first pixel where two surfaces disagree.
 */
#include "tests/dxdriver/DrawTestUtil.h"

#include "engine/Exception.h"
#include "engine/FileWriter.h"

#include <cstdio>

namespace drawtest {

RefPtr<dxdriver::EngineSurface> solid(int width, int height, uint32_t pixel, int alphaMode)
{
    RefPtr<dxdriver::EngineSurface> s(new dxdriver::EngineSurface);
    s->setSize(width, height);
    for (int i = 0; i < width * height; ++i)
        s->getPixels()[i] = pixel;
    s->setAlphaMode(alphaMode, 0);
    return s;
}

uint32_t pixelAt(const dxdriver::EngineSurface& s, int x, int y)
{
    // Rows lie one after another, width pixels each; the index is widened to size_t before
    // multiplying, and x and y must lie inside the surface.
    return s.getPixels()[static_cast<size_t>(y) * static_cast<size_t>(s.getWidth()) + static_cast<size_t>(x)];
}

void setPixel(dxdriver::EngineSurface& s, int x, int y, uint32_t pixel)
{
    s.getPixels()[static_cast<size_t>(y) * static_cast<size_t>(s.getWidth()) + static_cast<size_t>(x)] = pixel;
}

bool savePngFile(dxdriver::EngineSurface& s, const std::string& path)
{
    try {
        RefPtr<engine::FileWriter> out(new engine::FileWriter(path));
        s.savePng(out.get());
        return true;
    } catch (const engine::Exception&) {
        return false;
    }
}

std::string hex(uint32_t pixel)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", pixel);
    return text;
}

std::string firstDifference(const dxdriver::EngineSurface& a, const dxdriver::EngineSurface& b)
{
    // The walk uses a's size, so b must be at least as large.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (pixelAt(a, x, y) != pixelAt(b, x, y)) {
                char text[64];
                std::snprintf(text, sizeof text, "(%d, %d): %08X against %08X", x, y, pixelAt(a, x, y),
                              pixelAt(b, x, y));
                return text;
            }
    return "";
}

} // namespace drawtest
