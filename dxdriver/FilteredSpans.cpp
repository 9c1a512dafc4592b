#include "dxdriver/FilteredSpans.h"

#include "dxdriver/SimdPixels.h"
#include "dxdriver/SpanLoops.h"

namespace dxdriver {

namespace {

// Beyond this many source pixels on a side the 8.8 walk no longer fits 32 bits.
constexpr int kMaxWalkSide = 1 << 20;

// The walk of the filter over one call. Destination column c samples source
// column firstCol + stepX·(c·dx >> 8) at fx = c·dx & 255, which is where the
// portable loop's tx accumulator stands; rows advance alike with dy and ty.
struct FilterWalk {
    int32_t dx;
    int32_t dy;
    int stepX;
    int stepY;
    int firstCol;
    int srcRow;
    int32_t ty = 0;

    FilterWalk(const PixelArea& dst, const PixelArea& src, int mirror)
        : dx((256 * (src.width - 1)) / dst.width),
          dy((256 * (src.height - 1)) / dst.height),
          stepX((mirror & kMirrorX) ? -1 : 1),
          stepY((mirror & kMirrorY) ? -1 : 1),
          firstCol((mirror & kMirrorX) ? src.width - 1 : 0),
          srcRow((mirror & kMirrorY) ? src.height - 1 : 0)
    {
    }

    // Steps to the next destination row (the first call stays on the first row);
    // afterwards fy() is its fraction and srcRow its upper source row.
    void enterRow()
    {
        srcRow += (ty >> 8) * stepY;
        ty &= 255;
    }
    void leaveRow() { ty += dy; }
    uint32_t fy() const { return static_cast<uint32_t>(ty); }

    int column(int c) const { return firstCol + stepX * ((c * dx) >> 8); }
    uint32_t fx(int c) const { return static_cast<uint32_t>((c * dx) & 255); }
};

// One pixel by the portable rule: the tails of the vector rows.
template <BlitMode M>
inline void filterPixel(const CombineRule<M>& rule, uint32_t& d, const uint32_t* s0, const uint32_t* s1, int col,
                        int stepX, uint32_t fx, uint32_t fy)
{
    const uint32_t p00 = s0[col], p01 = s0[col + stepX], p10 = s1[col], p11 = s1[col + stepX];
    if (!allTransparent(p00, p01, p10, p11))
        rule(d, filterSample(p00, p01, p10, p11, fx, fy), 0, 0);
}

// One pixel of a transformed row by the portable rule, stepping U and V on.
template <BlitMode M>
inline void rotatedPixel(const CombineRule<M>& rule, uint32_t& d, const PixelArea& src, const RotatedRow& row,
                         int64_t& U, int64_t& V)
{
    U = U < 0 ? 0 : (U > row.Umax ? row.Umax : U);
    V = V < 0 ? 0 : (V > row.Vmax ? row.Vmax : V);
    const uint32_t* p = src.row(static_cast<int>(V >> 16)) + (U >> 16);
    const uint32_t p00 = p[0], p01 = p[1], p10 = p[src.pitch], p11 = p[src.pitch + 1];
    if (!allTransparent(p00, p01, p10, p11))
        rule(d, rotatedSample(p00, p01, p10, p11, static_cast<uint32_t>((U >> 8) & 255),
                              static_cast<uint32_t>((V >> 8) & 255)),
             0, 0);
    U += row.dU;
    V += row.dV;
}

// Whether n pixels from U on, dU apart, all lie within 0..max: then no clamp
// changes them, and a vector of them is U + lane·dU.
inline bool unclamped(int64_t U, int64_t dU, int n, int64_t max)
{
    const int64_t last = U + (n - 1) * dU;
    return U >= 0 && U <= max && last >= 0 && last <= max;
}

#if DXDRIVER_X86

// ---- four pixels at a time (SSE2) ----------------------------------------

// The bilinear samples of four pixels, channels split into 16-bit lanes as
// SimdPixels.h describes (sl: blue and red, sh: green and alpha), f holding each
// pixel's fx in both of its lanes. 257·P00 + w01·(P01 − P00) + w10·(P10 − P00)
// + w11·(P11 − P00) is the four-weight sum with one multiply less; it lies within
// 0..65535, so the 16-bit lanes may wrap on the way and still end exact.
inline __m128i filterFourSse2(__m128i p00, __m128i p01, __m128i p10, __m128i p11, __m128i f, __m128i fy,
                              __m128i ify)
{
    const __m128i lo = _mm_set1_epi16(0x00FF);
    const __m128i w11 = _mm_srli_epi16(_mm_mullo_epi16(f, fy), 8);
    const __m128i w10 = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(256), f), fy), 8);
    const __m128i w01 = _mm_srli_epi16(_mm_mullo_epi16(f, ify), 8);
    const __m128i l00 = _mm_and_si128(p00, lo), h00 = _mm_srli_epi16(p00, 8);
    __m128i sl = _mm_or_si128(l00, _mm_slli_epi16(l00, 8));
    __m128i sh = _mm_or_si128(h00, _mm_andnot_si128(lo, p00));
    sl = _mm_add_epi16(sl, _mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(p01, lo), l00), w01));
    sh = _mm_add_epi16(sh, _mm_mullo_epi16(_mm_sub_epi16(_mm_srli_epi16(p01, 8), h00), w01));
    sl = _mm_add_epi16(sl, _mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(p10, lo), l00), w10));
    sh = _mm_add_epi16(sh, _mm_mullo_epi16(_mm_sub_epi16(_mm_srli_epi16(p10, 8), h00), w10));
    sl = _mm_add_epi16(sl, _mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(p11, lo), l00), w11));
    sh = _mm_add_epi16(sh, _mm_mullo_epi16(_mm_sub_epi16(_mm_srli_epi16(p11, 8), h00), w11));
    return _mm_or_si128(_mm_srli_epi16(sl, 8), _mm_andnot_si128(lo, sh));
}

