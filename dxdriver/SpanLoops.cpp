/*
 * Implements the span loops for each blit mode and picks among them by mode at run time. Each loop
 * template bounds its walk by the two areas, builds a CombineRule<M> from the ModeArg, forms one
 * source sample per destination pixel and passes it to the rule with that pixel's column and row.
 * The direct loop, and the filtered loop for modes that allow it, first try a vectorised routine
 * when simdLevel() is not Portable; otherwise they run their scalar loop. The exported templates
 * are instantiated for every mode of DXDRIVER_BLIT_MODES, and the same list fills five pointer
 * tables that the non-template overloads index by the mode's value.
 */
#include "dxdriver/SpanLoops.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/FastSpans.h"
#include "dxdriver/FilteredSpans.h"
#include "dxdriver/SimdLevel.h"

#include <cstring>
#include <vector>

namespace dxdriver {

namespace {

// Short local names for the per-pixel helpers that the wave and shift loops chain together; each
// forwards to the helper it wraps.
inline uint32_t mulShift8(uint32_t p, uint32_t w) { return scalePixel(p, w); }
inline uint32_t subSat(uint32_t p, uint32_t q) { return subSatPixel(p, q); }
inline uint32_t addSat(uint32_t p, uint32_t q) { return addSatPixel(p, q); }

// Scalar direct loop over the overlap of the two areas, so a 10x4 source onto a 6x8 destination
// touches 6 columns of 4 rows. Mirroring reverses within that overlap, not the whole source: with
// cols 6, column 0 reads s[5] even though the source is 10 wide.
template <BlitMode M>
void directPortable(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    const int cols = src.width < dst.width ? src.width : dst.width;
    const int rows = src.height < dst.height ? src.height : dst.height;
    const CombineRule<M> rule(arg);
    const bool mx = (mirror & kMirrorX) != 0;
    const bool my = (mirror & kMirrorY) != 0;
    for (int r = 0; r < rows; ++r) {
        const uint32_t* s = src.row(my ? rows - 1 - r : r);
        uint32_t* d = dst.row(r);
        if constexpr (M == BlitMode::AlphaBlend) {
            // Pixel pairs: both transparent leaves both, both opaque copies both,
            // anything else blends both.
            int c = 0;
            // Two pixels per step; under kMirrorX the pair is read as s[cols-1-c] and s[cols-2-c],
            // the same two neighbours in reverse. With cols 5 the pairs read source (4,3) and
            // (2,1), and column 4 is left to the single-pixel step below, which reads s[0].
            for (; c + 1 < cols; c += 2) {
                const uint32_t s0 = s[mx ? cols - 1 - c : c];
                const uint32_t s1 = s[mx ? cols - 2 - c : c + 1];
                const uint32_t a0 = alphaOf(s0), a1 = alphaOf(s1);
                if (a0 == 0u && a1 == 0u)
                    continue;
                if (a0 == 255u && a1 == 255u) {
                    d[c] = s0;
                    d[c + 1] = s1;
                    continue;
                }
                // Mixed pairs go straight to overPixel here, not through the rule; only an odd
                // last column uses the rule.
                d[c] = overPixel(d[c], s0);
                d[c + 1] = overPixel(d[c + 1], s1);
            }
            if (c < cols)
                rule(d[c], s[mx ? cols - 1 - c : c], c, r);
        } else {
            for (int c = 0; c < cols; ++c)
                rule(d[c], s[mx ? cols - 1 - c : c], c, r);
        }
    }
}

// Returns early on an empty area, then hands Opaque, AlphaBlend, AlphaAdd and both ColorMultiply
// modes to their vectorised routines when the SIMD level allows. AlphaAdd and ColorMultiply pass
// the opacity through clampFactor, and the ColorMultiply routine gets a flag that tells the opaque
// variant apart. Every other mode, or a Portable level, falls through to directPortable.
template <BlitMode M>
void directImpl(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    const SimdLevel level = simdLevel();
    if constexpr (M == BlitMode::Opaque) {
        if (level != SimdLevel::Portable) {
            opaqueCopy(dst, src, mirror);
            return;
        }
    }
    if constexpr (M == BlitMode::AlphaBlend) {
        if (level != SimdLevel::Portable) {
            alphaBlendDirect(dst, src, mirror, level);
            return;
        }
    }
    if constexpr (M == BlitMode::AlphaAdd) {
        if (level != SimdLevel::Portable) {
            alphaAddDirect(dst, src, mirror, clampFactor(arg.opacity), level);
            return;
        }
    }
    if constexpr (M == BlitMode::ColorMultiplyOpaque || M == BlitMode::ColorMultiply) {
        if (level != SimdLevel::Portable) {
            colorMultiplyDirect(dst, src, mirror, arg.color, M == BlitMode::ColorMultiplyOpaque,
                                clampFactor(arg.opacity), level);
            return;
        }
    }
    directPortable<M>(dst, src, mirror, arg);
}

// Sways each row sideways by an 8.8 fixed-point offset from the wave table, with negative entries
// counted as 0. Rows are read unmirrored from the same row index they are written to.
template <BlitMode M>
void waveImpl(const PixelArea& dst, const PixelArea& src, const WaveParams& wave, const ModeArg& arg)
{
    if (dst.isEmpty() || src.isEmpty() || !wave.isUsable())
        return;
    const int cols = src.width < dst.width ? src.width : dst.width;
    const int rows = src.height < dst.height ? src.height : dst.height;
    const CombineRule<M> rule(arg);
    const uint32_t n = static_cast<uint32_t>(wave.sampleCount);
    for (int r = 0; r < rows; ++r) {
        // The index adds the source area's y, so a row keeps its offset however far down the area
        // starts. Example: phase 5, src.y 10, row 2 and sampleCount 16 give index 17 % 16 = 1.
        const uint32_t index =
            (static_cast<uint32_t>(wave.phase) + static_cast<uint32_t>(r) + static_cast<uint32_t>(src.y)) % n;
        const int32_t offset = wave.table[index] < 0 ? 0 : wave.table[index];
        // Offset 832 (0x340) splits into whole 3 and frac 64: three whole pixels of lead and a
        // quarter-pixel blend.
        const uint32_t whole = static_cast<uint32_t>(offset) >> 8;
        const uint32_t frac = static_cast<uint32_t>(offset) & 255u;
        const uint32_t* s = src.row(r);
        uint32_t* d = dst.row(r);
        // The first lead destination columns repeat the row's first source pixel; when whole
        // reaches cols, the whole row is that pixel.
        const int lead = whole < static_cast<uint32_t>(cols) ? static_cast<int>(whole) : cols;
        for (int c = 0; c < lead; ++c)
            rule(d[c], s[0], c, r);
        // Each sample keeps s[k] less its frac share and adds the share taken from s[k-1]. Seeding
        // carried with s[0]'s own share makes the first sample s[0] less its share plus that same
        // share. Source pixels from cols - lead on are never read.
        uint32_t carried = mulShift8(s[0], frac);
        for (int k = 0; lead + k < cols; ++k) {
            const uint32_t moved = mulShift8(s[k], frac);
            const uint32_t sample = addSat(subSat(s[k], moved), carried);
            carried = moved;
            rule(d[lead + k], sample, lead + k, r);
        }
    }
}

// Moves the source right and down by a fraction, fx and fy in 1/255 pixel clamped to 0..254, into
// an area one column and one row larger than the source where the destination has room. Each texel
// is split four ways: own stays in its column, rt spills to the next column, bl goes to the same
// column of the next row and dg to the next column of the next row, weighted by wR, wB and wD.
template <BlitMode M>
void shiftImpl(const PixelArea& dst, const PixelArea& src, int fx, int fy, int mirror, const ModeArg& arg)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    fx = fx < 0 ? 0 : (fx > 254 ? 254 : fx);
    fy = fy < 0 ? 0 : (fy > 254 ? 254 : fy);
    // W and H count the destination pixels written; srcCols and srcRows, one less, count the
    // texels read. With source width 10 and destination width 8, W is 8 and only 7 source columns
    // are read, so the eighth destination column takes only spill.
    const int W = src.width + 1 < dst.width ? src.width + 1 : dst.width;
    const int H = src.height + 1 < dst.height ? src.height + 1 : dst.height;
    const uint32_t wD = mulDiv255(static_cast<uint32_t>(fx), static_cast<uint32_t>(fy));
    const uint32_t wB = mulDiv255(255u - static_cast<uint32_t>(fx), static_cast<uint32_t>(fy));
    const uint32_t wR = mulDiv255(255u - static_cast<uint32_t>(fy), static_cast<uint32_t>(fx));
    const CombineRule<M> rule(arg);

