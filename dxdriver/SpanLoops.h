// The five axis-aligned span loops of every blit mode. A loop walks a locked
// destination area, makes the source sample of each pixel from a locked source
// area, and applies its mode's combine rule:
//   direct    unit scale, whole pixels: min(sizes) copied pixel for pixel
//   wave      as direct, each row swayed sideways by the wave table
//   shift     unit scale at a fraction (fx, fy in 1/255 pixel): area-weighted spread
//   filtered  any scale, bilinear in 8.8 fixed point over the whole destination
//   nearest   any scale, integer error accumulators over the whole destination
// Mirror flags: kMirrorX reads source columns backwards, kMirrorY source rows.
// The ColorOverlay rule sees positions counted from the destination area's first pixel.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/ModeArg.h"
#include "dxdriver/PixelArea.h"
#include "dxdriver/WaveParams.h"

namespace dxdriver {

constexpr int kMirrorX = 1;
constexpr int kMirrorY = 2;

template <BlitMode M>
void spanDirect(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg);
template <BlitMode M>
void spanWave(const PixelArea& dst, const PixelArea& src, const WaveParams& wave, const ModeArg& arg);
template <BlitMode M>
void spanShift(const PixelArea& dst, const PixelArea& src, int fx, int fy, int mirror, const ModeArg& arg);
template <BlitMode M>
void spanFiltered(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg);
template <BlitMode M>
void spanNearest(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg);

// The same loops chosen by mode at run time.
void spanDirect(BlitMode mode, const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg);
void spanWave(BlitMode mode, const PixelArea& dst, const PixelArea& src, const WaveParams& wave,
              const ModeArg& arg);
void spanShift(BlitMode mode, const PixelArea& dst, const PixelArea& src, int fx, int fy, int mirror,
               const ModeArg& arg);
void spanFiltered(BlitMode mode, const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg);
void spanNearest(BlitMode mode, const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg);

// Named loops: spanDirectAlphaBlend, spanShiftOpaque, ... for every mode.
#define DXDRIVER_NAMED_SPANS(name)                                                                    \
    inline void spanDirect##name(const PixelArea& dst, const PixelArea& src, int mirror,              \
                                 const ModeArg& arg)                                                  \
    {                                                                                                 \
        spanDirect<BlitMode::name>(dst, src, mirror, arg);                                            \
    }                                                                                                 \
    inline void spanWave##name(const PixelArea& dst, const PixelArea& src, const WaveParams& wave,    \
                               const ModeArg& arg)                                                    \
    {                                                                                                 \
        spanWave<BlitMode::name>(dst, src, wave, arg);                                                \
    }                                                                                                 \
    inline void spanShift##name(const PixelArea& dst, const PixelArea& src, int fx, int fy,           \
                                int mirror, const ModeArg& arg)                                       \
    {                                                                                                 \
        spanShift<BlitMode::name>(dst, src, fx, fy, mirror, arg);                                     \
    }                                                                                                 \
    inline void spanFiltered##name(const PixelArea& dst, const PixelArea& src, int mirror,            \
                                   const ModeArg& arg)                                                \
    {                                                                                                 \
        spanFiltered<BlitMode::name>(dst, src, mirror, arg);                                          \
    }                                                                                                 \
    inline void spanNearest##name(const PixelArea& dst, const PixelArea& src, int mirror,             \
                                  const ModeArg& arg)                                                 \
    {                                                                                                 \
        spanNearest<BlitMode::name>(dst, src, mirror, arg);                                           \
    }
DXDRIVER_BLIT_MODES(DXDRIVER_NAMED_SPANS)
#undef DXDRIVER_NAMED_SPANS

} // namespace dxdriver
