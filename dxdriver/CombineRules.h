// The combine rule of each blit mode: how a source sample S changes a
// destination pixel D. Pure functions on packed pixels, plus one rule object per
// mode that the span loops apply. Returning D means the pixel is left as it was.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/ModeArg.h"
#include "dxdriver/PixelMath.h"

#include <cstdint>

namespace dxdriver {

// The helpers below work on two channels per 32-bit word (blue and red in the
// low bytes of two 16-bit lanes, green and alpha in the other word); every lane
// value stays below 65536, so no lane carries into the next and each lane gets
// exactly its channel's per-byte result.
constexpr uint32_t kLaneMask = 0x00FF00FFu;

// Each lane saturated to 255 (lane values below 512).
inline uint32_t saturateLanes(uint32_t lanes)
{
    return (lanes | (((lanes >> 8) & 0x00010001u) * 255u)) & kLaneMask;
}

// Each channel times k/256, truncated (k up to 257).
inline uint32_t scalePixel(uint32_t p, uint32_t k)
{
    const uint32_t rb = (((p & kLaneMask) * k) >> 8) & kLaneMask;
    const uint32_t ag = ((((p >> 8) & kLaneMask) * k) >> 8) & kLaneMask;
    return rb | (ag << 8);
}

// Each channel times m/255, rounded to nearest (m up to 255).
inline uint32_t mulDiv255Pixel(uint32_t p, uint32_t m)
{
    uint32_t rb = (p & kLaneMask) * m + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLaneMask)) >> 8) & kLaneMask;
    uint32_t ag = ((p >> 8) & kLaneMask) * m + 0x00800080u;
    ag = ((ag + ((ag >> 8) & kLaneMask)) >> 8) & kLaneMask;
    return rb | (ag << 8);
}

// min(255, a + b) on each channel.
inline uint32_t addSatPixel(uint32_t a, uint32_t b)
{
    const uint32_t rb = saturateLanes((a & kLaneMask) + (b & kLaneMask));
    const uint32_t ag = saturateLanes(((a >> 8) & kLaneMask) + ((b >> 8) & kLaneMask));
    return rb | (ag << 8);
}

// max(0, a - b) on each channel.
inline uint32_t subSatPixel(uint32_t a, uint32_t b)
{
    auto lanes = [](uint32_t x, uint32_t y) {
        const uint32_t t = (x | 0x01000100u) - y;  // 256 + x - y: bit 8 set when x >= y
        return t & kLaneMask & (((t >> 8) & 0x00010001u) * 255u);
    };
    return lanes(a & kLaneMask, b & kLaneMask) | (lanes((a >> 8) & kLaneMask, (b >> 8) & kLaneMask) << 8);
}

// Premultiplied source-over without the shortcuts: min(255, S.c + D.c·(255 - S.a)/255).
inline uint32_t overPixel(uint32_t d, uint32_t s)
{
    return addSatPixel(s, mulDiv255Pixel(d, 255u - alphaOf(s)));
}

inline uint32_t combineOpaque(uint32_t /*d*/, uint32_t s) { return s; }

inline uint32_t combineAlphaTest(uint32_t d, uint32_t s, uint32_t threshold)
{
    return alphaOf(s) > threshold ? s : d;
}

inline uint32_t combineAlphaBlend(uint32_t d, uint32_t s)
{
    const uint32_t a = alphaOf(s);
    if (a == 255u)
        return s;
    if (a == 0u)
        return d;
    return overPixel(d, s);
}

inline uint32_t combineAlphaBlendFaded(uint32_t d, uint32_t s, uint32_t k)
{
    const uint32_t a = alphaOf(s);
    if (a == 255u && k == 257u)
        return s;
    if (a == 0u || k == 0u)
        return d;
    return overPixel(d, scalePixel(s, k));
}

