/*
 * Gives each blit mode a name and a debug colour, and picks the mode of one image draw from the
 * draw state. Names are built from the same mode list as the enum, so a mode added to that list
 * gets its name case with no edit here.
 */
#include "dxdriver/BlitMode.h"

#include "dxdriver/PixelMath.h"

namespace dxdriver {

const char* blitModeName(BlitMode mode)
{
    switch (mode) {
#define DXDRIVER_NAME_CASE(name) \
    case BlitMode::name:         \
        return #name;
        DXDRIVER_BLIT_MODES(DXDRIVER_NAME_CASE)
#undef DXDRIVER_NAME_CASE
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to
    // BlitMode.
    return "?";
}

uint32_t blitModeDebugColor(BlitMode mode)
{
    switch (mode) {
    case BlitMode::Overdraw: return 0xFF000000u;
    case BlitMode::ColorAdd: return 0xFFFF00FFu;
    case BlitMode::ColorMultiplyOpaque: return 0xFFFFFF00u;
    case BlitMode::ColorMultiply: return 0xFFFFFFFFu;
    case BlitMode::ColorOverlay: return 0xFF000080u;
    case BlitMode::ColorBlend: return 0xFF008000u;
    case BlitMode::AlphaAdd: return 0xFF008080u;
    case BlitMode::AlphaBlend: return 0xFFFF0000u;
    case BlitMode::AlphaBlendFaded: return 0xFF00FFFFu;
    case BlitMode::AlphaTest: return 0xFF00FF00u;
    case BlitMode::AlphaMask: return 0xFF800000u;
    case BlitMode::Opaque: return 0xFF0000FFu;
    }
    // Reached only for a value outside the listed enumerators; it gets Overdraw's black.
    return 0xFF000000u;
}

std::optional<BlitMode> selectBlitMode(bool showOverdraw, int colorMode, int alphaMode,
                                       float opacity, bool hasOverlay)
{
    if (showOverdraw)
        return BlitMode::Overdraw;
    switch (colorMode) {
    case kColorModeAdd:
        return BlitMode::ColorAdd;
    case kColorModeMultiply:
        // Alpha mode 0 takes the multiply variant that ignores the destination pixel.
        return alphaMode == 0 ? BlitMode::ColorMultiplyOpaque : BlitMode::ColorMultiply;
    case kColorModeOverlay:
        if (!hasOverlay)
            return std::nullopt;
        return BlitMode::ColorOverlay;
    case kColorModeBlend:
        return BlitMode::ColorBlend;
    default:
        break;
    }
    // Alpha mode 3 adds at any opacity; every test below applies only to the other alpha modes.
    if (alphaMode == 3)
        return BlitMode::AlphaAdd;
    if (alphaMode == 2 && floatEquals(opacity, 1.0f))
        return BlitMode::AlphaBlend;
    // After the checks above, alpha mode 2 with opacity below 1, or any other mode with opacity
    // below 1 (say mode 0 at 0.5), takes the faded blend. Alpha test and alpha mask are therefore
    // chosen only at full opacity.
    if (alphaMode == 2 || opacity < 1.0f)
        return BlitMode::AlphaBlendFaded;
    if (alphaMode == 1)
        return BlitMode::AlphaTest;
    if (alphaMode == 4)
        return BlitMode::AlphaMask;
    return BlitMode::Opaque;
}

} // namespace dxdriver