// Four destination pixels from column c on: samples fetched one by one, combined
// as a vector. Nothing is written when all sixteen texels are transparent.
template <BlitMode M>
inline void filterStepSse2(const EffectRuleFour<M>& rule, uint32_t* d, const uint32_t* s0, const uint32_t* s1,
                           const FilterWalk& walk, int c, __m128i fy, __m128i ify)
{
    int col[4];
    int fx[4];
    for (int i = 0; i < 4; ++i) {
        col[i] = walk.column(c + i);
        fx[i] = static_cast<int>(walk.fx(c + i));
    }
    const int t = walk.stepX;
    const __m128i p00 = _mm_setr_epi32(static_cast<int>(s0[col[0]]), static_cast<int>(s0[col[1]]),
                                       static_cast<int>(s0[col[2]]), static_cast<int>(s0[col[3]]));
    const __m128i p01 = _mm_setr_epi32(static_cast<int>(s0[col[0] + t]), static_cast<int>(s0[col[1] + t]),
                                       static_cast<int>(s0[col[2] + t]), static_cast<int>(s0[col[3] + t]));
    const __m128i p10 = _mm_setr_epi32(static_cast<int>(s1[col[0]]), static_cast<int>(s1[col[1]]),
                                       static_cast<int>(s1[col[2]]), static_cast<int>(s1[col[3]]));
    const __m128i p11 = _mm_setr_epi32(static_cast<int>(s1[col[0] + t]), static_cast<int>(s1[col[1] + t]),
                                       static_cast<int>(s1[col[2] + t]), static_cast<int>(s1[col[3] + t]));
    const __m128i any = _mm_or_si128(_mm_or_si128(p00, p01), _mm_or_si128(p10, p11));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(any, 24), _mm_setzero_si128())) == 0xFFFF)
        return;
    __m128i f = _mm_setr_epi32(fx[0], fx[1], fx[2], fx[3]);
    f = _mm_or_si128(f, _mm_slli_epi32(f, 16));
    const __m128i s = filterFourSse2(p00, p01, p10, p11, f, fy, ify);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), rule(s, dv));
}

