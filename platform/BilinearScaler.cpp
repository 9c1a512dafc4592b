/*
 * Scales a 32-bit-per-pixel picture onto an area by bilinear filtering, from tables that give each
 * area column and row the picture pixel it starts from and a weight in 1/128 towards the next one.
 * prepare rebuilds the tables only when a size changes, together with per-column weight vectors
 * for the SSE2 path and safeEnd_, the first column whose next pixel would lie past the end of a
 * picture row. draw walks the area rows of a part, has scaleRow scale each picture row it needs
 * across once into one of two cached slots, and blends the two rows with blendRows. areaOver maps
 * a changed picture rectangle to the area rectangle that depends on it. The vector and scalar
 * loops use the same arithmetic and rounding.
 */
#include "platform/BilinearScaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

// (p x (128 - w) + q x w + 64) / 128 in each byte lane: the arithmetic of
// the vector loops below, one pixel at a time.
inline std::uint32_t mixPixels(std::uint32_t p, std::uint32_t q, std::uint32_t w)
{
    // The two weights add up to 128, a whole in units of 1/128.
    const std::uint32_t iw = 128u - w;
    // Bytes 0 and 2 are multiplied together with 8 spare bits above each: 255 × 128 + 64 is 32704,
    // below 65536, so neither lane carries into the other.
    const std::uint32_t rb = (((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * w + 0x00400040u) >> 7) & 0x00FF00FFu;
    // Bytes 1 and 3, shifted down to lanes 0 and 2 for the product and back up at the end.
    const std::uint32_t ag =
        ((((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * w + 0x00400040u) >> 7) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// out[i] = mix(a[i], b[i], w) for n pixels.
void blendRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int n, int w)
{
    // Weight 0 is a plain copy of a.
    if (w == 0) {
        std::memcpy(out, a, static_cast<std::size_t>(n) * 4u);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(static_cast<short>(128 - w));
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i half = _mm_set1_epi16(64);
    // Four pixels per pass, widened from bytes to 16-bit lanes: the low two pixels in lo, the high
    // two in hi.
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 7);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 7);
        // Each lane is at most 255 after the shift, so the saturating pack narrows it back to a
        // byte unchanged.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // The remainder of n % 4 pixels, or every pixel without SSE2.
    for (; i < n; ++i) {
        out[i] = mixPixels(a[i], b[i], static_cast<std::uint32_t>(w));
    }
}

} // namespace

// Picture 2, area 4 gives at = -16384, 16384, 49152 and 81920, that is weights 32 and 96 from
// pixel 0 for area pixels 1 and 2, and pixel 1 with weight 0, clamped, for area pixel 3.
std::vector<BilinearScaler::Sample> BilinearScaler::samples(int pictureSize, int areaSize)
{
    std::vector<Sample> out(static_cast<std::size_t>(areaSize));
    const std::int64_t last = pictureSize - 1;
    for (int i = 0; i < areaSize; ++i) {
        // The pixel's centre in picture pixels, in 1/65536: (i + 0.5) x
        // picture / area - 0.5.
        const std::int64_t at = (2 * static_cast<std::int64_t>(i) + 1) * pictureSize * 65536 / (2 * static_cast<std::int64_t>(areaSize)) - 32768;
        Sample s;
        // Centres at or left of picture pixel 0's centre keep the Sample as it was constructed.
        if (at > 0) {
            std::int64_t first = at >> 16;
            // 0x100 is half of the 512 steps that make 1/128, which rounds; a fraction near 65536
            // rounds up to 128 and moves on to the next pixel.
            std::int64_t weight = ((at & 0xFFFF) + 0x100) >> 9; // to the nearest 1/128
            if (weight == 128) {
                ++first;
                weight = 0;
            }
            // Centres at or past the last pixel's take it alone.
            if (first >= last) {
                first = last;
                weight = 0;
            }
            s.first = static_cast<int>(first);
            s.weight = static_cast<int>(weight);
        }
        out[static_cast<std::size_t>(i)] = s;
    }
    return out;
}

void BilinearScaler::prepare(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    // Any size of 0 or less empties the tables, and areaOver then gives an empty Rect.
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) {
        pictureWidth_ = pictureHeight_ = 0;
        columns_.clear();
        rows_.clear();
        columnWeights_.clear();
        return;
    }
    // Unchanged sizes keep the tables, so calling this before every draw costs little.
    if (pictureWidth == pictureWidth_ && pictureHeight == pictureHeight_ && areaWidth == this->areaWidth() &&
        areaHeight == this->areaHeight()) {
        return;
    }
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
    columns_ = samples(pictureWidth, areaWidth);
    rows_ = samples(pictureHeight, areaHeight);
    // Eight 16-bit weights per column: four copies of 128 - weight for the four bytes of pixel
    // first, then four of weight for pixel first + 1, the lane order of scaleRow's multiply.
    columnWeights_.resize(columns_.size() * 8u);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        for (int lane = 0; lane < 4; ++lane) {
            columnWeights_[c * 8u + static_cast<std::size_t>(lane)] = static_cast<std::uint16_t>(128 - columns_[c].weight);
            columnWeights_[c * 8u + 4u + static_cast<std::size_t>(lane)] = static_cast<std::uint16_t>(columns_[c].weight);
        }
    }
    // first never decreases, so the columns before this point all have first below the last pixel
    // and may load first + 1 unclamped.
    safeEnd_ = static_cast<int>(std::partition_point(columns_.begin(), columns_.end(), [&](const Sample& s) {
                                    return s.first < pictureWidth - 1;
                                }) - columns_.begin());
}

