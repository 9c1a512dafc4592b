// One level of a draw context's state stack: transform, opacity, colour, font,
// blit effect, clip count, a packed flag word (text alignment, smoothing,
// colour mode) and the overlay of colour mode 5. Copying a state adds a
// reference to its font, effect and overlay.
#pragma once

#include "engine/BltFx.h"
#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/Vector2.h"

#include <cstdint>

namespace engine {

struct DrawState {
    static constexpr uint32_t kHAlignMask = 0x3;
    static constexpr int kHAlignShift = 0;
    static constexpr uint32_t kVAlignMask = 0xC;
    static constexpr int kVAlignShift = 2;
    static constexpr uint32_t kSmoothing = 0x10;
    static constexpr uint32_t kColorModeMask = 0xE0;
    static constexpr int kColorModeShift = 5;

    // Alignments (horizontal: left, centre, right; vertical: top, centre, bottom).
    static constexpr int kAlignStart = 0;
    static constexpr int kAlignCenter = 1;
    static constexpr int kAlignEnd = 2;

    // Colour modes.
    static constexpr int kColorNone = 0;
    static constexpr int kColorNormal = 1;
    static constexpr int kColorAdd = 2;
    static constexpr int kColorMultiply = 3;
    static constexpr int kColorBlend = 4;
    static constexpr int kColorOverlay = 5;

    Vector2<float> origin{0.0f, 0.0f};  // local (0, 0) in target pixels
    Vector2<float> scale{1.0f, 1.0f};
    float angle = 0.0f;                 // radians
    float alpha = 1.0f;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    RefPtr<Font> font;
    RefPtr<BltFx> effect;
    int32_t clipCount = 0;              // clip operations in force at this level
    uint32_t flags = 0;
    RefPtr<Surface> overlay;
    Vector2<float> overlayOffset{0.0f, 0.0f};

    int getHAlign() const { return static_cast<int>((flags & kHAlignMask) >> kHAlignShift); }
    void setHAlign(int align) { setField(kHAlignMask, kHAlignShift, align); }
    int getVAlign() const { return static_cast<int>((flags & kVAlignMask) >> kVAlignShift); }
    void setVAlign(int align) { setField(kVAlignMask, kVAlignShift, align); }
    bool isSmoothing() const { return (flags & kSmoothing) != 0; }
    void setSmoothing(bool on) { flags = on ? (flags | kSmoothing) : (flags & ~kSmoothing); }
    // A component's blend mode: odd values smooth, even ones draw aligned.
    void setBlendMode(int mode) { setSmoothing((mode & 1) != 0); }
    // The stored colour mode, 0..7 (DrawContext::getColorMode reads 5 without
    // an overlay as 3).
    int getColorModeField() const { return static_cast<int>((flags & kColorModeMask) >> kColorModeShift); }
    void setColorMode(int mode) { setField(kColorModeMask, kColorModeShift, mode); }

    void setFont(Font* f) { font = f; }
    void setEffect(BltFx* e) { effect = e; }

private:
    void setField(uint32_t mask, int shift, int value)
    {
        flags = (flags & ~mask) | ((static_cast<uint32_t>(value) << shift) & mask);
    }
};

} // namespace engine
