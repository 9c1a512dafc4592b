#include "dxdriver/FastSpans.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/SpanLoops.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DXDRIVER_X86 1
#endif

namespace dxdriver {

void opaqueCopy(const PixelArea& dst, const PixelArea& src, int mirror)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    const int cols = src.width < dst.width ? src.width : dst.width;
    const int rows = src.height < dst.height ? src.height : dst.height;
    if (mirror == 0 && src.pitch == cols && dst.pitch == cols) {
        std::memmove(dst.bits, src.bits, sizeof(uint32_t) * static_cast<size_t>(cols) * static_cast<size_t>(rows));
        return;
    }
    const bool mx = (mirror & kMirrorX) != 0;
    const bool my = (mirror & kMirrorY) != 0;
    for (int r = 0; r < rows; ++r) {
        const uint32_t* s = src.row(my ? rows - 1 - r : r);
        uint32_t* d = dst.row(r);
        if (!mx) {
            std::memmove(d, s, sizeof(uint32_t) * static_cast<size_t>(cols));
        } else {
            for (int c = 0; c < cols; ++c)
                d[c] = s[cols - 1 - c];
        }
    }
}

namespace {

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

inline __m128i loadFour(const uint32_t* s, int c, int cols, bool mx)
{
    if (!mx)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + cols - 4 - c));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}

void alphaBlendRowSse2(uint32_t* d, const uint32_t* s, int cols, bool mx)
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

__attribute__((target("avx2"))) void alphaBlendRowAvx2(uint32_t* d, const uint32_t* s, int cols, bool mx)
{
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i full = _mm256_set1_epi32(255);
    int c = 0;
    for (; c + 8 <= cols; c += 8) {
        __m256i sv;
        if (!mx) {
            sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + c));
        } else {
            sv = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + cols - 8 - c)), reverse);
        }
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

// AlphaAdd: D + S·k/256 on every byte, saturated, except under source alpha 0.
inline __m128i addFourSse2(__m128i s, __m128i d, __m128i k16, bool full)
{
    __m128i scaled = s;
    if (!full) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), k16), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), k16), 8);
        scaled = _mm_packus_epi16(lo, hi);
    }
    const __m128i keep = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, _mm_adds_epu8(d, scaled)));
}

void alphaAddRowSse2(uint32_t* d, const uint32_t* s, int cols, bool mx, uint32_t k)
{
    const bool full = k == 257u;
    const __m128i k16 = _mm_set1_epi16(static_cast<short>(k));
    int c = 0;
    for (; c + 4 <= cols; c += 4) {
        const __m128i sv = loadFour(s, c, cols, mx);
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), addFourSse2(sv, dv, k16, full));
    }
    for (; c < cols; ++c)
        d[c] = combineAlphaAdd(d[c], s[mx ? cols - 1 - c : c], k);
}

__attribute__((target("avx2"))) void alphaAddRowAvx2(uint32_t* d, const uint32_t* s, int cols, bool mx, uint32_t k)
{
    const bool full = k == 257u;
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i k16 = _mm256_set1_epi16(static_cast<short>(k));
    const __m256i zero = _mm256_setzero_si256();
    int c = 0;
    for (; c + 8 <= cols; c += 8) {
        __m256i sv;
        if (!mx) {
            sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + c));
        } else {
            sv = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + cols - 8 - c)), reverse);
        }
        const __m256i keep = _mm256_cmpeq_epi32(_mm256_srli_epi32(sv, 24), zero);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(keep)) == 0xFF)
            continue;
        __m256i scaled = sv;
        if (!full) {
            const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), k16), 8);
            const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), k16), 8);
            scaled = _mm256_packus_epi16(lo, hi);
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + c));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + c),
                            _mm256_blendv_epi8(_mm256_adds_epu8(dv, scaled), dv, keep));
    }
    // Leave the 256-bit state clean before the legacy-encoded SSE2 tail.
    _mm256_zeroupper();
    alphaAddRowSse2(d + c, mx ? s : s + c, cols - c, mx, k);
}

#endif

void alphaBlendRowPortable(uint32_t* d, const uint32_t* s, int cols, bool mx)
{
    alphaBlendTail(d, s, 0, cols, mx);
}

} // namespace

void alphaAddDirect(const PixelArea& dst, const PixelArea& src, int mirror, uint32_t k, SimdLevel level)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    k = k > 257u ? 257u : k;
    const int cols = src.width < dst.width ? src.width : dst.width;
    const int rows = src.height < dst.height ? src.height : dst.height;
    const bool mx = (mirror & kMirrorX) != 0;
    const bool my = (mirror & kMirrorY) != 0;
    for (int r = 0; r < rows; ++r) {
        uint32_t* d = dst.row(r);
        const uint32_t* s = src.row(my ? rows - 1 - r : r);
#if DXDRIVER_X86
        if (level == SimdLevel::Avx2 && supportedSimdLevel() == SimdLevel::Avx2) {
            alphaAddRowAvx2(d, s, cols, mx, k);
            continue;
        }
        if (level != SimdLevel::Portable) {
            alphaAddRowSse2(d, s, cols, mx, k);
            continue;
        }
#else
        (void)level;
#endif
        for (int c = 0; c < cols; ++c)
            d[c] = combineAlphaAdd(d[c], s[mx ? cols - 1 - c : c], k);
    }
}

void alphaBlendDirect(const PixelArea& dst, const PixelArea& src, int mirror, SimdLevel level)
{
    if (dst.isEmpty() || src.isEmpty())
        return;
    const int cols = src.width < dst.width ? src.width : dst.width;
    const int rows = src.height < dst.height ? src.height : dst.height;
    const bool mx = (mirror & kMirrorX) != 0;
    const bool my = (mirror & kMirrorY) != 0;
    void (*row)(uint32_t*, const uint32_t*, int, bool) = &alphaBlendRowPortable;
#if DXDRIVER_X86
    if (level == SimdLevel::Avx2 && supportedSimdLevel() == SimdLevel::Avx2)
        row = &alphaBlendRowAvx2;
    else if (level != SimdLevel::Portable)
        row = &alphaBlendRowSse2;
#else
    (void)level;
#endif
    for (int r = 0; r < rows; ++r)
        row(dst.row(r), src.row(my ? rows - 1 - r : r), cols, mx);
}

} // namespace dxdriver
