/*
 * Models pixel blending and sprite blits in software on pixeltest::Buffer images of 32-bit pixels,
 * with blue in the low byte and alpha in the high byte, using 8-bit integer arithmetic throughout.
 * combine is the single per-pixel step: given a BlitMode, the destination pixel, a source pixel
 * and the mode's arguments, it returns the new destination pixel. scaledBlit draws axis-aligned
 * with scale, mirroring, clipping, sub-pixel offsets and a per-row wave shift. transformedBlit
 * draws rotated, stepping 16.16 source coordinates and sampling bilinearly. Both blits only decide
 * which source colour lands on each destination pixel and pass every write through combine, along
 * with a column and row index.
 */
#include "BlitModel.h"

#include <algorithm>
#include <array>
#include <cmath>

using dxdriver::BlitMode;

namespace blitmodel {

namespace {

using Px = std::array<int, 4>;  // b, g, r, a

// Splits a pixel into bytes, blue lowest and alpha highest. pack reverses this and clamps each
// channel to 0..255, so negative or overflowing sums saturate.
Px unpack(uint32_t p) { return {int(p & 255), int((p >> 8) & 255), int((p >> 16) & 255), int(p >> 24)}; }
uint32_t pack(const Px& c)
{
    auto byte = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return byte(c[0]) | byte(c[1]) << 8 | byte(c[2]) << 16 | byte(c[3]) << 24;
}
// Example: md(255,255) has t = 65153 and gives (65153 + 254) >> 8 = 255. md(128,255) gives 128.
int md(int x, int y)  // x·y/255 rounded to nearest
{
    const int t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}
// Scales x by k/256. With clampK's ceiling of 257, sc(255, 257) = 65535 >> 8 = 255, so top opacity
// leaves a full channel full.
int sc(int x, int k) { return (x * k) >> 8; }
// Caps only at the top. pack takes care of values below 0.
int sat(int v) { return std::min(v, 255); }
// Premultiplied source-over on all four channels, alpha included: S + D·(255 − Sa)/255. With Sa
// 128 and a destination channel of 200, md(200, 127) = 100, so a source channel of 100 gives 200.
Px over(const Px& D, const Px& S)
{
    Px o;
    for (int c = 0; c < 4; ++c)
        o[c] = sat(S[c] + md(D[c], 255 - S[3]));
    return o;
}
// Applies an opacity factor to every channel, alpha included, so premultiplied colour stays
// consistent with its alpha.
Px scaled(const Px& S, int k)
{
    Px o;
    for (int c = 0; c < 4; ++c)
        o[c] = sc(S[c], k);
    return o;
}
// Keeps opacity arguments in the range 0..257.
int clampK(int k) { return std::clamp(k, 0, 257); }

} // namespace

// col and row give the pixel's position within the drawn area. Only ColorOverlay reads them.
uint32_t combine(BlitMode mode, uint32_t dPix, uint32_t sPix, const dxdriver::ModeArg& arg, int64_t col, int64_t row)
{
    const Px D = unpack(dPix), S = unpack(sPix);
    switch (mode) {
    case BlitMode::Opaque:
        return sPix;
    case BlitMode::AlphaTest:
        // The comparison is strict: alpha equal to the threshold keeps the destination.
        return S[3] > arg.alphaThreshold ? sPix : dPix;
    case BlitMode::AlphaBlend:
        // At the two alpha extremes one input pixel is returned as is, skipping the arithmetic.
        if (S[3] == 255) return sPix;
        if (S[3] == 0) return dPix;
        return pack(over(D, S));
    case BlitMode::AlphaBlendFaded: {
        // The opacity scales the whole source before blending. The shortcuts need full alpha
        // together with top opacity, or else zero in either.
        const int k = clampK(arg.opacity);
        if (S[3] == 255 && k == 257) return sPix;
        if (S[3] == 0 || k == 0) return dPix;
        return pack(over(D, scaled(S, k)));
    }
    case BlitMode::ColorAdd: {
        if (S[3] == 0) return dPix;
        // After a faded over-blend, each channel gets words[c]·16, kept to 16 bits, times 16 times
        // the faded alpha, divided by 65536 and floored. With words 8 and alpha 255: 128·4080 =
        // 522240, which divided by 65536 is 7.97, so 7 is added. Negative words subtract, rounding
        // toward minus infinity.
        const Px Sp = scaled(S, clampK(arg.colorAdd.opacity));
        const Px T = over(D, Sp);
        Px U;
        for (int c = 0; c < 4; ++c) {
            const int16_t w16 = int16_t(arg.colorAdd.words[c] * 16);
            const int prod = int(w16) * (16 * Sp[3]);
            U[c] = T[c] + int(std::floor(prod / 65536.0));
        }
        return pack(U);
    }
    case BlitMode::ColorMultiplyOpaque: {
        // Multiplies every channel, alpha included, by the colour and ignores the destination.
        const Px C = unpack(arg.color);
        Px o;
        for (int c = 0; c < 4; ++c) o[c] = md(S[c], C[c]);
        return pack(o);
    }
    case BlitMode::ColorMultiply: {
        // Multiplies by the colour, then applies the opacity, then does a normal over-blend.
        if (S[3] == 0) return dPix;
        const Px C = unpack(arg.color);
        Px M;
        for (int c = 0; c < 4; ++c) M[c] = md(S[c], C[c]);
        return pack(over(D, scaled(M, clampK(arg.opacity))));
    }
    case BlitMode::ColorBlend: {
        if (S[3] == 0) return dPix;
        const Px P = unpack(arg.colorBlend.color);
        Px T;
        // Tints the source toward P by P's alpha: S·(255 − Pa)/255 + P·Sa/255. With Pa 255 the
        // source colour drops out, and P shows through in the source's alpha shape.
        for (int c = 0; c < 4; ++c) T[c] = sat(md(S[c], 255 - P[3]) + md(P[c], S[3]));
        const Px Tp = scaled(T, clampK(arg.colorBlend.opacity));
        Px o;
        for (int c = 0; c < 4; ++c) o[c] = sat(md(D[c], 255 - Tp[3]) + Tp[c]);
        return pack(o);
    }
    case BlitMode::AlphaAdd: {
        if (S[3] == 0) return dPix;
        const int k = clampK(arg.opacity);
        Px o;
        // Additive blend: destination plus source colour and alpha, each capped at 255. Top
        // opacity adds the source unscaled.
        for (int c = 0; c < 4; ++c) o[c] = sat(D[c] + (k == 257 ? S[c] : sc(S[c], k)));
        return pack(o);
    }
    case BlitMode::AlphaMask: {
        Px o = D;
        // Keeps the destination colour and intersects the alphas. Sa 200 over Da 100 leaves 200 +
        // 100 − 255 = 45, and any sum up to 255 leaves 0.
        o[3] = std::max(0, S[3] + D[3] - 255);
        return pack(o);
    }
    case BlitMode::ColorOverlay: {
        const auto& ov = arg.colorOverlay;
        bool covered = false;
        // A pixel counts as covered when the overlay's alpha at the shifted position is non-zero.
        // With no overlay bits, or a position outside the overlay, the pixel is uncovered.
        if (ov.overlay.bits) {
            const int64_t ox = ov.offsetX + col - 24, oy = ov.offsetY + row + 20;
            if (ox >= 0 && oy >= 0 && ox < ov.overlay.width && oy < ov.overlay.height)
                covered = (ov.overlay.at(int(ox), int(oy)) >> 24) >= 1;
        }
        const Px C = unpack(ov.color);
        Px o;
        // Covered pixels keep the source colour. Uncovered ones are multiplied by the colour and
        // shifted by 8, so colour 255 turns 255 into 254. Alpha always comes from the destination.
        for (int c = 0; c < 3; ++c) o[c] = covered ? S[c] : (S[c] * C[c]) >> 8;
        o[3] = D[3];
        return pack(o);
    }
    case BlitMode::Overdraw: {
        // Reads the destination's red, green and blue as three bits of a counter and writes back
        // count + 1, capped at 7. A black pixel becomes blue, then green, then blue plus green,
        // and reaches white after seven layers.
        int n = (D[2] ? 4 : 0) + (D[1] ? 2 : 0) + (D[0] ? 1 : 0);
        n = std::min(n + 1, 7);
        return pack({n & 1 ? 255 : 0, n & 2 ? 255 : 0, n & 4 ? 255 : 0, D[3]});
    }
    }
    // Modes without a case leave the destination unchanged.
    return dPix;
}

namespace {

int toInt(double v)
{
    // NaN is the only value unequal to itself, and it becomes 0. Other values are clamped into int
    // range before conversion.
    if (!(v == v)) return 0;
    return int(std::clamp(v, -2147483648.0, 2147483647.0));
}

// The parts the shifted copy spreads a texel into.
struct Parts {
    // own stays in the texel's own pixel. right, below and diag go to the neighbours to the right,
    // below and below-right.
    Px own{}, right{}, below{}, diag{};
};

// Splits a texel for a shift of fx/255 right and fy/255 down. diag gets fx·fy, below gets (255 −
// fx)·fy and right gets (255 − fy)·fx, each divided by 255. own keeps the rest, so the four parts
// add back to the texel. For fx 128, fy 0 and a channel of 255, right gets 127 and own gets 128.
Parts spread(uint32_t texel, int fx, int fy)
{
    const int wD = md(fx, fy), wB = md(255 - fx, fy), wR = md(255 - fy, fx);
    const Px I = unpack(texel);
    Parts p;
    for (int c = 0; c < 4; ++c) {
        p.diag[c] = (I[c] * wD) >> 8;
        p.below[c] = (I[c] * wB) >> 8;
        p.right[c] = (I[c] * wR) >> 8;
        p.own[c] = std::max(0, std::max(0, std::max(0, I[c] - p.diag[c]) - p.below[c]) - p.right[c]);
    }
    return p;
}

} // namespace

// Finds the destination rectangle around the pivot, trims it to the clip and maps the trim back to
// the source. It then takes one of five paths: plain copy, wave-shifted copy, sub-pixel shifted
// copy at unit scale, bilinear scaling or nearest-neighbour scaling.
void scaledBlit(BlitMode mode, pixeltest::Buffer& target, const pixeltest::Buffer& image, float pivotX, float pivotY,
                const dxdriver::BlitParams& P)
{
    float sx = P.scaleX, sy = P.scaleY;
    // A zero scale on either axis draws nothing.
    if (sx == 0 || sy == 0) return;
    const int cl = std::max(P.clip.left, 0), ct = std::max(P.clip.top, 0);
    const int cr = std::min(P.clip.right, target.width), cb = std::min(P.clip.bottom, target.height);
    if (cl >= cr || ct >= cb) return;
    float px = pivotX, py = pivotY;
    // With smoothing bits 0 and 1 clear, the pivot snaps to whole texels.
    if ((P.smoothing & 3) == 0) {
        px = std::trunc(px);
        py = std::trunc(py);
    }
    const float sL = float(P.source.left), sT = float(P.source.top), sR = float(P.source.right),
                sB = float(P.source.bottom);
    // Edges are measured from P.x. A source from 10 to 42 with pivot 16 at scale 2 spans −32 to
    // 32, so at P.x 100 it covers 68 to 132. min and max put the edges in order when the scale is
    // negative.
    const float X0 = (sL - sL - px) * sx, X1 = (sR - sL - px) * sx;
    const float Y0 = -py * sy, Y1 = (sB - sT - py) * sy;
    float DL = P.x + std::min(X0, X1), DT = P.y + std::min(Y0, Y1);
    float DR = P.x + std::max(X0, X1), DB = P.y + std::max(Y0, Y1);
    float SL = sL, ST = sT, SR = sR, SB = sB;
    const bool inside = DL >= float(cl) && DT >= float(ct) && DR <= float(cr) && DB <= float(cb);
    // A rectangle that reaches outside the clip is cut, and the cut edges are mapped back through
    // 1/scale to the matching source range.
    if (!inside) {
        DL = std::max(DL, float(cl));
        DT = std::max(DT, float(ct));
        DR = std::min(DR, float(cr));
        DB = std::min(DB, float(cb));
        if (DR <= DL || DB <= DT) return;
        const float u0 = (DL - P.x) * (1.0f / sx), u1 = (DR - P.x) * (1.0f / sx);
        const float v0 = (DT - P.y) * (1.0f / sy), v1 = (DB - P.y) * (1.0f / sy);
        SL = sL + px + std::min(u0, u1);
        ST = sT + py + std::min(v0, v1);
        SR = sL + px + std::max(u0, u1);
        SB = sT + py + std::max(v0, v1);
        const float eps = 1.0f / 4194304.0f;
        // At unit scale a fractional source edge moves up to the next whole texel, and the
        // destination edge moves by the same amount: SL 3.25 becomes 4 and DL grows by 0.75.
        if (std::fabs(std::fabs(sx) - 1.0f) < eps && std::fabs(std::fabs(sy) - 1.0f) < eps) {
            float t = std::trunc(SL);
            if (t != SL) { DL += t + 1.0f - SL; SL = t + 1.0f; }
            t = std::trunc(ST);
            if (t != ST) { DT += t + 1.0f - ST; ST = t + 1.0f; }
        }
    }
    // Mirroring is remembered and the scales are made positive. Later reads flip the source index
    // instead.
    const bool mx = sx < 0, my = sy < 0;
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    int dl = toInt(std::trunc(DL)), dt = toInt(std::trunc(DT)), dr = toInt(std::ceil(DR)), db = toInt(std::ceil(DB));
    const int sl = std::max(0, toInt(std::trunc(SL))), st = std::max(0, toInt(std::trunc(ST)));
    const int sr = std::min(toInt(std::ceil(SR)), image.width), sb = std::min(toInt(std::ceil(SB)), image.height);
    // The debug view fills the destination rectangle with the mode's colour instead of drawing, as
    // long as both rectangles are non-empty.
    if (P.showBlitModes) {
        if (dr <= dl) return;
        if (db > dt && sl < sr && st < sb) {
            for (int y = dt; y < db; ++y)
                for (int x = dl; x < dr; ++x) target.at(x, y) = dxdriver::blitModeDebugColor(mode);
            return;
        }
    }
    if (dl >= dr || dt >= db || sl >= sr || st >= sb) return;
    // The fractional offset of the left and top edges in 1/255 steps. DL 68.5 gives 127.
    const int fx = int(std::trunc((DL - std::floor(DL)) * 255.0f));
    const int fy = int(std::trunc((DT - std::floor(DT)) * 255.0f));
    const int sw = sr - sl, sh = sb - st;
    auto src = [&](int c, int r) { return image.at(sl + c, st + r); };
    auto apply = [&](int c, int r, uint32_t s) {
        uint32_t& d = target.at(dl + c, dt + r);
        d = combine(mode, d, s, P.arg, c, r);
    };
    const float eps = 1.0f / 4194304.0f;
    if (std::fabs(sx - 1.0f) < eps && std::fabs(sy - 1.0f) < eps) {
        // Shifted texels spill one pixel right and down, so the area grows by one pixel where the
        // clip allows.
        if (fx != 0 || fy != 0) {
            if (dr < cr) ++dr;
            if (db < cb) ++db;
        }
        const int dw = dr - dl, dh = db - dt;
        if (fx == 0 && fy == 0) {
            const int cols = std::min(sw, dw), rows = std::min(sh, dh);
            if (P.wave && P.wave->isUsable()) {
                for (int r = 0; r < rows; ++r) {
                    // Each row's wave entry is picked by phase plus source row, wrapped by
                    // sampleCount. It is a rightward shift in 8.8 fixed point, and negatives count
                    // as 0. An entry of 384 gives whole 1 and f 128: columns 0 and 1 both yield
                    // texel 0, and column 2 averages texels 1 and 0.
                    const uint32_t idx = (uint32_t(P.wave->phase) + uint32_t(r) + uint32_t(st)) %
                                         uint32_t(P.wave->sampleCount);
                    const int d = std::max(0, int(P.wave->table[idx]));
                    const int whole = d >> 8, f = d & 255;
                    for (int c = 0; c < cols; ++c) {
                        if (c < whole) {
                            apply(c, r, src(0, r));
                            continue;
                        }
                        const int k = c - whole;
                        const Px L = unpack(src(k, r)), Lp = unpack(src(std::max(k - 1, 0), r));
                        Px out;
                        for (int ch = 0; ch < 4; ++ch) out[ch] = sat(L[ch] - ((L[ch] * f) >> 8) + ((Lp[ch] * f) >> 8));
                        apply(c, r, pack(out));
                    }
                }
            } else {
                // A plain copy that flips the source index for mirroring.
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c)
                        apply(c, r, src(mx ? cols - 1 - c : c, my ? rows - 1 - r : r));
            }
        } else {
            // Each destination pixel gathers the parts of the (up to) four texels that overlap it.
            const int W = std::min(sw + 1, dw), H = std::min(sh + 1, dh);
            const int tc = W - 1, tr = H - 1;  // texels read
            // Reads outside the texel area give transparent black, so edge pixels collect only
            // what their neighbours spill into them.
            auto texel = [&](int i, int j) -> uint32_t {
                if (i < 0 || j < 0 || i >= tr || j >= tc) return 0;
                return src(mx ? tc - 1 - j : j, my ? tr - 1 - i : i);
            };
            for (int i = 0; i < H; ++i) {
                for (int j = 0; j < W; ++j) {
                    const Parts self = spread(texel(i, j), fx, fy);
                    const Parts left = spread(texel(i, j - 1), fx, fy);
                    const Parts up = spread(texel(i - 1, j), fx, fy);
                    const Parts upLeft = spread(texel(i - 1, j - 1), fx, fy);
                    Px K, out;
                    // K is what the row above sends down: the below part of the texel above and
                    // the diag part of the one above-left.
                    for (int c = 0; c < 4; ++c) K[c] = up.below[c] + upLeft.diag[c];
                    for (int c = 0; c < 4; ++c) out[c] = sat(K[c] + self.own[c] + left.right[c]);
                    const bool texelColumn = i < tr && j < tc;
                    // A pixel inside the texel area is left untouched when its own texel has zero
                    // alpha and nothing with alpha arrives from the row above.
                    if (texelColumn && (texel(i, j) >> 24) == 0 && K[3] == 0) continue;
                    apply(j, i, pack(out));
                }
            }
        }
        return;
    }
    if ((P.smoothing & 4) == 0) {
        // Without smoothing bit 2, the right and bottom edges round to nearest, so 132.4 gives
        // 132.
        dr = toInt(std::floor(DR + 0.5f));
        db = toInt(std::floor(DB + 0.5f));
    }
    const int dw = dr - dl, dh = db - dt;
    if (dw <= 0 || dh <= 0) return;
    if (P.smoothing & 4) {
        // Bilinear sampling needs a source of at least 2 by 2.
        if (sw < 2 || sh < 2) return;
        // The steps are 8.8 fixed point and sized so that col + 1 never passes sw − 1. With sw 32
        // and dw 64, dx is 124, and column 63 reads texel 30 with fraction 132, blended with texel
        // 31.
        const int64_t dx = (256 * int64_t(sw) - 256) / dw, dy = (256 * int64_t(sh) - 256) / dh;
        for (int r = 0; r < dh; ++r) {
            const int64_t ty = r * dy;
            const int row = int(ty >> 8), fyy = int(ty & 255);
            for (int c = 0; c < dw; ++c) {
                const int64_t tx = c * dx;
                const int col = int(tx >> 8), fxx = int(tx & 255);
                auto at = [&](int cc, int rr) { return src(mx ? sw - 1 - cc : cc, my ? sh - 1 - rr : rr); };
                const Px p00 = unpack(at(col, row)), p01 = unpack(at(col + 1, row));
                const Px p10 = unpack(at(col, row + 1)), p11 = unpack(at(col + 1, row + 1));
                // Where all four neighbours are fully transparent, the destination is left
                // untouched.
                if (p00[3] == 0 && p01[3] == 0 && p10[3] == 0 && p11[3] == 0) continue;
                // The weights sum to 257, so a uniform 255 comes out as 255·257 >> 8 = 255. w00
                // absorbs the rounding remainder.
                const int w11 = (fxx * fyy) >> 8, w10 = ((256 - fxx) * fyy) >> 8, w01 = ((256 - fyy) * fxx) >> 8;
                const int w00 = 257 - w01 - w10 - w11;
                Px out;
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] = sat((p00[ch] * w00 + p01[ch] * w01 + p10[ch] * w10 + p11[ch] * w11) >> 8);
                apply(c, r, pack(out));
            }
        }
    } else {
        for (int r = 0; r < dh; ++r) {
            // Nearest neighbour: scaling 32 source columns to 64 reads column c/2.
            const int row = int(int64_t(r) * sh / dh);
            for (int c = 0; c < dw; ++c) {
                const int col = int(int64_t(c) * sw / dw);
                apply(c, r, src(mx ? sw - 1 - col : col, my ? sh - 1 - row : row));
            }
        }
    }
}

