#include "dxdriver/FastSpans.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/SimdPixels.h"
#include "dxdriver/SpanLoops.h"

#include <cstring>

namespace dxdriver {

namespace {

// The area a direct loop walks: the smaller of the two sizes; source rows are
// taken backwards when mirrored vertically (columns are the row loops' affair).
struct DirectArea {
    const PixelArea& dst;
    const PixelArea& src;
    int cols;
    int rows;
    bool mx;
    bool my;

    DirectArea(const PixelArea& d, const PixelArea& s, int mirror)
        : dst(d),
          src(s),
          cols(s.width < d.width ? s.width : d.width),
          rows(s.height < d.height ? s.height : d.height),
          mx((mirror & kMirrorX) != 0),
          my((mirror & kMirrorY) != 0)
    {
    }
    uint32_t* dstRow(int r) const { return dst.row(r); }
    const uint32_t* srcRow(int r) const { return src.row(my ? rows - 1 - r : r); }
};

// The rest of a row from an even column on: scalar pairs, then a last odd pixel
// by the single-pixel rule.
inline void alphaBlendTail(uint32_t* d, const uint32_t* s, int c, int cols, bool mx)
{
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
        d[c] = overPixel(d[c], s0);
        d[c + 1] = overPixel(d[c + 1], s1);
    }
    if (c < cols)
        d[c] = combineAlphaBlend(d[c], s[mx ? cols - 1 - c : c]);
}

// Pixels c.. of a row by the colour multiply's rules, one at a time.
inline void colorMultiplyPixels(uint32_t* d, const uint32_t* s, int c, int cols, bool mx, uint32_t color,
                                bool opaque, uint32_t k)
{
    for (; c < cols; ++c) {
        const uint32_t sample = s[mx ? cols - 1 - c : c];
        d[c] = opaque ? combineColorMultiplyOpaque(d[c], sample, color) : combineColorMultiply(d[c], sample, color, k);
    }
}

#if DXDRIVER_X86

// Four pixels (two pairs): s + D·(255 - S.a)/255 on every byte, except pairs
// whose two source alphas are both 0, which keep the destination.
inline __m128i blendFourSse2(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i isZero = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero);
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128), k257 = _mm_set1_epi16(0x0101);
    const __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
    const __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
    __m128i tLo = _mm_add_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(k255, aLo)), k128);
    __m128i tHi = _mm_add_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(k255, aHi)), k128);
    tLo = _mm_mulhi_epu16(tLo, k257);
    tHi = _mm_mulhi_epu16(tHi, k257);
    const __m128i res = _mm_adds_epu8(s, _mm_packus_epi16(tLo, tHi));
    const __m128i pairZero = _mm_and_si128(isZero, _mm_shuffle_epi32(isZero, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_or_si128(_mm_and_si128(pairZero, d), _mm_andnot_si128(pairZero, res));
}

// Blends four source pixels into d[0..3]; writes nothing when all four are
// transparent and copies when all four are opaque.
inline void blendStepSse2(uint32_t* d, __m128i s)
{
    const __m128i a = _mm_srli_epi32(s, 24);
    const int zeroMask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_setzero_si128())));
    if (zeroMask == 0xF)
        return;
    const int fullMask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))));
    if (fullMask == 0xF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
        return;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), blendFourSse2(s, dv));
}

inline void alphaBlendRowSse2(uint32_t* d, const uint32_t* s, int cols, bool mx)
{
    int c = 0;
    for (; c + 4 <= cols; c += 4)
        blendStepSse2(d + c, loadFour(s, c, cols, mx));
    alphaBlendTail(d, s, c, cols, mx);
}

__attribute__((target("avx2"))) inline __m256i blendEightAvx2(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i isZero = _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), zero);
    const __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    const __m256i k255 = _mm256_set1_epi16(255), k128 = _mm256_set1_epi16(128),
                  k257 = _mm256_set1_epi16(0x0101);
    const __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF);
    const __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF);
    __m256i tLo = _mm256_add_epi16(_mm256_mullo_epi16(dLo, _mm256_sub_epi16(k255, aLo)), k128);
    __m256i tHi = _mm256_add_epi16(_mm256_mullo_epi16(dHi, _mm256_sub_epi16(k255, aHi)), k128);
    tLo = _mm256_mulhi_epu16(tLo, k257);
    tHi = _mm256_mulhi_epu16(tHi, k257);
    const __m256i res = _mm256_adds_epu8(s, _mm256_packus_epi16(tLo, tHi));
    const __m256i pairZero =
        _mm256_and_si256(isZero, _mm256_shuffle_epi32(isZero, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm256_blendv_epi8(res, d, pairZero);
}

__attribute__((target("avx2"))) inline void alphaBlendRowAvx2(uint32_t* d, const uint32_t* s, int cols, bool mx)
{
    const __m256i full = _mm256_set1_epi32(255);
    int c = 0;
    for (; c + 8 <= cols; c += 8) {
        const __m256i sv = loadEight(s, c, cols, mx);
        const __m256i a = _mm256_srli_epi32(sv, 24);
        if (_mm256_testz_si256(a, a))
            continue;
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, full))) == 0xFF) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + c), sv);
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + c));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + c), blendEightAvx2(sv, dv));
    }
    if (c + 4 <= cols) {
        blendStepSse2(d + c, loadFour(s, c, cols, mx));
        c += 4;
    }
    alphaBlendTail(d, s, c, cols, mx);
}

