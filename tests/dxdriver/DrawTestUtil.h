// Surfaces for the draw-context tests: solid and numbered EngineSurfaces and
// their pixels.
#pragma once

#include "dxdriver/EngineSurface.h"
#include "engine/RefPtr.h"

#include <cstdint>
#include <string>

namespace drawtest {

// A width x height surface of one pixel value, with the given alpha mode.
RefPtr<dxdriver::EngineSurface> solid(int width, int height, uint32_t pixel, int alphaMode = 0);

uint32_t pixelAt(const dxdriver::EngineSurface& s, int x, int y);
void setPixel(dxdriver::EngineSurface& s, int x, int y, uint32_t pixel);

// Writes the surface as a PNG file; false on failure.
bool savePngFile(dxdriver::EngineSurface& s, const std::string& path);

std::string hex(uint32_t pixel);

// The first pixel where two surfaces of the same size differ, with both
// values; "" when they do not.
std::string firstDifference(const dxdriver::EngineSurface& a, const dxdriver::EngineSurface& b);

} // namespace drawtest