// Rotates the source's corners about the pivot to find the bounding box and clips it. For each
// pixel in the box it finds the source position by stepping 16.16 coordinates, samples bilinearly
// and combines.
void transformedBlit(BlitMode mode, pixeltest::Buffer& target, const pixeltest::Buffer& image, float pivotX,
                     float pivotY, const dxdriver::BlitParams& P)
{
    float sx = P.scaleX, sy = P.scaleY;
    if (sx == 0 || sy == 0) return;
    // The angle is negated. c and s rotate the corners, and C and D below invert the mapping.
    const float a = -P.angle, c = std::cos(a), s = std::sin(a);
    const bool mx = sx < 0, my = sy < 0;
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    const float w = float(P.source.right) - float(P.source.left), h = float(P.source.bottom) - float(P.source.top);
    const float spx = pivotX * sx, spy = pivotY * sy;
    float minX = 1e7f, minY = 1e7f, maxX = -1e7f, maxY = -1e7f;
    const float us[4] = {-spx, w * sx - spx, w * sx - spx, -spx};
    const float vs[4] = {-spy, -spy, h * sy - spy, h * sy - spy};
    // The bounding box of the four rotated corners, later widened outward to whole pixels.
    for (int i = 0; i < 4; ++i) {
        const float X = P.x + us[i] * c + vs[i] * s, Y = P.y + vs[i] * c - us[i] * s;
        minX = std::min(minX, X);
        minY = std::min(minY, Y);
        maxX = std::max(maxX, X);
        maxY = std::max(maxY, Y);
    }
    const float BLf = std::floor(minX), BTf = std::floor(minY), BRf = std::ceil(maxX), BBf = std::ceil(maxY);
    const int BL = int(BLf), BT = int(BTf), BR = int(BRf), BB = int(BBf);
    const int cl = std::max({BL, P.clip.left, 0}), ct = std::max({BT, P.clip.top, 0});
    const int cr = std::min({BR, P.clip.right, target.width}), cb = std::min({BB, P.clip.bottom, target.height});
    if (cl >= cr || ct >= cb) return;
    const int sl = std::max(P.source.left, 0), st = std::max(P.source.top, 0);
    const int SW = std::min(P.source.right, image.width) - sl, SH = std::min(P.source.bottom, image.height) - st;
    // Bilinear sampling needs at least a 2 by 2 source.
    if (SW < 2 || SH < 2) return;
    const float C = std::cos(a), D = std::sin(a);
    const int width = cr - cl;
    // N is the first clipped column's index counted from the box's left edge, or from its right
    // edge when mirrored.
    const int N = mx ? BR - cr : cl - BL;
    // The change in source position per destination column, in 16.16 fixed point.
    const int64_t dU = toInt(C / sx * 65536.0f), dV = toInt(D / sy * 65536.0f);
    // These limits keep col + 1 and row + 1 inside the source. SW 32 gives Umax = 30.9·65536, so
    // col never exceeds 30.
    const int64_t Umax = toInt((float(SW) - 1.1f) * 65536.0f), Vmax = toInt((float(SH) - 1.1f) * 65536.0f);
    for (int Y = ct; Y < cb; ++Y) {
        // The row index within the box, counted from the bottom when mirrored.
        const int i = my ? BB - 1 - Y : Y - BT;
        const float dX = BLf - P.x, dY = float(i) + BTf - P.y;
        // The source position of the box's left edge on this row, found by inverse rotation and
        // scale, with the pivot added back.
        const float u0 = (dX * C - dY * D + spx) / sx, v0 = (dX * D + dY * C + spy) / sy;
        // O..E is the range of column indices whose source position stays within a margin of the
        // source edges. Each axis narrows it by solving where the coordinate crosses those
        // margins. An axis that doesn't change along the row either keeps the whole row or empties
        // it by setting E = O − 1.
        float O = float(N), E = float(width + N - 1);
        if (C < -0.0001f) {
            O = std::max(O, (float(SW) - 2.5f - u0) * sx / C);
            E = std::min(E, (0.5f - u0) * sx / C);
        } else if (C >= 0.0001f) {
            O = std::max(O, (1.0f - u0) * sx / C);
            E = std::min(E, (float(SW) - 1.5f - u0) * sx / C);
        } else if (u0 < 0 || u0 >= float(SW) - 1.0f) {
            E = O - 1.0f;
        }
        if (D < -0.0001f) {
            O = std::max(O, (float(SH) - 2.5f - v0) * sy / D);
            E = std::min(E, (0.0f - v0) * sy / D);
        } else if (D >= 0.0001f) {
            O = std::max(O, (1.0f - v0) * sy / D);
            E = std::min(E, (float(SH) - 1.5f - v0) * sy / D);
        } else if (v0 < 0 || v0 >= float(SH) - 1.0f) {
            E = O - 1.0f;
        }
        const int k0 = toInt(std::trunc(O)), k1 = toInt(std::trunc(E));
        for (int X = cl; X < cr; ++X) {
            const int k = mx ? BR - 1 - X : X - BL;
            if (k < k0 || k > k1) continue;
            // Step the clamped 16.16 coordinates from the row's first drawn column.
            int64_t U = toInt((u0 + float(k0) * C / sx) * 65536.0f);
            int64_t V = toInt((v0 + float(k0) * D / sy) * 65536.0f);
            // Each step clamps before advancing, so a coordinate that hits a bound carries on from
            // there. The result is what walking the row from k0 gives, not a direct calculation at
            // k.
            for (int step = k0;; ++step) {
                U = std::clamp<int64_t>(U, 0, Umax);
                V = std::clamp<int64_t>(V, 0, Vmax);
                if (step == k) break;
                U += dU;
                V += dV;
            }
            const int col = int(U >> 16), row = int(V >> 16);
            const Px p00 = unpack(image.at(sl + col, st + row)), p01 = unpack(image.at(sl + col + 1, st + row));
            const Px p10 = unpack(image.at(sl + col, st + row + 1)), p11 = unpack(image.at(sl + col + 1, st + row + 1));
            if (p00[3] == 0 && p01[3] == 0 && p10[3] == 0 && p11[3] == 0) continue;
            // The interpolation fractions are the 8 bits just below the integer part.
            const int fx = int((U >> 8) & 255), fy = int((V >> 8) & 255);
            // Each weighted term is shifted separately before summing. Fractions of 128 give w01,
            // w10 and w11 of 64 and w00 of 65.
            const int w01 = ((256 - fy) * fx) >> 8, w10 = ((256 - fx) * fy) >> 8, w11 = (fx * fy) >> 8;
            const int w00 = 257 - w01 - w10 - w11;
            Px out;
            for (int ch = 0; ch < 4; ++ch)
                out[ch] = sat(((p00[ch] * w00) >> 8) + ((p01[ch] * w01) >> 8) + ((p10[ch] * w10) >> 8) +
                              ((p11[ch] * w11) >> 8));
            uint32_t& d = target.at(X, Y);
            // The box column k and row i go to combine as the pixel's column and row.
            d = combine(mode, d, pack(out), P.arg, k, i);
        }
    }
}

} // namespace blitmodel