    // The carry row: what each destination column receives from the row above.
    constexpr int kStackCarry = 2048;
    uint32_t stackCarry[kStackCarry];
    std::vector<uint32_t> heapCarry;
    uint32_t* carry = stackCarry;
    // Up to 2048 columns the carry row lives on the stack; wider rows use the vector, which assign
    // zero-fills. Only the first W stack entries are cleared, and those are all the loop reads.
    if (W > kStackCarry) {
        heapCarry.assign(static_cast<size_t>(W), 0u);
        carry = heapCarry.data();
    } else {
        std::memset(stackCarry, 0, sizeof(uint32_t) * static_cast<size_t>(W));
    }

    const bool mx = (mirror & kMirrorX) != 0;
    const bool my = (mirror & kMirrorY) != 0;
    const int srcCols = W - 1;
    const int srcRows = H - 1;
    for (int i = 0; i < srcRows; ++i) {
        const uint32_t* s = src.row(my ? srcRows - 1 - i : i);
        uint32_t* d = dst.row(i);
        uint32_t right = 0;         // R: spill from the left neighbour
        uint32_t above = carry[0];  // K_j, read before this row overwrites it
        carry[0] = 0;
        for (int j = 0; j < srcCols; ++j) {
            const uint32_t k = above;
            // carry[j+1] must be read before this column writes dg into it, because the old value
            // is what column j+1 receives from the row above.
            above = carry[j + 1];
            const uint32_t texel = s[mx ? srcCols - 1 - j : j];
            // A texel and incoming carry that both have zero alpha write nothing to d[j]; the
            // spill to the right and the diagonal carry are cleared.
            if ((texel >> 24) == 0u && (k >> 24) == 0u) {
                right = 0;
                carry[j + 1] = 0;
                continue;
            }
            const uint32_t dg = mulShift8(texel, wD);
            const uint32_t bl = mulShift8(texel, wB);
            const uint32_t rt = mulShift8(texel, wR);
            const uint32_t own = subSat(subSat(subSat(texel, dg), bl), rt);
            const uint32_t sample = addSat(addSat(k, own), right);
            // carry[j] already holds dg from column j-1 of this row, or 0 at j = 0, so the next
            // row's column j receives that diagonal plus this texel's bl.
            carry[j] = addSat(carry[j], bl);
            carry[j + 1] = dg;
            right = rt;
            rule(d[j], sample, j, i);
        }
        // The extra column W-1 takes the carry from the row above at that column plus the last
        // texel's rightward spill.
        rule(d[W - 1], addSat(above, right), W - 1, i);
    }
    // The extra row H-1 receives only the carry left by the last source row.
    uint32_t* d = dst.row(H - 1);
    for (int j = 0; j < W; ++j)
        rule(d[j], carry[j], j, H - 1);
}

// Bilinear scaling over the whole destination. Each sample reads a 2x2 block, so the source must
// be at least 2x2. For modes where hasFastFiltered(M) holds, filteredFast gets the first try, and
// a false return falls back to the scalar loop.
template <BlitMode M>
void filteredImpl(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    if (dst.bits == nullptr || src.bits == nullptr || dst.width < 1 || dst.height < 1 || src.width < 2 ||
        src.height < 2)
        return;
    if constexpr (hasFastFiltered(M)) {
        const SimdLevel level = simdLevel();
        if (level != SimdLevel::Portable && filteredFast<M>(dst, src, mirror, arg, level))
            return;
    }
    // Steps are 8.8 fixed point across the source's size less one. A source 5 wide onto 8 columns
    // gives dx = 1024 / 8 = 128, half a pixel per column. The last column sits at 7 * 128 = 896,
    // which is source column 3 with fraction 128, so srcCol + stepX reaches column 4 and never
    // beyond; truncating division keeps every position short of the last source column.
    const int64_t dx = (256 * static_cast<int64_t>(src.width) - 256) / dst.width;
    const int64_t dy = (256 * static_cast<int64_t>(src.height) - 256) / dst.height;
    const CombineRule<M> rule(arg);
    // Under mirroring the walk starts at the last column or row and reads its neighbour at -1.
    const int stepX = (mirror & kMirrorX) ? -1 : 1;
    const int stepY = (mirror & kMirrorY) ? -1 : 1;
    const int firstCol = stepX < 0 ? src.width - 1 : 0;
    int srcRow = stepY < 0 ? src.height - 1 : 0;
    int64_t ty = 0;
    for (int r = 0; r < dst.height; ++r) {
        srcRow += static_cast<int>(ty >> 8) * stepY;
        ty &= 255;
        const uint32_t* s0 = src.row(srcRow);
        const uint32_t* s1 = src.row(srcRow + stepY);
        uint32_t* d = dst.row(r);
        int srcCol = firstCol;
        int64_t tx = 0;
        for (int c = 0; c < dst.width; ++c) {
            srcCol += static_cast<int>(tx >> 8) * stepX;
            tx &= 255;
            const uint32_t p00 = s0[srcCol], p01 = s0[srcCol + stepX];
            const uint32_t p10 = s1[srcCol], p11 = s1[srcCol + stepX];
            // A block whose four pixels are all transparent leaves the destination pixel as it is.
            if (!allTransparent(p00, p01, p10, p11))
                rule(d[c], filterSample(p00, p01, p10, p11, static_cast<uint32_t>(tx), static_cast<uint32_t>(ty)),
                     c, r);
            tx += dx;
        }
        ty += dy;
    }
}

// Nearest scaling with integer error terms instead of fixed point: ex grows by the source width
// per column, and each time it reaches the destination width the source column advances. A source
// 3 wide onto 5 reads columns 0,0,1,1,2; a source 5 wide onto 2 reads columns 0 and 2, the while
// loop skipping several at once. Rows follow the same scheme with ey.
template <BlitMode M>
void nearestImpl(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    const CombineRule<M> rule(arg);
    const int stepX = (mirror & kMirrorX) ? -1 : 1;
    const int stepY = (mirror & kMirrorY) ? -1 : 1;
    const int firstCol = stepX < 0 ? src.width - 1 : 0;
    int srcRow = stepY < 0 ? src.height - 1 : 0;
    int64_t ey = 0;
    for (int r = 0; r < dst.height; ++r) {
        const uint32_t* s = src.row(srcRow);
        uint32_t* d = dst.row(r);
        int srcCol = firstCol;
        int64_t ex = 0;
        for (int c = 0; c < dst.width; ++c) {
            rule(d[c], s[srcCol], c, r);
            ex += src.width;
            while (ex >= dst.width) {
                ex -= dst.width;
                srcCol += stepX;
            }
        }
        ey += src.height;
        while (ey >= dst.height) {
            ey -= dst.height;
            srcRow += stepY;
        }
    }
}

using DirectFn = void (*)(const PixelArea&, const PixelArea&, int, const ModeArg&);
using WaveFn = void (*)(const PixelArea&, const PixelArea&, const WaveParams&, const ModeArg&);
using ShiftFn = void (*)(const PixelArea&, const PixelArea&, int, int, int, const ModeArg&);


} // namespace