// Rows at least this long align their stores first.
constexpr int kAlignedRow = 128;

// AlphaAdd: D + S·k/256 on every byte, saturated; pixels of source alpha 0
// add nothing. Full: k of 256 or 257, the source as it is.
template <bool Full>
inline __m128i addFourSse2(__m128i s, __m128i d, __m128i k8)
{
    s = dropTransparentSse2(s);
    return _mm_adds_epu8(d, Full ? s : scaleFourSse2(s, k8));
}

// n (0 to 7) pixels from column c on: four, two and one at a time.
template <bool Full>
inline void alphaAddFew(uint32_t* d, const uint32_t* s, int c, int n, int cols, bool mx, __m128i k8)
{
    if (n & 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), addFourSse2<Full>(loadFour(s, c, cols, mx), dv, k8));
        c += 4;
    }
    if (n & 2) {
        __m128i sv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + (mx ? cols - 2 - c : c)));
        if (mx)
            sv = _mm_shuffle_epi32(sv, _MM_SHUFFLE(3, 2, 0, 1));
        const __m128i dv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + c));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + c), addFourSse2<Full>(sv, dv, k8));
        c += 2;
    }
    if (n & 1) {
        const __m128i sv = _mm_cvtsi32_si128(static_cast<int>(s[mx ? cols - 1 - c : c]));
        const __m128i dv = _mm_cvtsi32_si128(static_cast<int>(d[c]));
        d[c] = static_cast<uint32_t>(_mm_cvtsi128_si32(addFourSse2<Full>(sv, dv, k8)));
    }
}

template <bool Full>
inline void alphaAddRowSse2(uint32_t* d, const uint32_t* s, int cols, bool mx, __m128i k8)
{
    int c = 0;
    for (; c + 8 <= cols; c += 8) {
        __m128i s0 = loadFour(s, c, cols, mx), s1 = loadFour(s, c + 4, cols, mx);
        keepInRegister(s0);
        keepInRegister(s1);
        const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
        const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), addFourSse2<Full>(s0, d0, k8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c + 4), addFourSse2<Full>(s1, d1, k8));
    }
    alphaAddFew<Full>(d, s, c, cols - c, cols, mx, k8);
}

// Each level walks the rows of the area itself, so that a row costs no call.
template <bool Full>
void alphaAddSse2(const DirectArea& a, uint32_t k)
{
    const __m128i k8 = _mm_set1_epi16(static_cast<short>(Full ? 0u : k << 8));
    for (int r = 0; r < a.rows; ++r)
        alphaAddRowSse2<Full>(a.dstRow(r), a.srcRow(r), a.cols, a.mx, k8);
}

// The loop is bound by memory: it has no branch (a test that passed over
// transparent runs mispredicted at every sprite edge and cost more than the
// loads and stores it saved), each source vector is read once, and on long rows
// the first few pixels are added apart so that the 32-byte stores are aligned (a
// store across two cache lines costs as much as two).
template <bool Full, bool Mirrored>
__attribute__((target("avx2"))) void alphaAddAvx2(const DirectArea& a, uint32_t k)
{
    const __m256i k8 = _mm256_set1_epi16(static_cast<short>(Full ? 0u : k << 8));
    const __m128i k8Four = _mm256_castsi256_si128(k8);
    const int cols = a.cols;
    for (int r = 0; r < a.rows; ++r) {
        uint32_t* d = a.dstRow(r);
        const uint32_t* s = a.srcRow(r);
        int c = 0;
        if (cols >= kAlignedRow) {
            c = static_cast<int>(((32u - (reinterpret_cast<uintptr_t>(d) & 31u)) & 31u) >> 2);
            alphaAddFew<Full>(d, s, 0, c, cols, Mirrored, k8Four);
        }
        const int end = c + ((cols - c) & ~7);
        for (; c < end; c += 8) {
            __m256i sv = loadEight(s, c, cols, Mirrored);
            keepInRegister(sv);
            sv = dropTransparentAvx2(sv);
            if constexpr (!Full)
                sv = scaleEightAvx2(sv, k8);
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + c));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + c), _mm256_adds_epu8(dv, sv));
        }
        if (end < cols)
            alphaAddFew<Full>(d, s, end, cols - end, cols, Mirrored, k8Four);
    }
}

