// Everything one blit call needs besides its target and image: the clip
// rectangle it draws within (one of the clip region's rectangles), the source
// rectangle, the placement (position of the pivot, signed scale, angle), the
// smoothing bits, the wave effect, the debug switch and the mode argument.
#pragma once

#include "dxdriver/ModeArg.h"
#include "dxdriver/WaveParams.h"
#include "engine/Rect.h"

namespace dxdriver {

// Smoothing bits: 0 with the draw state's smoothing off, all of them with it on.
constexpr int kSmoothPivot = 3;     // keep the pivot's fractions
constexpr int kSmoothFilter = 4;    // filtered scaling
constexpr int kSmoothAll = 15;

struct BlitParams {
    engine::Recti clip;           // target pixels; right and bottom exclusive
    engine::Recti source;         // image pixels
    float x = 0.0f;               // where the image's pivot lands
    float y = 0.0f;
    float scaleX = 1.0f;          // a negative scale mirrors about the pivot
    float scaleY = 1.0f;
    float angle = 0.0f;           // radians, clockwise on screen
    int smoothing = 0;
    const WaveParams* wave = nullptr;  // the wave effect, or none
    bool showBlitModes = false;   // axis-aligned draws become solid debug rectangles
    ModeArg arg;
};

} // namespace dxdriver
