/*
 * Draws an image, scaled, mirrored and placed with float precision, into the clipped part of a
 * target. The float destination rectangle is built around the pivot and cut to the clip. Its cut
 * edges are mapped back through the inverse scale to a source rectangle, and both rectangles are
 * then rounded to integers. A unit scale goes to the direct, wave or sub-pixel shift loop, chosen
 * by the fraction of the placement; any other scale goes to the nearest-sample or filtered loop,
 * chosen by the smoothing bits.
 */
#include "dxdriver/ScaledBlit.h"

#include "dxdriver/PixelMath.h"
#include "dxdriver/Primitives.h"
#include "dxdriver/SpanLoops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dxdriver {

namespace {

// A scale within this distance of 1 counts as unit (isUnit), so the unscaled loops take it.
constexpr float kUnitEpsilon = 1.0f / 4194304.0f;  // 2^-22

// trunc, ceil and floor to ints without a library call (a blit makes a dozen of
// them, and for a small sprite they cost as much as its pixels); values beyond
// the int range are clamped and NaN gives 0, as engine::clampToInt does.
constexpr float kIntRange = 2147483648.0f;  // 2^31
inline int truncToInt(float v)
{
    // The test is false for NaN and for magnitudes of 2^31 and beyond, which all take the clamping
    // branch below.
    if (v > -kIntRange && v < kIntRange)
        return static_cast<int>(v);
    return v > 0.0f ? std::numeric_limits<int>::max() : (v < 0.0f ? std::numeric_limits<int>::min() : 0);
}
inline int ceilToInt(float v)
{
    const int t = truncToInt(v);
    // Truncation rounds toward zero, so only a positive fraction needs one added: 2.3 gives 2 then
    // 3, while -2.3 gives -2 and stays there; the max test keeps a clamped value from overflowing.
    return static_cast<float>(t) < v && t < std::numeric_limits<int>::max() ? t + 1 : t;
}
inline int floorToInt(float v)
{
    const int t = truncToInt(v);
    // The mirror of ceilToInt: -2.3 truncates to -2, which lies above it, so the result is -3; 2.3
    // stays 2.
    return static_cast<float>(t) > v && t > std::numeric_limits<int>::min() ? t - 1 : t;
}
// std::trunc: every float of magnitude 2^23 or more is whole already.
inline float truncFloat(float v)
{
    // copysign keeps the sign of a value between -1 and 0, so -0.5 gives -0.0.
    return std::fabs(v) < 8388608.0f ? std::copysign(static_cast<float>(static_cast<int>(v)), v) : v;
}

bool isUnit(float v) { return std::fabs(v - 1.0f) < kUnitEpsilon; }

} // namespace