void alphaBlendSse2(const DirectArea& a)
{
    for (int r = 0; r < a.rows; ++r)
        alphaBlendRowSse2(a.dstRow(r), a.srcRow(r), a.cols, a.mx);
}

__attribute__((target("avx2"))) void alphaBlendAvx2(const DirectArea& a)
{
    for (int r = 0; r < a.rows; ++r)
        alphaBlendRowAvx2(a.dstRow(r), a.srcRow(r), a.cols, a.mx);
}

// Every byte of four pixels times the colour pixel's byte, /255 rounded
// (mulDiv255): blue and red in the masked 16-bit lanes, green and alpha in
// the shifted ones; t·257 >> 16 is (t + (t >> 8)) >> 8 for t below 65536.
inline __m128i multiplyFourSse2(__m128i s, __m128i colorLo, __m128i colorHi)
{
    const __m128i lo = _mm_set1_epi16(0x00FF), half = _mm_set1_epi16(128), m257 = _mm_set1_epi16(0x0101);
    const __m128i tl = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, lo), colorLo), half);
    const __m128i th = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(s, 8), colorHi), half);
    return _mm_or_si128(_mm_mulhi_epu16(tl, m257), _mm_slli_epi16(_mm_mulhi_epu16(th, m257), 8));
}

__attribute__((target("avx2"))) inline __m256i multiplyEightAvx2(__m256i s, __m256i colorLo, __m256i colorHi)
{
    const __m256i lo = _mm256_set1_epi16(0x00FF), half = _mm256_set1_epi16(128), m257 = _mm256_set1_epi16(0x0101);
    const __m256i tl = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, lo), colorLo), half);
    const __m256i th = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(s, 8), colorHi), half);
    return _mm256_or_si256(_mm256_mulhi_epu16(tl, m257), _mm256_slli_epi16(_mm256_mulhi_epu16(th, m257), 8));
}

// The colour pixel's two lane pairs: (blue, red) and (green, alpha) in 16-bit lanes.
inline __m128i colorLanesLo(uint32_t color)
{
    return _mm_set1_epi32(static_cast<int>(color & kLaneMask));
}

inline __m128i colorLanesHi(uint32_t color)
{
    return _mm_set1_epi32(static_cast<int>((color >> 8) & kLaneMask));
}

// The colour multiply: the product as it is (Opaque), or blended in as the
// faded alpha blend blends a sample (the colour's alpha byte is 255, so the
// product keeps the source's alpha and a transparent source leaves D). From
// column c on: four pixels a step, then the rest one at a time.
template <bool Opaque>
inline void colorMultiplyRowSse2(uint32_t* d, const uint32_t* s, int c, int cols, bool mx, uint32_t color, uint32_t k)
{
    const __m128i cl = colorLanesLo(color), ch = colorLanesHi(color);
    const EffectRuleFour<BlitMode::AlphaBlendFaded> blend(k);
    for (; c + 4 <= cols; c += 4) {
        const __m128i m = multiplyFourSse2(loadFour(s, c, cols, mx), cl, ch);
        __m128i* out = reinterpret_cast<__m128i*>(d + c);
        _mm_storeu_si128(out, Opaque ? m : blend(m, _mm_loadu_si128(out)));
    }
    colorMultiplyPixels(d, s, c, cols, mx, color, Opaque, k);
}

template <bool Opaque>
void colorMultiplySse2(const DirectArea& a, uint32_t color, uint32_t k)
{
    for (int r = 0; r < a.rows; ++r)
        colorMultiplyRowSse2<Opaque>(a.dstRow(r), a.srcRow(r), 0, a.cols, a.mx, color, k);
}