template <BlitMode M>
void filteredSse2(const PixelArea& dst, const PixelArea& src, FilterWalk& walk, const ModeArg& arg, uint32_t k)
{
    const CombineRule<M> rule(arg);
    const EffectRuleFour<M> four(k);
    for (int r = 0; r < dst.height; ++r) {
        walk.enterRow();
        const uint32_t* s0 = src.row(walk.srcRow);
        const uint32_t* s1 = src.row(walk.srcRow + walk.stepY);
        uint32_t* d = dst.row(r);
        const __m128i fy = _mm_set1_epi16(static_cast<short>(walk.fy()));
        const __m128i ify = _mm_set1_epi16(static_cast<short>(256u - walk.fy()));
        int c = 0;
        for (; c + 4 <= dst.width; c += 4)
            filterStepSse2(four, d + c, s0, s1, walk, c, fy, ify);
        for (; c < dst.width; ++c)
            filterPixel(rule, d[c], s0, s1, walk.column(c), walk.stepX, walk.fx(c), walk.fy());
        walk.leaveRow();
    }
}

// The samples of the transformed blit for four pixels: each weighted texel
// shifted before the sum. fx and fy hold each pixel's fractions in both of its
// 16-bit lanes; every product stays within 255·257.
inline __m128i rotatedFourSse2(__m128i p00, __m128i p01, __m128i p10, __m128i p11, __m128i fx, __m128i fy)
{
    const __m128i lo = _mm_set1_epi16(0x00FF);
    const __m128i w11 = _mm_srli_epi16(_mm_mullo_epi16(fx, fy), 8);
    const __m128i w10 = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(256), fx), fy), 8);
    const __m128i w01 = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(256), fy), fx), 8);
    const __m128i w00 = _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(257), w01), w10), w11);
    __m128i sl = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p00, lo), w00), 8);
    __m128i sh = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p00, 8), w00), 8);
    sl = _mm_add_epi16(sl, _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p01, lo), w01), 8));
    sh = _mm_add_epi16(sh, _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p01, 8), w01), 8));
    sl = _mm_add_epi16(sl, _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p10, lo), w10), 8));
    sh = _mm_add_epi16(sh, _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p10, 8), w10), 8));
    sl = _mm_add_epi16(sl, _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p11, lo), w11), 8));
    sh = _mm_add_epi16(sh, _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p11, 8), w11), 8));
    return _mm_or_si128(sl, _mm_slli_epi16(sh, 8));
}

// Each pixel's fraction (bits 8 to 15 of its 16.16 position) in both 16-bit
// lanes of its pixel.
inline __m128i fractionsSse2(__m128i positions)
{
    const __m128i f = _mm_and_si128(_mm_srli_epi32(positions, 8), _mm_set1_epi32(255));
    return _mm_or_si128(f, _mm_slli_epi32(f, 16));
}

// A transformed row four pixels a step wherever four positions need no clamp,
// texels fetched one by one; single pixels elsewhere.
template <BlitMode M>
void rotatedRowSse2(const PixelArea& src, const RotatedRow& row, const ModeArg& arg, uint32_t k)
{
    const CombineRule<M> rule(arg);
    const EffectRuleFour<M> four(k);
    const int pitch = src.pitch;
    int64_t U = row.U, V = row.V;
    uint32_t* d = row.d;
    int left = row.count;
    while (left > 0) {
        if (left < 4 || !unclamped(U, row.dU, 4, row.Umax) || !unclamped(V, row.dV, 4, row.Vmax)) {
            rotatedPixel(rule, *d, src, row, U, V);
            d += row.step;
            --left;
            continue;
        }
        int at[4], u[4], v[4];
        for (int i = 0; i < 4; ++i) {
            u[i] = static_cast<int>(U + i * row.dU);
            v[i] = static_cast<int>(V + i * row.dV);
            at[i] = (v[i] >> 16) * pitch + (u[i] >> 16);
        }
        const uint32_t* b = src.bits;
        const __m128i p00 = _mm_setr_epi32(static_cast<int>(b[at[0]]), static_cast<int>(b[at[1]]),
                                           static_cast<int>(b[at[2]]), static_cast<int>(b[at[3]]));
        const __m128i p01 = _mm_setr_epi32(static_cast<int>(b[at[0] + 1]), static_cast<int>(b[at[1] + 1]),
                                           static_cast<int>(b[at[2] + 1]), static_cast<int>(b[at[3] + 1]));
        b += pitch;
        const __m128i p10 = _mm_setr_epi32(static_cast<int>(b[at[0]]), static_cast<int>(b[at[1]]),
                                           static_cast<int>(b[at[2]]), static_cast<int>(b[at[3]]));
        const __m128i p11 = _mm_setr_epi32(static_cast<int>(b[at[0] + 1]), static_cast<int>(b[at[1] + 1]),
                                           static_cast<int>(b[at[2] + 1]), static_cast<int>(b[at[3] + 1]));
        const __m128i any = _mm_or_si128(_mm_or_si128(p00, p01), _mm_or_si128(p10, p11));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(any, 24), _mm_setzero_si128())) != 0xFFFF) {
            const __m128i s = rotatedFourSse2(p00, p01, p10, p11,
                                              fractionsSse2(_mm_setr_epi32(u[0], u[1], u[2], u[3])),
                                              fractionsSse2(_mm_setr_epi32(v[0], v[1], v[2], v[3])));
            uint32_t* first = row.step > 0 ? d : d - 3;
            const __m128i inOrder = row.step > 0 ? s : _mm_shuffle_epi32(s, _MM_SHUFFLE(0, 1, 2, 3));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(first), four(inOrder, dv));
        }
        U += 4 * row.dU;
        V += 4 * row.dV;
        d += 4 * row.step;
        left -= 4;
    }
}

