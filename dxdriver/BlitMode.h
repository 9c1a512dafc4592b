// The twelve pixel-combine modes of image blits, their blit-mode debug colours,
// and the choice of a mode from the draw state and the image's alpha mode.
#pragma once

#include <cstdint>
#include <optional>

namespace dxdriver {

// X-macro over the modes in the order the choice tests them.
#define DXDRIVER_BLIT_MODES(X)                                                                    \
    X(Overdraw) X(ColorAdd) X(ColorMultiplyOpaque) X(ColorMultiply) X(ColorOverlay) X(ColorBlend) \
    X(AlphaAdd) X(AlphaBlend) X(AlphaBlendFaded) X(AlphaTest) X(AlphaMask) X(Opaque)

enum class BlitMode : int {
#define DXDRIVER_ENUM_ENTRY(name) name,
    DXDRIVER_BLIT_MODES(DXDRIVER_ENUM_ENTRY)
#undef DXDRIVER_ENUM_ENTRY
};

constexpr int kBlitModeCount = 12;

const char* blitModeName(BlitMode mode);

// The solid colour (0xAARRGGBB) an axis-aligned draw of the mode becomes while
// the blit-mode debug switch is on.
uint32_t blitModeDebugColor(BlitMode mode);

// Colour modes of the draw state's flag word.
enum ColorMode : int {
    kColorModeNone = 0,
    kColorModeNormal = 1,
    kColorModeAdd = 2,
    kColorModeMultiply = 3,
    kColorModeBlend = 4,
    kColorModeOverlay = 5,
};

// The mode of one image draw, first match wins: the overdraw switch, then the
// colour mode, then the image's alpha mode and the opacity (already clamped to
// 0..1). Empty when nothing is drawn: colour mode 5 without an overlay surface.
std::optional<BlitMode> selectBlitMode(bool showOverdraw, int colorMode, int alphaMode,
                                       float opacity, bool hasOverlay);

} // namespace dxdriver