template <bool Opaque>
__attribute__((target("avx2"))) void colorMultiplyAvx2(const DirectArea& a, uint32_t color, uint32_t k)
{
    const __m256i cl = _mm256_set1_epi32(static_cast<int>(color & kLaneMask));
    const __m256i ch = _mm256_set1_epi32(static_cast<int>((color >> 8) & kLaneMask));
    const EffectRuleEight<BlitMode::AlphaBlendFaded> blend(k);
    for (int r = 0; r < a.rows; ++r) {
        uint32_t* d = a.dstRow(r);
        const uint32_t* s = a.srcRow(r);
        int c = 0;
        for (; c + 8 <= a.cols; c += 8) {
            const __m256i m = multiplyEightAvx2(loadEight(s, c, a.cols, a.mx), cl, ch);
            if constexpr (Opaque)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + c), m);
            else
                blend(d + c, m);
        }
        colorMultiplyRowSse2<Opaque>(d, s, c, a.cols, a.mx, color, k);
    }
}

#endif

void alphaAddPortable(const DirectArea& a, uint32_t k)
{
    for (int r = 0; r < a.rows; ++r) {
        uint32_t* d = a.dstRow(r);
        const uint32_t* s = a.srcRow(r);
        for (int c = 0; c < a.cols; ++c)
            d[c] = combineAlphaAdd(d[c], s[a.mx ? a.cols - 1 - c : c], k);
    }
}

void alphaBlendPortable(const DirectArea& a)
{
    for (int r = 0; r < a.rows; ++r)
        alphaBlendTail(a.dstRow(r), a.srcRow(r), 0, a.cols, a.mx);
}

} // namespace

void opaqueCopy(const PixelArea& dst, const PixelArea& src, int mirror)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    const DirectArea area(dst, src, mirror);
    if (mirror == 0 && src.pitch == area.cols && dst.pitch == area.cols) {
        std::memmove(dst.bits, src.bits,
                     sizeof(uint32_t) * static_cast<size_t>(area.cols) * static_cast<size_t>(area.rows));
        return;
    }
    for (int r = 0; r < area.rows; ++r) {
        const uint32_t* s = area.srcRow(r);
        uint32_t* d = area.dstRow(r);
        if (!area.mx) {
            std::memmove(d, s, sizeof(uint32_t) * static_cast<size_t>(area.cols));
        } else {
            for (int c = 0; c < area.cols; ++c)
                d[c] = s[area.cols - 1 - c];
        }
    }
}

void alphaAddDirect(const PixelArea& dst, const PixelArea& src, int mirror, uint32_t k, SimdLevel level)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    k = k > 257u ? 257u : k;
    if (k == 0u)
        return;  // nothing is added
    const DirectArea area(dst, src, mirror);
#if DXDRIVER_X86
    const bool full = k >= 256u;
    if (runsAvx2(level)) {
        if (area.mx)
            return full ? alphaAddAvx2<true, true>(area, k) : alphaAddAvx2<false, true>(area, k);
        return full ? alphaAddAvx2<true, false>(area, k) : alphaAddAvx2<false, false>(area, k);
    }
    if (level != SimdLevel::Portable)
        return full ? alphaAddSse2<true>(area, k) : alphaAddSse2<false>(area, k);
#else
    (void)level;
#endif
    alphaAddPortable(area, k);
}

void colorMultiplyDirect(const PixelArea& dst, const PixelArea& src, int mirror, uint32_t color, bool opaque,
                         uint32_t k, SimdLevel level)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    k = k > 257u ? 257u : k;
    const DirectArea area(dst, src, mirror);
#if DXDRIVER_X86
    // The blended form takes the product's alpha for the source's, as it is
    // with the colour pixel's alpha of 255 (makeColorPixel); any other takes
    // the pixel loop.
    const bool vectors = opaque || (color >> 24) == 255u;
    if (vectors && runsAvx2(level))
        return opaque ? colorMultiplyAvx2<true>(area, color, k) : colorMultiplyAvx2<false>(area, color, k);
    if (vectors && level != SimdLevel::Portable)
        return opaque ? colorMultiplySse2<true>(area, color, k) : colorMultiplySse2<false>(area, color, k);
#else
    (void)level;
#endif
    for (int r = 0; r < area.rows; ++r)
        colorMultiplyPixels(area.dstRow(r), area.srcRow(r), 0, area.cols, area.mx, color, opaque, k);
}

void alphaBlendDirect(const PixelArea& dst, const PixelArea& src, int mirror, SimdLevel level)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    const DirectArea area(dst, src, mirror);
#if DXDRIVER_X86
    if (runsAvx2(level))
        return alphaBlendAvx2(area);
    if (level != SimdLevel::Portable)
        return alphaBlendSse2(area);
#else
    (void)level;
#endif
    alphaBlendPortable(area);
}

} // namespace dxdriver