// Exported wrappers around the file-local loops; the instantiations below give other translation
// units one instance per mode to link against.
template <BlitMode M>
void spanDirect(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    directImpl<M>(dst, src, mirror, arg);
}
template <BlitMode M>
void spanWave(const PixelArea& dst, const PixelArea& src, const WaveParams& wave, const ModeArg& arg)
{
    waveImpl<M>(dst, src, wave, arg);
}
template <BlitMode M>
void spanShift(const PixelArea& dst, const PixelArea& src, int fx, int fy, int mirror, const ModeArg& arg)
{
    shiftImpl<M>(dst, src, fx, fy, mirror, arg);
}
template <BlitMode M>
void spanFiltered(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    filteredImpl<M>(dst, src, mirror, arg);
}
template <BlitMode M>
void spanNearest(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    nearestImpl<M>(dst, src, mirror, arg);
}

#define DXDRIVER_INSTANTIATE_SPANS(name)                                                                  \
    template void spanDirect<BlitMode::name>(const PixelArea&, const PixelArea&, int, const ModeArg&);    \
    template void spanWave<BlitMode::name>(const PixelArea&, const PixelArea&, const WaveParams&,         \
                                           const ModeArg&);                                               \
    template void spanShift<BlitMode::name>(const PixelArea&, const PixelArea&, int, int, int,            \
                                            const ModeArg&);                                              \
    template void spanFiltered<BlitMode::name>(const PixelArea&, const PixelArea&, int, const ModeArg&);  \
    template void spanNearest<BlitMode::name>(const PixelArea&, const PixelArea&, int, const ModeArg&);