// ---- eight pixels at a time (AVX2) ----------------------------------------

// The same as filterFourSse2 for eight pixels.
__attribute__((target("avx2"))) inline __m256i filterEightAvx2(__m256i p00, __m256i p01, __m256i p10,
                                                               __m256i p11, __m256i f, __m256i fy, __m256i ify)
{
    const __m256i lo = _mm256_set1_epi16(0x00FF);
    const __m256i w11 = _mm256_srli_epi16(_mm256_mullo_epi16(f, fy), 8);
    const __m256i w10 = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), f), fy), 8);
    const __m256i w01 = _mm256_srli_epi16(_mm256_mullo_epi16(f, ify), 8);
    const __m256i l00 = _mm256_and_si256(p00, lo), h00 = _mm256_srli_epi16(p00, 8);
    __m256i sl = _mm256_or_si256(l00, _mm256_slli_epi16(l00, 8));
    __m256i sh = _mm256_or_si256(h00, _mm256_andnot_si256(lo, p00));
    sl = _mm256_add_epi16(sl, _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(p01, lo), l00), w01));
    sh = _mm256_add_epi16(sh, _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_srli_epi16(p01, 8), h00), w01));
    sl = _mm256_add_epi16(sl, _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(p10, lo), l00), w10));
    sh = _mm256_add_epi16(sh, _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_srli_epi16(p10, 8), h00), w10));
    sl = _mm256_add_epi16(sl, _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(p11, lo), l00), w11));
    sh = _mm256_add_epi16(sh, _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_srli_epi16(p11, 8), h00), w11));
    return _mm256_or_si256(_mm256_srli_epi16(sl, 8), _mm256_andnot_si256(lo, sh));
}

// The four texel vectors of eight destination pixels whose source columns are
// col (and col + stepX for the partners). Window 8 or 16: one or two loads of
// that many texels per source row from column lo on, spread by permutes (the
// columns must lie within lo .. lo + window - 1); window 0: gathers.
template <int Window>
struct EightTexels {
    __m256i p00, p01, p10, p11;