Rect BilinearScaler::areaOver(const Rect& picture) const
{
    // An area pixel reads picture pixels first and first + 1: it depends on
    // [x0, x1) when first lies in [x0 - 1, x1 - 1]. first never decreases.
    auto span = [](const std::vector<Sample>& line, int from, int to, int& begin, int& end) {
        const auto lo = std::partition_point(line.begin(), line.end(),
                                             [&](const Sample& s) { return s.first < from - 1; });
        const auto hi = std::partition_point(lo, line.end(), [&](const Sample& s) { return s.first <= to - 1; });
        begin = static_cast<int>(lo - line.begin());
        end = static_cast<int>(hi - line.begin());
    };
    // An empty rectangle, or tables never prepared, give an empty Rect.
    if (picture.width <= 0 || picture.height <= 0 || columns_.empty()) {
        return Rect{};
    }
    int left = 0, right = 0, top = 0, bottom = 0;
    span(columns_, picture.x, picture.x + picture.width, left, right);
    span(rows_, picture.y, picture.y + picture.height, top, bottom);
    if (right <= left || bottom <= top) {
        return Rect{};
    }
    return Rect{left, top, right - left, bottom - top};
}

void BilinearScaler::scaleRow(const std::uint32_t* line, std::uint32_t* out, int x0, int x1) const
{
    // Columns from safeEnd_ on read the clamped last picture pixel: the
    // vector loop, which loads two pixels, stops before them.
    const int vectorEnd = std::min(x1, safeEnd_);
    int x = x0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(64);
    const std::uint16_t* weights = columnWeights_.data();
    // Two area pixels per pass. Each reads its two adjacent picture pixels as 64 bits at line +
    // first, which stays inside the row because both columns lie before safeEnd_.
    for (; x + 2 <= vectorEnd; x += 2) {
        const int p0 = columns_[static_cast<std::size_t>(x)].first;
        const int q0 = columns_[static_cast<std::size_t>(x) + 1u].first;
        // Each pixel's two picture pixels in 16-bit lanes, times their weights.
        const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + p0)), zero);
        const __m128i q = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + q0)), zero);
        // pm is column x's pixel first times 128 - w in its low half and pixel first + 1 times w
        // in its high half; qm is the same for column x + 1 with the next eight weights.
        const __m128i pm = _mm_mullo_epi16(
            p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + static_cast<std::size_t>(x) * 8u)));
        const __m128i qm = _mm_mullo_epi16(
            q, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + static_cast<std::size_t>(x) * 8u + 8u)));
        // The low halves of pm and qm, added to their high halves, give both output pixels' four
        // channels at once.
        __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(pm, qm), _mm_unpackhi_epi64(pm, qm));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, half), 7);
        // Packs the two pixels to 8 bytes and stores them at their place from x0.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (x - x0)), _mm_packus_epi16(sum, sum));
    }
#endif
    // Columns from safeEnd_ on, and any odd leftover, take the scalar path with first + 1 clamped
    // to the last pixel.
    const int last = pictureWidth_ - 1;
    for (; x < x1; ++x) {
        const Sample& s = columns_[static_cast<std::size_t>(x)];
        out[x - x0] = mixPixels(line[s.first], line[std::min(s.first + 1, last)], static_cast<std::uint32_t>(s.weight));
    }
}

void BilinearScaler::draw(const std::uint32_t* picture, std::uint32_t* areaOrigin, int targetPitch, const Rect& part)
{
    // The part is clipped to the area first.
    const int x0 = std::max(part.x, 0);
    const int y0 = std::max(part.y, 0);
    const int x1 = std::min(part.x + part.width, areaWidth());
    const int y1 = std::min(part.y + part.height, areaHeight());
    if (picture == nullptr || areaOrigin == nullptr || x1 <= x0 || y1 <= y0) {
        return;
    }
    const std::size_t pw = static_cast<std::size_t>(pictureWidth_);
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    // The part's columns of the two picture rows the current area row
    // blends, scaled across; a row scaled for one area row serves the next
    // ones that read it too.
    if (scaled_.size() < 2u * n) {
        scaled_.resize(2u * n);
    }
    std::uint32_t* slots[2] = {scaled_.data(), scaled_.data() + n};
    int slotRow[2] = {-1, -1};
    auto scaledRow = [&](int pictureRow) -> const std::uint32_t* {
        for (int i = 0; i < 2; ++i) {
            if (slotRow[i] == pictureRow) {
                return slots[i];
            }
        }
        // Replace the slot the next rows no longer read (the lower row).
        const int i = slotRow[0] < slotRow[1] ? 0 : 1;
        scaleRow(picture + static_cast<std::size_t>(pictureRow) * pw, slots[i], x0, x1);
        slotRow[i] = pictureRow;
        return slots[i];
    };
    for (int y = y0; y < y1; ++y) {
        const Sample row = rows_[static_cast<std::size_t>(y)];
        const std::uint32_t* upper = scaledRow(row.first);
        // targetPitch counts pixels, not bytes, since it offsets a uint32_t pointer.
        std::uint32_t* out = areaOrigin + static_cast<std::ptrdiff_t>(y) * targetPitch + x0;
        // Weight 0 needs only the upper row.
        if (row.weight == 0) {
            std::memcpy(out, upper, n * 4u);
            continue;
        }
        // The next row is clamped to the last picture row.
        const std::uint32_t* lower = scaledRow(std::min(row.first + 1, pictureHeight_ - 1));
        blendRows(upper, lower, out, static_cast<int>(n), row.weight);
    }
}

} // namespace plat
