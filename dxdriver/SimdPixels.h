// Packed-pixel helpers of the fast span loops: four pixels in an SSE2 register,
// eight in an AVX2 one, bytes blue, green, red, alpha as in memory. Each gives
// exactly the bytes of the portable rule it stands for (CombineRules.h).
//
// A channel pair is split into 16-bit lanes by masking (blue and red) and by
// shifting (green and alpha) rather than by unpacking, so that one vector of
// per-pixel factors, each in both 16-bit halves of its pixel, serves both pairs.
#pragma once

#include "dxdriver/BlitMode.h"
#include "dxdriver/SimdLevel.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DXDRIVER_X86 1
#endif

#if DXDRIVER_X86

namespace dxdriver {

// Whether loops asked for this level may use AVX2: the level says so and the
// processor has it.
inline bool runsAvx2(SimdLevel level)
{
    return level == SimdLevel::Avx2 && supportedSimdLevel() == SimdLevel::Avx2;
}

// Keeps a loaded vector in its register. A loop that reads a vector and uses it
// twice may otherwise have the compiler fold the load into the second use and
// read the memory again; for a loop bound by memory that second (and perhaps
// cache-line-splitting) load costs more than all the arithmetic.
inline void keepInRegister(__m128i& v)
{
    __asm__("" : "+x"(v));
}

__attribute__((target("avx2"))) inline void keepInRegister(__m256i& v)
{
    __asm__("" : "+x"(v));
}

// Four source pixels from column c of a row of cols pixels, walking it backwards
// when mirrored (column c of the walk is source pixel cols - 1 - c).
inline __m128i loadFour(const uint32_t* s, int c, int cols, bool mirrored)
{
    if (!mirrored)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + cols - 4 - c));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}

// scaleByOpacity on every byte for k up to 255 (k8 = k << 8 in each lane); 256
// and 257 leave every byte as it is.
inline __m128i scaleFourSse2(__m128i v, __m128i k8)
{
    const __m128i lo = _mm_set1_epi16(0x00FF);
    const __m128i l = _mm_mulhi_epu16(_mm_and_si128(v, lo), k8);
    const __m128i h = _mm_mulhi_epu16(_mm_andnot_si128(lo, v), k8);  // (hi·256)·(k·256) >> 16 = hi·k
    return _mm_or_si128(l, _mm_andnot_si128(lo, h));
}

// min(255, S + mulDiv255(D, 255 − S.a)) on every byte; a zero S gives D.
inline __m128i overFourSse2(__m128i s, __m128i d)
{
    const __m128i lo = _mm_set1_epi16(0x00FF);
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i inv = _mm_sub_epi16(lo, _mm_or_si128(a, _mm_slli_epi32(a, 16)));
    const __m128i half = _mm_set1_epi16(128), m257 = _mm_set1_epi16(0x0101);
    const __m128i tl = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, lo), inv), half);
    const __m128i th = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), inv), half);
    const __m128i m = _mm_or_si128(_mm_mulhi_epu16(tl, m257), _mm_slli_epi16(_mm_mulhi_epu16(th, m257), 8));
    return _mm_adds_epu8(s, m);
}

// The pixels with alpha 0 cleared to 0: adding or blending them then leaves
// the destination.
inline __m128i dropTransparentSse2(__m128i s)
{
    return _mm_andnot_si128(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128()), s);
}

// The same for eight pixels (AVX2).
__attribute__((target("avx2"))) inline __m256i loadEight(const uint32_t* s, int c, int cols, bool mirrored)
{
    if (!mirrored)
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + c));
    return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + cols - 8 - c)),
                                       _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

__attribute__((target("avx2"))) inline __m256i scaleEightAvx2(__m256i v, __m256i k8)
{
    const __m256i lo = _mm256_set1_epi16(0x00FF);
    const __m256i l = _mm256_mulhi_epu16(_mm256_and_si256(v, lo), k8);
    const __m256i h = _mm256_mulhi_epu16(_mm256_andnot_si256(lo, v), k8);
    return _mm256_or_si256(l, _mm256_andnot_si256(lo, h));
}

__attribute__((target("avx2"))) inline __m256i overEightAvx2(__m256i s, __m256i d)
{
    const __m256i lo = _mm256_set1_epi16(0x00FF);
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i inv = _mm256_sub_epi16(lo, _mm256_or_si256(a, _mm256_slli_epi32(a, 16)));
    const __m256i half = _mm256_set1_epi16(128), m257 = _mm256_set1_epi16(0x0101);
    const __m256i tl = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, lo), inv), half);
    const __m256i th = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inv), half);
    const __m256i m =
        _mm256_or_si256(_mm256_mulhi_epu16(tl, m257), _mm256_slli_epi16(_mm256_mulhi_epu16(th, m257), 8));
    return _mm256_adds_epu8(s, m);
}

__attribute__((target("avx2"))) inline __m256i dropTransparentAvx2(__m256i s)
{
    return _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_setzero_si256()), s);
}

// The combine rules of the effect modes (AlphaBlend, AlphaBlendFaded, AlphaAdd)
// on four samples, built once from the opacity factor k (257 for AlphaBlend).
template <BlitMode M>
struct EffectRuleFour {
    __m128i k8;
    bool full;
    explicit EffectRuleFour(uint32_t k)
        : k8(_mm_set1_epi16(static_cast<short>(k < 256u ? k << 8 : 0u))), full(k >= 256u)
    {
    }

    __m128i operator()(__m128i s, __m128i d) const
    {
        s = dropTransparentSse2(s);
        if (!full)
            s = scaleFourSse2(s, k8);
        if constexpr (M == BlitMode::AlphaAdd)
            return _mm_adds_epu8(d, s);
        else
            return overFourSse2(s, d);
    }
};

// The same on eight samples, with their store.
template <BlitMode M>
struct EffectRuleEight {
    __m256i k8;
    bool full;
    __attribute__((target("avx2"))) explicit EffectRuleEight(uint32_t k)
        : k8(_mm256_set1_epi16(static_cast<short>(k < 256u ? k << 8 : 0u))), full(k >= 256u)
    {
    }

    // Stores the combined pixels at d; all-opaque samples of a full-opacity
    // blend are stored as they are.
    __attribute__((target("avx2"))) void operator()(uint32_t* d, __m256i s) const
    {
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        if constexpr (M != BlitMode::AlphaAdd) {
            if (full && _mm256_testc_si256(s, alpha)) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
                return;
            }
        }
        s = dropTransparentAvx2(s);
        if (!full)
            s = scaleEightAvx2(s, k8);
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        if constexpr (M == BlitMode::AlphaAdd)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_adds_epu8(dv, s));
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), overEightAvx2(s, dv));
    }
};

} // namespace dxdriver

#endif