    __attribute__((target("avx2"))) EightTexels(const uint32_t* s0, const uint32_t* s1, __m256i col, __m256i col1,
                                                int lo)
    {
        if constexpr (Window == 0) {
            const int* g0 = reinterpret_cast<const int*>(s0);
            const int* g1 = reinterpret_cast<const int*>(s1);
            p00 = _mm256_i32gather_epi32(g0, col, 4);
            p01 = _mm256_i32gather_epi32(g0, col1, 4);
            p10 = _mm256_i32gather_epi32(g1, col, 4);
            p11 = _mm256_i32gather_epi32(g1, col1, 4);
        } else {
            const __m256i base = _mm256_set1_epi32(lo);
            const __m256i i0 = _mm256_sub_epi32(col, base);
            const __m256i i1 = _mm256_sub_epi32(col1, base);
            const __m256i* r0 = reinterpret_cast<const __m256i*>(s0 + lo);
            const __m256i* r1 = reinterpret_cast<const __m256i*>(s1 + lo);
            const __m256i a0 = _mm256_loadu_si256(r0), b0 = _mm256_loadu_si256(r1);
            if constexpr (Window == 8) {
                p00 = _mm256_permutevar8x32_epi32(a0, i0);
                p01 = _mm256_permutevar8x32_epi32(a0, i1);
                p10 = _mm256_permutevar8x32_epi32(b0, i0);
                p11 = _mm256_permutevar8x32_epi32(b0, i1);
            } else {
                const __m256i a1 = _mm256_loadu_si256(r0 + 1), b1 = _mm256_loadu_si256(r1 + 1);
                const __m256i seven = _mm256_set1_epi32(7);
                const __m256i h0 = _mm256_cmpgt_epi32(i0, seven), h1 = _mm256_cmpgt_epi32(i1, seven);
                p00 = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(a0, i0), _mm256_permutevar8x32_epi32(a1, i0), h0);
                p01 = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(a0, i1), _mm256_permutevar8x32_epi32(a1, i1), h1);
                p10 = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(b0, i0), _mm256_permutevar8x32_epi32(b1, i0), h0);
                p11 = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(b0, i1), _mm256_permutevar8x32_epi32(b1, i1), h1);
            }
        }
    }
};

// The widest step dx for which eight pixels with their partners span at most
// `window` source columns: the eight columns cover at most floor(7·dx/256) + 1
// steps, plus one partner.
constexpr int32_t maxStepForWindow(int window) { return (256 * (window - 2) - 1) / 7; }

// The AVX2 loop: eight pixels a step, whose column steps and fractions come from
// one vector accumulator (c·dx in each lane); then four pixels, then single ones.
// Groups of eight whose sixteen texels are all transparent are passed over, and
// all-opaque samples of a full-opacity blend are stored without the blend: both
// tests pay for themselves on sprites (measured, bench/README.md).
template <BlitMode M, int Window>
__attribute__((target("avx2"))) void filteredRowsAvx2(const PixelArea& dst, const PixelArea& src, FilterWalk& walk,
                                                      const ModeArg& arg, uint32_t k)
{
    const CombineRule<M> rule(arg);
    const EffectRuleFour<M> four(k);
    const EffectRuleEight<M> eight(k);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i start = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(walk.dx));
    const __m256i step = _mm256_set1_epi32(8 * walk.dx);
    const __m256i first = _mm256_set1_epi32(walk.firstCol);
    const __m256i partner = _mm256_set1_epi32(walk.stepX);
    const __m256i byte = _mm256_set1_epi32(255);
    const bool mirrored = walk.stepX < 0;
    const int lastWindow = src.width - Window;
    for (int r = 0; r < dst.height; ++r) {
        walk.enterRow();
        const uint32_t* s0 = src.row(walk.srcRow);
        const uint32_t* s1 = src.row(walk.srcRow + walk.stepY);
        uint32_t* d = dst.row(r);
        const __m256i fy = _mm256_set1_epi16(static_cast<short>(walk.fy()));
        const __m256i ify = _mm256_set1_epi16(static_cast<short>(256u - walk.fy()));
        __m256i acc = start;
        int c = 0;
        for (; c + 8 <= dst.width; c += 8, acc = _mm256_add_epi32(acc, step)) {
            const __m256i w = _mm256_srli_epi32(acc, 8);
            const __m256i col = mirrored ? _mm256_sub_epi32(first, w) : _mm256_add_epi32(first, w);
            int lo = 0;
            if constexpr (Window != 0) {
                const int col0 = walk.column(c);
                lo = mirrored ? (col0 - (Window - 1) > 0 ? col0 - (Window - 1) : 0)
                              : (col0 < lastWindow ? col0 : lastWindow);
            }
            const EightTexels<Window> t(s0, s1, col, _mm256_add_epi32(col, partner), lo);
            const __m256i any = _mm256_or_si256(_mm256_or_si256(t.p00, t.p01), _mm256_or_si256(t.p10, t.p11));
            if (_mm256_testz_si256(any, alpha))
                continue;
            __m256i f = _mm256_and_si256(acc, byte);
            f = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
            eight(d + c, filterEightAvx2(t.p00, t.p01, t.p10, t.p11, f, fy, ify));
        }
        if (c + 4 <= dst.width) {
            filterStepSse2(four, d + c, s0, s1, walk, c, _mm256_castsi256_si128(fy), _mm256_castsi256_si128(ify));
            c += 4;
        }
        for (; c < dst.width; ++c)
            filterPixel(rule, d[c], s0, s1, walk.column(c), walk.stepX, walk.fx(c), walk.fy());
        walk.leaveRow();
    }
}