// Emits all five loops for every mode listed by DXDRIVER_BLIT_MODES.
DXDRIVER_BLIT_MODES(DXDRIVER_INSTANTIATE_SPANS)
#undef DXDRIVER_INSTANTIATE_SPANS

namespace {

// One pointer per mode in DXDRIVER_BLIT_MODES order. modeIndex indexes these tables by the mode's
// integer value, so that order must match the enum's numbering from 0. The filtered and nearest
// tables reuse DirectFn because their signatures match it.
constexpr DirectFn kDirect[] = {
#define DXDRIVER_ENTRY(name) &spanDirect<BlitMode::name>,
    DXDRIVER_BLIT_MODES(DXDRIVER_ENTRY)
#undef DXDRIVER_ENTRY
};
constexpr WaveFn kWave[] = {
#define DXDRIVER_ENTRY(name) &spanWave<BlitMode::name>,
    DXDRIVER_BLIT_MODES(DXDRIVER_ENTRY)
#undef DXDRIVER_ENTRY
};
constexpr ShiftFn kShift[] = {
#define DXDRIVER_ENTRY(name) &spanShift<BlitMode::name>,
    DXDRIVER_BLIT_MODES(DXDRIVER_ENTRY)
#undef DXDRIVER_ENTRY
};
constexpr DirectFn kFiltered[] = {
#define DXDRIVER_ENTRY(name) &spanFiltered<BlitMode::name>,
    DXDRIVER_BLIT_MODES(DXDRIVER_ENTRY)
#undef DXDRIVER_ENTRY
};
constexpr DirectFn kNearest[] = {
#define DXDRIVER_ENTRY(name) &spanNearest<BlitMode::name>,
    DXDRIVER_BLIT_MODES(DXDRIVER_ENTRY)
#undef DXDRIVER_ENTRY
};

// Maps a mode to its table slot; values outside 0..kBlitModeCount-1 give -1, and the dispatchers
// below then do nothing.
inline int modeIndex(BlitMode mode)
{
    const int i = static_cast<int>(mode);
    return i >= 0 && i < kBlitModeCount ? i : -1;
}

} // namespace

// Each run-time overload checks the mode, then calls the matching instance through its table.
void spanDirect(BlitMode mode, const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    if (const int i = modeIndex(mode); i >= 0)
        kDirect[i](dst, src, mirror, arg);
}

void spanWave(BlitMode mode, const PixelArea& dst, const PixelArea& src, const WaveParams& wave,
              const ModeArg& arg)
{
    if (const int i = modeIndex(mode); i >= 0)
        kWave[i](dst, src, wave, arg);
}

void spanShift(BlitMode mode, const PixelArea& dst, const PixelArea& src, int fx, int fy, int mirror,
               const ModeArg& arg)
{
    if (const int i = modeIndex(mode); i >= 0)
        kShift[i](dst, src, fx, fy, mirror, arg);
}

void spanFiltered(BlitMode mode, const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    if (const int i = modeIndex(mode); i >= 0)
        kFiltered[i](dst, src, mirror, arg);
}

void spanNearest(BlitMode mode, const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg)
{
    if (const int i = modeIndex(mode); i >= 0)
        kNearest[i](dst, src, mirror, arg);
}

} // namespace dxdriver