void scaledBlit(BlitMode mode, const PixelArea& target, const PixelImage& image, const BlitParams& p)
{
    if (target.isEmpty() || image.pixels.isEmpty())
        return;
    float sx = p.scaleX;
    float sy = p.scaleY;
    const float x = p.x;
    const float y = p.y;
    // A zero scale is refused here because the clipping below divides by it.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(sx) || !std::isfinite(sy) || sx == 0.0f ||
        sy == 0.0f)
        return;
    // The clip is also cut to the target's own bounds.
    const engine::Recti clip(std::max(p.clip.left, 0), std::max(p.clip.top, 0),
                             std::min(p.clip.right, target.width), std::min(p.clip.bottom, target.height));
    if (clip.isEmpty())
        return;

    // Pivot, whole unless the smoothing bits keep its fractions.
    float px = image.pivotX;
    float py = image.pivotY;
    if ((p.smoothing & kSmoothPivot) == 0) {
        px = truncFloat(px);
        py = truncFloat(py);
    }
    if (!std::isfinite(px) || !std::isfinite(py))
        return;

    const float sL = static_cast<float>(p.source.left);
    const float sT = static_cast<float>(p.source.top);
    const float sR = static_cast<float>(p.source.right);
    const float sB = static_cast<float>(p.source.bottom);

    // Destination rectangle: the pivot on (x, y), a negative scale mirroring about it.
    const float X0 = (sL - sL - px) * sx;
    const float X1 = (sR - sL - px) * sx;
    const float Y0 = -py * sy;
    const float Y1 = (sB - sT - py) * sy;
    float dL = x + std::min(X0, X1);
    float dT = y + std::min(Y0, Y1);
    float dR = x + std::max(X0, X1);
    float dB = y + std::max(Y0, Y1);

    const float cL = static_cast<float>(clip.left);
    const float cT = static_cast<float>(clip.top);
    const float cR = static_cast<float>(clip.right);
    const float cB = static_cast<float>(clip.bottom);
    float SL = sL, ST = sT, SR = sR, SB = sB;
    // When the image lies fully inside the clip, the source rectangle stays whole; otherwise the
    // cut edges are mapped back to source coordinates.
    if (!(dL >= cL && dT >= cT && dR <= cR && dB <= cB)) {
        dL = std::max(dL, cL);
        dT = std::max(dT, cT);
        dR = std::min(dR, cR);
        dB = std::min(dB, cB);
        if (dR <= dL || dB <= dT)
            return;
        const float isx = 1.0f / sx;
        const float isy = 1.0f / sy;
        // u is the source offset from the pivot. With x 100, scale 2, pivot 16 and source left 10,
        // a destination left cut from 68 to 80 gives u0 -10 and SL 16, so the six source columns
        // the cut removed are skipped.
        const float u0 = (dL - x) * isx;
        const float u1 = (dR - x) * isx;
        const float v0 = (dT - y) * isy;
        const float v1 = (dB - y) * isy;
        SL = sL + px + std::min(u0, u1);
        ST = sT + py + std::min(v0, v1);
        SR = sL + px + std::max(u0, u1);
        SB = sT + py + std::max(v0, v1);
        if (floatEquals(std::fabs(sx), 1.0f) && floatEquals(std::fabs(sy), 1.0f)) {
            // Drop a partly clipped first column (row); start where the next whole one lands.
            float t = truncFloat(SL);
            if (t != SL) {
                // For example, SL 12.25 becomes 13 and dL moves 0.75 to the right, keeping source
                // and destination pixels one to one.
                dL += t + 1.0f - SL;
                SL = t + 1.0f;
            }
            t = truncFloat(ST);
            if (t != ST) {
                dT += t + 1.0f - ST;
                ST = t + 1.0f;
            }
        }
    }

    // Mirroring is taken from the signs before the scales become magnitudes for the loops.
    const int mirror = (sx < 0.0f ? kMirrorX : 0) | (sy < 0.0f ? kMirrorY : 0);
    sx = std::fabs(sx);
    sy = std::fabs(sy);

    // Left and top truncate while right and bottom round up, so a partly covered edge pixel is
    // included: dL 12.4 and dR 76.4 give 12..77.
    engine::Recti dst(truncToInt(dL), truncToInt(dT), ceilToInt(dR), ceilToInt(dB));
    engine::Recti src(truncToInt(SL), truncToInt(ST), ceilToInt(SR), ceilToInt(SB));
    // Keeps the source rectangle within the image, whatever p.source or the float mapping
    // produced.
    src.left = std::max(src.left, 0);
    src.top = std::max(src.top, 0);
    src.right = std::min(src.right, image.width());
    src.bottom = std::min(src.bottom, image.height());
    // The float rectangle lies inside the clip; keep the integer one there as well.
    dst.left = std::max(dst.left, clip.left);
    dst.top = std::max(dst.top, clip.top);
    dst.right = std::min(dst.right, clip.right);
    dst.bottom = std::min(dst.bottom, clip.bottom);

    // With showBlitModes, a non-empty destination is filled with the mode's debug colour instead
    // of the image.
    if (p.showBlitModes) {
        if (dst.right <= dst.left)
            return;
        if (dst.bottom > dst.top && !src.isEmpty()) {
            fillArea(target.sub(dst), blitModeDebugColor(mode));
            return;
        }
    }
    if (dst.isEmpty() || src.isEmpty())
        return;

    // The fractional part of the destination corner, in 255ths and truncated: dL 12.4 gives 102.
    // Both values are zero for whole-pixel placement.
    const int fx = truncToInt((dL - static_cast<float>(floorToInt(dL))) * 255.0f);
    const int fy = truncToInt((dT - static_cast<float>(floorToInt(dT))) * 255.0f);

    if (isUnit(sx) && isUnit(sy)) {
        // The extra column and row are added only while the clip leaves room.
        if (fx != 0 || fy != 0) {
            // Room for the pixel the shifted image spills into.
            if (dst.right < clip.right)
                ++dst.right;
            if (dst.bottom < clip.bottom)
                ++dst.bottom;
        }
        const PixelArea dstArea = target.sub(dst);
        const PixelArea srcArea = image.pixels.sub(src);
        // The wave applies only to whole-pixel placement; a shifted image ignores it.
        if (fx == 0 && fy == 0) {
            if (p.wave != nullptr && p.wave->isUsable())
                spanWave(mode, dstArea, srcArea, *p.wave, p.arg);
            else
                spanDirect(mode, dstArea, srcArea, mirror, p.arg);
        } else {
            spanShift(mode, dstArea, srcArea, fx, fy, mirror, p.arg);
        }
        return;
    }

    if ((p.smoothing & kSmoothFilter) == 0) {
        // Without filtering, the right and bottom edges are rounded to the nearest whole value, so
        // a destination column or row is drawn when at least half of it is covered: dR 76.4 gives
        // 76, and 76.5 gives 77.
        dst.right = std::min(floorToInt(dR + 0.5f), clip.right);
        dst.bottom = std::min(floorToInt(dB + 0.5f), clip.bottom);
        if (dst.right < dst.left || dst.bottom < dst.top)
            return;
    }
    const PixelArea dstArea = target.sub(dst);
    const PixelArea srcArea = image.pixels.sub(src);
    // The filter bit picks the filtered loop; otherwise the nearest-sample loop runs.
    if ((p.smoothing & kSmoothFilter) != 0)
        spanFiltered(mode, dstArea, srcArea, mirror, p.arg);
    else
        spanNearest(mode, dstArea, srcArea, mirror, p.arg);
}

} // namespace dxdriver