// The same as rotatedFourSse2 for eight pixels.
__attribute__((target("avx2"))) inline __m256i rotatedEightAvx2(__m256i p00, __m256i p01, __m256i p10, __m256i p11,
                                                                __m256i fx, __m256i fy)
{
    const __m256i lo = _mm256_set1_epi16(0x00FF);
    const __m256i w11 = _mm256_srli_epi16(_mm256_mullo_epi16(fx, fy), 8);
    const __m256i w10 = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), fx), fy), 8);
    const __m256i w01 = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), fy), fx), 8);
    const __m256i w00 =
        _mm256_sub_epi16(_mm256_sub_epi16(_mm256_sub_epi16(_mm256_set1_epi16(257), w01), w10), w11);
    __m256i sl = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p00, lo), w00), 8);
    __m256i sh = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p00, 8), w00), 8);
    sl = _mm256_add_epi16(sl, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p01, lo), w01), 8));
    sh = _mm256_add_epi16(sh, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p01, 8), w01), 8));
    sl = _mm256_add_epi16(sl, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p10, lo), w10), 8));
    sh = _mm256_add_epi16(sh, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p10, 8), w10), 8));
    sl = _mm256_add_epi16(sl, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p11, lo), w11), 8));
    sh = _mm256_add_epi16(sh, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p11, 8), w11), 8));
    return _mm256_or_si256(sl, _mm256_slli_epi16(sh, 8));
}

__attribute__((target("avx2"))) inline __m256i fractionsAvx2(__m256i positions)
{
    const __m256i f = _mm256_and_si256(_mm256_srli_epi32(positions, 8), _mm256_set1_epi32(255));
    return _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
}

// A transformed row eight pixels a step wherever eight positions need no clamp
// (the texels gathered), single pixels elsewhere. Mirrored rows run leftwards:
// their eight pixels are combined in memory order, the samples reversed.
template <BlitMode M>
__attribute__((target("avx2"))) void rotatedRowAvx2(const PixelArea& src, const RotatedRow& row, const ModeArg& arg,
                                                    uint32_t k)
{
    const CombineRule<M> rule(arg);
    const EffectRuleEight<M> eight(k);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(row.dU)));
    const __m256i laneV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(row.dV)));
    const __m256i pitch = _mm256_set1_epi32(src.pitch);
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const int* above = reinterpret_cast<const int*>(src.bits);
    const int* below = above + src.pitch;
    int64_t U = row.U, V = row.V;
    uint32_t* d = row.d;
    int left = row.count;
    while (left > 0) {
        if (left < 8 || !unclamped(U, row.dU, 8, row.Umax) || !unclamped(V, row.dV, 8, row.Vmax)) {
            rotatedPixel(rule, *d, src, row, U, V);
            d += row.step;
            --left;
            continue;
        }
        const __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(U)), laneU);
        const __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(V)), laneV);
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(v, 16), pitch),
                                            _mm256_srli_epi32(u, 16));
        const __m256i p00 = _mm256_i32gather_epi32(above, at, 4);
        const __m256i p01 = _mm256_i32gather_epi32(above + 1, at, 4);
        const __m256i p10 = _mm256_i32gather_epi32(below, at, 4);
        const __m256i p11 = _mm256_i32gather_epi32(below + 1, at, 4);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(p00, p01), _mm256_or_si256(p10, p11));
        if (!_mm256_testz_si256(any, alpha)) {
            const __m256i s = rotatedEightAvx2(p00, p01, p10, p11, fractionsAvx2(u), fractionsAvx2(v));
            if (row.step > 0)
                eight(d, s);
            else
                eight(d - 7, _mm256_permutevar8x32_epi32(s, reverse));
        }
        U += 8 * row.dU;
        V += 8 * row.dV;
        d += 8 * row.step;
        left -= 8;
    }
}

