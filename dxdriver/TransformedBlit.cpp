/*
 * Draws an image rotated, scaled and possibly mirrored. transformedBlit checks the parameters,
 * turns the four corners about the pivot into a whole-pixel bounding box, clips that box to the
 * clip rectangle and the target, and clamps the source rectangle to the image. spanTransformed
 * checks the resulting span and picks the mode's transformedSpan instance. For each destination
 * row, that instance inverts the rotation into 16.16 source coordinates, trims the row to the
 * columns that sample inside the source, and combines bilinear samples by the mode's rule, using a
 * SIMD row routine when one applies.
 */
#include "dxdriver/TransformedBlit.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/FilteredSpans.h"
#include "dxdriver/SimdLevel.h"
#include "engine/Vector2.h"

#include <algorithm>
#include <cmath>

namespace dxdriver {

namespace {

// Beyond this the box's float corners no longer hold every whole number.
constexpr float kBoxLimit = 8388608.0f;  // 2^23

int toInt(float v) { return engine::clampToInt(static_cast<double>(v)); }

template <BlitMode M>
void transformedSpan(const PixelArea& target, const PixelArea& src, const TransformedSpan& sp, const ModeArg& arg)
{
    const CombineRule<M> rule(arg);
    const float C = std::cos(sp.angle);
    const float D = std::sin(sp.angle);
    const float sx = sp.scaleX;
    const float sy = sp.scaleY;
    const int SW = src.width;
    const int SH = src.height;
    const float fSW = static_cast<float>(SW);
    const float fSH = static_cast<float>(SH);
    const bool mx = (sp.mirror & 1) != 0;
    const bool my = (sp.mirror & 2) != 0;
    const int BL = toInt(sp.box.left), BT = toInt(sp.box.top), BR = toInt(sp.box.right), BB = toInt(sp.box.bottom);
    const int CL = toInt(sp.clipped.left), CT = toInt(sp.clipped.top), CR = toInt(sp.clipped.right),
              CB = toInt(sp.clipped.bottom);
    const int width = CR - CL;
    const int rows = CB - CT;
    // N and firstRow are the first clipped column and row counted in box coordinates; when
    // mirrored they count from the right or bottom edge, so BL=0, BR=10, CR=8 gives N=2, and
    // column k=2 lands on x=BR-1-2=7.
    const int N = mx ? BR - CR : CL - BL;
    const int firstRow = my ? BB - CB : CT - BT;
    const int step = mx ? -1 : 1;

    // The 16.16 steps per destination column: one pixel moves u by C/sx and v by D/sy.
    const int64_t dU = toInt(C / sx * 65536.0f);
    const int64_t dV = toInt(D / sy * 65536.0f);
    // Clamp ceilings keep the 2x2 sample inside the source: with SW=4, Umax is 2.9 in 16.16, so
    // U>>16 is at most 2 and p[1] reads column 3, the last one.
    const int64_t Umax = toInt((fSW - 1.1f) * 65536.0f);
    const int64_t Vmax = toInt((fSH - 1.1f) * 65536.0f);
    const float dX = sp.box.left - sp.x;
    const SimdLevel level = simdLevel();

    for (int row = 0; row < rows; ++row) {
        const int i = firstRow + row;
        const int destY = my ? BB - 1 - i : BT + i;
        const float dY = static_cast<float>(i) + sp.box.top - sp.y;
        // The source coordinates of the box row's column 0, found by rotating the offset from the
        // anchor back and shifting it by the scaled pivot, then dividing by the scale.
        const float u0 = (dX * C - dY * D + sp.pivotX) / sx;
        const float v0 = (dX * D + dY * C + sp.pivotY) / sy;

        // Cut the row to the columns that sample inside the source.
        float O = static_cast<float>(N);
        float E = static_cast<float>(width + N - 1);
        // For a positive C the bounds solve u0 + k*C/sx >= 1 and <= SW-1.5 for k, and a negative C
        // swaps which bound is first. A near-zero C keeps u constant, so the row is either all
        // inside or emptied by E = O-1. For example, SW=10, sx=1, C=1, u0=-3.2 gives k from 4.2 to
        // 11.7.
        if (C < -0.0001f) {
            O = std::max(O, (fSW - 2.5f - u0) * sx / C);
            E = std::min(E, (0.5f - u0) * sx / C);
        } else if (C >= 0.0001f) {
            O = std::max(O, (1.0f - u0) * sx / C);
            E = std::min(E, (fSW - 1.5f - u0) * sx / C);
        } else if (u0 < 0.0f || u0 >= fSW - 1.0f) {
            E = O - 1.0f;
        }
        // The same cut for v against the source height.
        if (D < -0.0001f) {
            O = std::max(O, (fSH - 2.5f - v0) * sy / D);
            E = std::min(E, (0.0f - v0) * sy / D);
        } else if (D >= 0.0001f) {
            O = std::max(O, (1.0f - v0) * sy / D);
            E = std::min(E, (fSH - 1.5f - v0) * sy / D);
        } else if (v0 < 0.0f || v0 >= fSH - 1.0f) {
            E = O - 1.0f;
        }
        // Truncation toward zero can admit a column just past a bound; the clamp of U and V in the
        // loop keeps its sample in range.
        int k0 = toInt(std::trunc(O));
        int k1 = toInt(std::trunc(E));
        if (k1 < k0)
            continue;
        // The range is then held to the clipped columns N to N+width-1.
        k0 = std::max(k0, N);
        k1 = std::min(k1, N + width - 1);
        if (k1 < k0)
            continue;

        // U and V are computed afresh from the float origin at the first kept column, not stepped
        // from column 0.
        int64_t U = toInt((u0 + static_cast<float>(k0) * C / sx) * 65536.0f);
        int64_t V = toInt((v0 + static_cast<float>(k0) * D / sy) * 65536.0f);
        // The destination pointer starts at the kept column and moves by step, leftward when
        // mirrored.
        uint32_t* d = target.row(destY) + (mx ? BR - 1 - k0 : BL + k0);
        if constexpr (hasFastFiltered(M)) {
            // Only some modes have a fast row routine; when it returns false, the portable loop
            // below draws the row.
            if (level != SimdLevel::Portable &&
                rotatedRowFast<M>(src, RotatedRow{d, step, k1 - k0 + 1, U, V, dU, dV, Umax, Vmax}, arg, level))
                continue;
        }
        for (int k = k0; k <= k1; ++k, d += step) {
            U = U < 0 ? 0 : (U > Umax ? Umax : U);
            V = V < 0 ? 0 : (V > Vmax ? Vmax : V);
            // The bilinear sample uses the pixel at (U>>16, V>>16) and its right, lower and
            // lower-right neighbours, weighted by the 8-bit fractions of U and V.
            const uint32_t* p = src.row(static_cast<int>(V >> 16)) + (U >> 16);
            const uint32_t p00 = p[0], p01 = p[1], p10 = p[src.pitch], p11 = p[src.pitch + 1];
            // Nothing is combined when all four pixels have a zero top byte.
            if (((p00 | p01 | p10 | p11) >> 24) != 0u) {
                const uint32_t sample = rotatedSample(p00, p01, p10, p11, static_cast<uint32_t>((U >> 8) & 255),
                                                      static_cast<uint32_t>((V >> 8) & 255));
                // The rule also receives the box column k and row i.
                rule(*d, sample, k, i);
            }
            U += dU;
            V += dV;
        }
    }
}

using SpanFn = void (*)(const PixelArea&, const PixelArea&, const TransformedSpan&, const ModeArg&);

// Span functions in the order of DXDRIVER_BLIT_MODES, indexed by the mode's value.
constexpr SpanFn kSpans[] = {
#define DXDRIVER_ENTRY(name) &transformedSpan<BlitMode::name>,
    DXDRIVER_BLIT_MODES(DXDRIVER_ENTRY)
#undef DXDRIVER_ENTRY
};

} // namespace

void spanTransformed(BlitMode mode, const PixelArea& target, const PixelArea& source, const TransformedSpan& span,
                     const ModeArg& arg)
{
    const int index = static_cast<int>(mode);
    // Rejects an unknown mode, an empty target, and a source without pixels or smaller than the
    // 2x2 that each sample reads.
    if (index < 0 || index >= kBlitModeCount || target.isEmpty() || source.bits == nullptr || source.width < 2 ||
        source.height < 2)
        return;
    // The clipped box must lie inside the target and inside the box.
    const engine::Rectf& c = span.clipped;
    const engine::Rectf& b = span.box;
    if (!(c.left >= 0.0f && c.top >= 0.0f && c.right <= static_cast<float>(target.width) &&
          c.bottom <= static_cast<float>(target.height) && c.left < c.right && c.top < c.bottom &&
          c.left >= b.left && c.top >= b.top && c.right <= b.right && c.bottom <= b.bottom &&
          std::fabs(b.left) <= kBoxLimit && std::fabs(b.top) <= kBoxLimit && std::fabs(b.right) <= kBoxLimit &&
          std::fabs(b.bottom) <= kBoxLimit && span.scaleX > 0.0f && span.scaleY > 0.0f))
        return;
    kSpans[index](target, source, span, arg);
}

void transformedBlit(BlitMode mode, const PixelArea& target, const PixelImage& image, const BlitParams& p)
{
    if (target.isEmpty() || image.pixels.isEmpty())
        return;
    float sx = p.scaleX;
    float sy = p.scaleY;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(sx) || !std::isfinite(sy) ||
        !std::isfinite(p.angle) || sx == 0.0f || sy == 0.0f)
        return;
    const float px = image.pivotX;
    const float py = image.pivotY;
    if (!std::isfinite(px) || !std::isfinite(py))
        return;
    // The span inverts the drawing rotation, so it works with the negated angle.
    const float a = -p.angle;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // A negative scale becomes a mirror bit (1 for x, 2 for y), and from here on only its
    // magnitude is used.
    const int mirror = (sx < 0.0f ? 1 : 0) | (sy < 0.0f ? 2 : 0);
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    const float w = static_cast<float>(p.source.right) - static_cast<float>(p.source.left);
    const float h = static_cast<float>(p.source.bottom) - static_cast<float>(p.source.top);

