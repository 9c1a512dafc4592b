// The engine's image operations over EngineSurface, PngWriter and the engine's
// files: the surface loaders and the blank-surface factory (each returns a new
// surface with a reference count of 0; the receiver takes the first
// reference), PNG files of surfaces and numbered screenshots.
#pragma once

#include "engine/Surface.h"

#include <string>

namespace dxdriver {

// A new image surface read through the engine's resources (archives or loose
// files). A name that cannot be opened gives an empty 0 x 0 surface, never
// null; an image that is there but broken throws engine::Exception.
engine::Surface* loadSurfaceFromResource(const std::string& name);
// The same straight from the file system.
engine::Surface* loadSurfaceFromFile(const std::string& path);
// A new surface of width x height transparent black pixels, or 0 x 0 unless
// both sides are above 0.
engine::Surface* createBlankSurface(int width, int height);
// Writes the whole surface as an 8-bit RGBA PNG file; engine::Exception
// ("Unable to open file" among others) on failure.
void saveSurfacePng(engine::Surface* surface, const std::string& path);
// Writes the display's picture (alpha bytes written as 255) to the first name
// "<prefix>NNN.png" (three digits at least, counting from 000) that the
// engine's file-exists query reports free, and returns that name.
std::string saveScreenshot(engine::Surface* display, const std::string& prefix);

} // namespace dxdriver