// Steps of scales above 1/2 take their texels from one or two row loads (no
// gathers, which cost more than all the arithmetic); smaller scales gather.
template <BlitMode M>
void filteredAvx2(const PixelArea& dst, const PixelArea& src, FilterWalk& walk, const ModeArg& arg, uint32_t k)
{
    if (walk.dx <= maxStepForWindow(8) && src.width >= 8)
        filteredRowsAvx2<M, 8>(dst, src, walk, arg, k);
    else if (walk.dx <= maxStepForWindow(16) && src.width >= 16)
        filteredRowsAvx2<M, 16>(dst, src, walk, arg, k);
    else
        filteredRowsAvx2<M, 0>(dst, src, walk, arg, k);
}

#endif

// The opacity factor of the mode: none for AlphaBlend.
template <BlitMode M>
uint32_t factorOf(const ModeArg& arg)
{
    return M == BlitMode::AlphaBlend ? 257u : clampFactor(arg.opacity);
}

} // namespace

template <BlitMode M>
bool filteredFast(const PixelArea& dst, const PixelArea& src, int mirror, const ModeArg& arg, SimdLevel level)
{
    if (dst.bits == nullptr || src.bits == nullptr || dst.width < 1 || dst.height < 1 || src.width < 2 ||
        src.height < 2)
        return true;
    if (src.width > kMaxWalkSide || src.height > kMaxWalkSide || dst.width > kMaxWalkSide ||
        dst.height > kMaxWalkSide)
        return false;
#if DXDRIVER_X86
    const uint32_t k = factorOf<M>(arg);
    if (k == 0u)
        return true;  // AlphaBlendFaded and AlphaAdd leave every pixel at opacity 0
    FilterWalk walk(dst, src, mirror);
    if (runsAvx2(level))
        filteredAvx2<M>(dst, src, walk, arg, k);
    else
        filteredSse2<M>(dst, src, walk, arg, k);
    return true;
#else
    (void)mirror;
    (void)arg;
    (void)level;
    return false;
#endif
}

template <BlitMode M>
bool rotatedRowFast(const PixelArea& src, const RotatedRow& row, const ModeArg& arg, SimdLevel level)
{
    // The vector lanes hold positions, steps over eight pixels and texel offsets
    // in 32 bits.
    constexpr int64_t kLaneLimit = int64_t{1} << 30;
    if (src.bits == nullptr || src.width < 2 || src.height < 2 || row.count < 1 || row.Umax >= kLaneLimit ||
        row.Vmax >= kLaneLimit || row.dU <= -kLaneLimit / 16 || row.dU >= kLaneLimit / 16 ||
        row.dV <= -kLaneLimit / 16 || row.dV >= kLaneLimit / 16 ||
        static_cast<int64_t>(src.height) * src.pitch >= kLaneLimit)
        return false;
#if DXDRIVER_X86
    const uint32_t k = factorOf<M>(arg);
    if (k == 0u)
        return true;  // AlphaBlendFaded and AlphaAdd leave every pixel at opacity 0
    if (runsAvx2(level))
        rotatedRowAvx2<M>(src, row, arg, k);
    else
        rotatedRowSse2<M>(src, row, arg, k);
    return true;
#else
    (void)arg;
    (void)level;
    return false;
#endif
}

template bool rotatedRowFast<BlitMode::AlphaBlend>(const PixelArea&, const RotatedRow&, const ModeArg&, SimdLevel);
template bool rotatedRowFast<BlitMode::AlphaBlendFaded>(const PixelArea&, const RotatedRow&, const ModeArg&,
                                                        SimdLevel);
template bool rotatedRowFast<BlitMode::AlphaAdd>(const PixelArea&, const RotatedRow&, const ModeArg&, SimdLevel);

template bool filteredFast<BlitMode::AlphaBlend>(const PixelArea&, const PixelArea&, int, const ModeArg&, SimdLevel);
template bool filteredFast<BlitMode::AlphaBlendFaded>(const PixelArea&, const PixelArea&, int, const ModeArg&,
                                                      SimdLevel);
template bool filteredFast<BlitMode::AlphaAdd>(const PixelArea&, const PixelArea&, int, const ModeArg&, SimdLevel);

} // namespace dxdriver