    // The turned corners and their bounding box.
    const float cu[4] = {-px * sx, w * sx - px * sx, w * sx - px * sx, -px * sx};
    const float cv[4] = {-py * sy, -py * sy, h * sy - py * sy, h * sy - py * sy};
    float minX = 10000000.0f, minY = 10000000.0f, maxX = -10000000.0f, maxY = -10000000.0f;
    // The corners, in scaled pixels relative to the pivot, rotate about the anchor p.x, p.y. With
    // angle 0, pivot 0 and scale 1, a source 10 wide at x=2.5 spans X from 2.5 to 12.5, giving box
    // left 2 and right 13.
    for (int i = 0; i < 4; ++i) {
        const float X = p.x + cu[i] * c + cv[i] * s;
        const float Y = p.y + cv[i] * c - cu[i] * s;
        minX = std::min(minX, X);
        minY = std::min(minY, Y);
        maxX = std::max(maxX, X);
        maxY = std::max(maxY, Y);
    }
    const engine::Rectf box(std::floor(minX), std::floor(minY), std::ceil(maxX), std::ceil(maxY));
    if (!(std::fabs(box.left) <= kBoxLimit && std::fabs(box.top) <= kBoxLimit && std::fabs(box.right) <= kBoxLimit &&
          std::fabs(box.bottom) <= kBoxLimit))
        return;