inline uint32_t combineColorAdd(uint32_t d, uint32_t s, const ColorAddArg& arg, uint32_t k)
{
    if (alphaOf(s) == 0u)
        return d;
    const uint32_t sp = scalePixel(s, k);
    const uint32_t t = overPixel(d, sp);
    const int32_t a16 = static_cast<int32_t>(alphaOf(sp) * 16u);
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const int32_t w16 = static_cast<int16_t>(arg.words[i] * 16);
        const int32_t high = (w16 * a16) >> 16;  // signed high half of the 16 x 16 product
        int32_t u = static_cast<int32_t>(channel(t, i)) + high;
        u = u < 0 ? 0 : (u > 255 ? 255 : u);
        out |= static_cast<uint32_t>(u) << (8 * i);
    }
    return out;
}

inline uint32_t combineColorMultiplyOpaque(uint32_t /*d*/, uint32_t s, uint32_t color)
{
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= mulDiv255(channel(s, i), channel(color, i)) << (8 * i);
    return out;
}

inline uint32_t combineColorMultiply(uint32_t d, uint32_t s, uint32_t color, uint32_t k)
{
    if (alphaOf(s) == 0u)
        return d;
    return overPixel(d, scalePixel(combineColorMultiplyOpaque(d, s, color), k));
}

inline uint32_t combineColorBlend(uint32_t d, uint32_t s, uint32_t premultipliedColor, uint32_t k)
{
    const uint32_t sa = alphaOf(s);
    if (sa == 0u)
        return d;
    const uint32_t tinted =
        addSatPixel(mulDiv255Pixel(s, 255u - alphaOf(premultipliedColor)), mulDiv255Pixel(premultipliedColor, sa));
    return overPixel(d, scalePixel(tinted, k));
}

inline uint32_t combineAlphaAdd(uint32_t d, uint32_t s, uint32_t k)
{
    if (alphaOf(s) == 0u)
        return d;
    return addSatPixel(d, scalePixel(s, k));
}

inline uint32_t combineAlphaMask(uint32_t d, uint32_t s)
{
    const int32_t a = static_cast<int32_t>(alphaOf(s) + alphaOf(d)) - 255;
    return (d & 0x00FFFFFFu) | (static_cast<uint32_t>(a < 0 ? 0 : a) << 24);
}

// Whether the overlay covers span position (c, r): the overlay pixel at
// (offset x + c - 24, offset y + r + 20) exists and has some alpha.
inline bool overlayCovers(const ColorOverlayArg& arg, int64_t c, int64_t r)
{
    if (arg.overlay.bits == nullptr)
        return false;
    const int64_t ox = static_cast<int64_t>(arg.offsetX) + c - 24;
    const int64_t oy = static_cast<int64_t>(arg.offsetY) + r + 20;
    if (ox < 0 || oy < 0 || ox >= arg.overlay.width || oy >= arg.overlay.height)
        return false;
    return alphaOf(arg.overlay.at(static_cast<int>(ox), static_cast<int>(oy))) >= 1u;
}

inline uint32_t combineColorOverlay(uint32_t d, uint32_t s, const ColorOverlayArg& arg, int64_t c,
                                    int64_t r)
{
    const uint32_t keepAlpha = d & 0xFF000000u;
    if (overlayCovers(arg, c, r))
        return keepAlpha | (s & 0x00FFFFFFu);
    return keepAlpha | packBgra((channel(s, 0) * channel(arg.color, 0)) >> 8,
                                (channel(s, 1) * channel(arg.color, 1)) >> 8,
                                (channel(s, 2) * channel(arg.color, 2)) >> 8, 0u);
}

// The destination's colour as a 3-bit counter (red 4, green 2, blue 1), raised
// by one up to 7; alpha unchanged.
inline uint32_t combineOverdraw(uint32_t d)
{
    uint32_t n = (channel(d, 2) ? 4u : 0u) | (channel(d, 1) ? 2u : 0u) | (channel(d, 0) ? 1u : 0u);
    n = n < 7u ? n + 1u : 7u;
    return (d & 0xFF000000u) | ((n & 4u) ? 0x00FF0000u : 0u) | ((n & 2u) ? 0x0000FF00u : 0u) |
           ((n & 1u) ? 0x000000FFu : 0u);
}

