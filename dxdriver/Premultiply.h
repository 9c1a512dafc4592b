// Premultiplication of colour by alpha, the form in which blended images are
// kept so that drawing them needs no division per pixel.
#pragma once

#include "engine/Surface.h"

namespace dxdriver {

// Every pixel of the locked area: red, green and blue become
// (t + (t >> 8)) >> 8 with t = colour x alpha + 128 (colour x alpha / 255,
// rounded); alpha is kept. Rows are stepped by the lock's pitch.
void premultiplyAlpha(const engine::SurfaceLock& lock);

} // namespace dxdriver