    // The clip rectangle is first cut to the target, then the box is cut to that rectangle.
    const engine::Recti clip(std::max(p.clip.left, 0), std::max(p.clip.top, 0),
                             std::min(p.clip.right, target.width), std::min(p.clip.bottom, target.height));
    const engine::Rectf clipped(std::max(box.left, static_cast<float>(clip.left)),
                                std::max(box.top, static_cast<float>(clip.top)),
                                std::min(box.right, static_cast<float>(clip.right)),
                                std::min(box.bottom, static_cast<float>(clip.bottom)));
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return;

    // The source rectangle is clamped to the image; the corners above use its unclamped size.
    const engine::Recti src(std::max(p.source.left, 0), std::max(p.source.top, 0),
                            std::min(p.source.right, image.width()), std::min(p.source.bottom, image.height()));
    if (src.right - src.left < 2 || src.bottom - src.top < 2)
        return;

    TransformedSpan span;
    span.box = box;
    span.clipped = clipped;
    // The pivot goes in already scaled, to match the scaled coordinates the span rotates.
    span.pivotX = px * sx;
    span.pivotY = py * sy;
    span.x = p.x;
    span.y = p.y;
    span.mirror = mirror;
    span.angle = a;
    span.scaleX = sx;
    span.scaleY = sy;
    spanTransformed(mode, target, image.pixels.sub(src), span, p.arg);
}

} // namespace dxdriver