// An opacity factor kept within 0..257.
inline uint32_t clampFactor(int32_t k) { return k < 0 ? 0u : (k > 257 ? 257u : static_cast<uint32_t>(k)); }

// One rule object per mode: built once per span from the mode argument, then
// applied to each visited pixel with its sample and its span position (used by
// ColorOverlay only). The fields each rule takes are the ones DrawTint
// compares for its mode: a rule that reads another field must be named there
// too, or the frame list keeps an old picture where it changed.
template <BlitMode M>
struct CombineRule;

template <>
struct CombineRule<BlitMode::Opaque> {
    explicit CombineRule(const ModeArg&) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = s; }
};

template <>
struct CombineRule<BlitMode::AlphaTest> {
    uint32_t threshold;
    explicit CombineRule(const ModeArg& a) : threshold(a.alphaThreshold) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineAlphaTest(d, s, threshold); }
};

template <>
struct CombineRule<BlitMode::AlphaBlend> {
    explicit CombineRule(const ModeArg&) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineAlphaBlend(d, s); }
};

template <>
struct CombineRule<BlitMode::AlphaBlendFaded> {
    uint32_t k;
    explicit CombineRule(const ModeArg& a) : k(clampFactor(a.opacity)) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineAlphaBlendFaded(d, s, k); }
};

template <>
struct CombineRule<BlitMode::ColorAdd> {
    ColorAddArg arg;
    uint32_t k;
    explicit CombineRule(const ModeArg& a) : arg(a.colorAdd), k(clampFactor(a.colorAdd.opacity)) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineColorAdd(d, s, arg, k); }
};

template <>
struct CombineRule<BlitMode::ColorMultiplyOpaque> {
    uint32_t color;
    explicit CombineRule(const ModeArg& a) : color(a.color) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineColorMultiplyOpaque(d, s, color); }
};

template <>
struct CombineRule<BlitMode::ColorMultiply> {
    uint32_t color;
    uint32_t k;
    explicit CombineRule(const ModeArg& a) : color(a.color), k(clampFactor(a.opacity)) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineColorMultiply(d, s, color, k); }
};

template <>
struct CombineRule<BlitMode::ColorBlend> {
    uint32_t color;
    uint32_t k;
    explicit CombineRule(const ModeArg& a) : color(a.colorBlend.color), k(clampFactor(a.colorBlend.opacity)) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineColorBlend(d, s, color, k); }
};

template <>
struct CombineRule<BlitMode::AlphaAdd> {
    uint32_t k;
    explicit CombineRule(const ModeArg& a) : k(clampFactor(a.opacity)) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineAlphaAdd(d, s, k); }
};

template <>
struct CombineRule<BlitMode::AlphaMask> {
    explicit CombineRule(const ModeArg&) {}
    void operator()(uint32_t& d, uint32_t s, int64_t, int64_t) const { d = combineAlphaMask(d, s); }
};

template <>
struct CombineRule<BlitMode::ColorOverlay> {
    ColorOverlayArg arg;
    explicit CombineRule(const ModeArg& a) : arg(a.colorOverlay) {}
    void operator()(uint32_t& d, uint32_t s, int64_t c, int64_t r) const { d = combineColorOverlay(d, s, arg, c, r); }
};

template <>
struct CombineRule<BlitMode::Overdraw> {
    explicit CombineRule(const ModeArg&) {}
    void operator()(uint32_t& d, uint32_t, int64_t, int64_t) const { d = combineOverdraw(d); }
};

// The rule of a mode as a plain function, for tests and one-off pixels.
uint32_t combinePixel(BlitMode mode, uint32_t d, uint32_t s, const ModeArg& arg, int64_t c = 0,
                      int64_t r = 0);

} // namespace dxdriver
