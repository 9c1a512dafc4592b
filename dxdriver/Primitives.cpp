/*
 * Draws outlines, fills, lines and circles into a PixelArea of 32-bit pixels and darkens pixels by
 * their alpha. Rectangles pass through placeRect, which moves them by the truncated origin and
 * cuts them to the target, while lines and circles are dropped unless they lie wholly inside. Each
 * touched pixel goes through one rule chosen per call: PointRule for outlines, lines and circles,
 * and for fills the overdraw rule, a direct write, the plain blend or the faded blend.
 */
#include "dxdriver/Primitives.h"

#include "dxdriver/CombineRules.h"
#include "dxdriver/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dxdriver {

namespace {

// The plain rule at full opacity, the faded one below it (with a factor of
// 257 the two give the same pixels).
struct PointRule {
    uint32_t color;
    uint32_t k;
    bool plain;

    // plain is fixed once here, so each pixel only tests a flag; pointOpacityFactor gives
    // kFullOpacity only when the clamped opacity reaches 1.
    explicit PointRule(const PrimitiveStyle& style)
        : color(style.color), k(pointOpacityFactor(style.opacity)), plain(k == static_cast<uint32_t>(kFullOpacity))
    {
    }

    uint32_t operator()(uint32_t d) const
    {
        return plain ? combineAlphaBlend(d, color) : combineAlphaBlendFaded(d, color, k);
    }
};

// The rectangle moved by the truncated origin and cut to the target.
engine::Recti placeRect(const PixelArea& target, const engine::Recti& rect, const engine::Vector2f& origin)
{
    // std::trunc rounds toward zero, so origins 2.7 and -0.7 move by 2 and 0; the 64-bit sums
    // below cannot overflow before the cut.
    const int64_t ox = engine::clampToInt(std::trunc(static_cast<double>(origin.x)));
    const int64_t oy = engine::clampToInt(std::trunc(static_cast<double>(origin.y)));
    // Clamps each edge to 0..width or 0..height: left -3 with origin 2 gives -1, cut to 0; right
    // 10 with width 8 becomes 8. A rectangle wholly outside collapses to zero width or height.
    auto cut = [](int64_t v, int64_t hi) { return static_cast<int>(v < 0 ? 0 : (v > hi ? hi : v)); };
    return {cut(rect.left + ox, target.width), cut(rect.top + oy, target.height),
            cut(rect.right + ox, target.width), cut(rect.bottom + oy, target.height)};
}

inline bool inside(const PixelArea& t, int x, int y) { return x >= 0 && y >= 0 && x < t.width && y < t.height; }

} // namespace

uint32_t fillOpacityFactor(float opacity)
{
    const float clamped = clampedOpacity(opacity);
    // floatEquals lets an opacity close to 1 count as full, so fills take the plain blend or the
    // direct write there, unlike the point rule, which needs the clamped value to reach 1.
    return floatEquals(clamped, 1.0f) ? static_cast<uint32_t>(kFullOpacity)
                                      : static_cast<uint32_t>(opacityFactor(clamped));
}

uint32_t pointOpacityFactor(float opacity)
{
    const float clamped = clampedOpacity(opacity);
    return clamped >= 1.0f ? static_cast<uint32_t>(kFullOpacity) : static_cast<uint32_t>(opacityFactor(clamped));
}

void fillArea(const PixelArea& area, uint32_t color)
{
    if (area.isEmpty())
        return;
    for (int r = 0; r < area.height; ++r)
        std::fill_n(area.row(r), area.width, color);
}

void drawRectOutline(const PixelArea& target, const engine::Recti& rect, const PrimitiveStyle& style)
{
    if (target.isEmpty())
        return;
    const engine::Recti r = placeRect(target, rect, style.origin);
    if (r.isEmpty())
        return;
    const PixelArea a = target.sub(r);
    const PointRule rule(style);
    uint32_t* top = a.row(0);
    uint32_t* bottom = a.row(a.height - 1);
    for (int c = 0; c < a.width; ++c)
        top[c] = rule(top[c]);
    for (int c = 0; c < a.width; ++c)
        bottom[c] = rule(bottom[c]);
    for (int y = 0; y < a.height; ++y) {
        uint32_t& p = a.at(0, y);
        p = rule(p);
    }
    for (int y = 0; y < a.height; ++y) {
        uint32_t& p = a.at(a.width - 1, y);
        p = rule(p);
    }
}

void fillRectArea(const PixelArea& target, const engine::Recti& rect, const PrimitiveStyle& style)
{
    if (target.isEmpty())
        return;
    const engine::Recti r = placeRect(target, rect, style.origin);
    if (r.isEmpty())
        return;
    const PixelArea a = target.sub(r);
    // Overdraw mode ignores colour and opacity and returns before any blending.
    if (style.showOverdraw) {
        for (int y = 0; y < a.height; ++y)
            for (uint32_t *p = a.row(y), *e = p + a.width; p != e; ++p)
                *p = combineOverdraw(*p);
        return;
    }
    // A factor of 257 blends as the plain rule does.
    const uint32_t k = fillOpacityFactor(style.opacity);
    if (k == static_cast<uint32_t>(kFullOpacity)) {
        // An opaque colour at full opacity is written straight into the rows instead of blended.
        if (alphaOf(style.color) == 255u) {
            fillArea(a, style.color);
            return;
        }
        for (int y = 0; y < a.height; ++y)
            for (uint32_t *p = a.row(y), *e = p + a.width; p != e; ++p)
                *p = combineAlphaBlend(*p, style.color);
        return;
    }
    for (int y = 0; y < a.height; ++y)
        for (uint32_t *p = a.row(y), *e = p + a.width; p != e; ++p)
            *p = combineAlphaBlendFaded(*p, style.color, k);
}

void drawLinePixels(const PixelArea& target, const engine::Vector2f& from, const engine::Vector2f& to,
                    const PrimitiveStyle& style)
{
    if (target.isEmpty())
        return;
    const float x0 = from.x + style.origin.x, y0 = from.y + style.origin.y;
    const float x1 = to.x + style.origin.x, y1 = to.y + style.origin.y;
    const float w = static_cast<float>(target.width), h = static_cast<float>(target.height);
    // Written as a negated conjunction so that a NaN coordinate, for which every comparison is
    // false, also rejects the line.
    if (!(x0 >= 0.0f && x0 < w && x1 >= 0.0f && x1 < w && y0 >= 0.0f && y0 < h && y1 >= 0.0f && y1 < h))
        return;
    // dx and dy truncate the float difference while the walk runs between the truncated end
    // points; with dx and dy both zero neither loop runs and nothing is drawn.
    const int dx = static_cast<int>(x1 - x0);
    const int dy = static_cast<int>(y1 - y0);
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const int adx = std::abs(dx), ady = std::abs(dy);
    int x = static_cast<int>(x0), y = static_cast<int>(y0);
    const int endX = static_cast<int>(x1), endY = static_cast<int>(y1);
    const PointRule rule(style);
    // Both ends lie inside, so every step should too; each plot is still
    // checked, which costs nothing next to the pixel rule.
    auto plot = [&](int px, int py) {
        if (inside(target, px, py)) {
            uint32_t& p = target.at(px, py);
            p = rule(p);
        }
    };
    // Equal spans take the second branch. From (0,0) to (4,2): adx 4, ady 2, err is 0, -4, 0, -4
    // at the plots of (0,0), (1,1), (2,1), (3,2); the loop stops at x 4, so the end point is never
    // plotted.
    if (2 * adx > 2 * ady && sx != 0) {
        int err = 2 * ady - adx;
        while (x != endX) {
            plot(x, y);
            if (err >= 0) {
                y += sy;
                err -= 2 * adx;
            }
            err += 2 * ady;
            x += sx;
        }
    } else if (sy != 0) {
        int err = 2 * adx - ady;
        while (y != endY) {
            plot(x, y);
            if (err >= 0) {
                x += sx;
                err -= 2 * ady;
            }
            err += 2 * adx;
            y += sy;
        }
    }
}

void drawCirclePixels(const PixelArea& target, const engine::Vector2f& centre, float radius,
                      const PrimitiveStyle& style)
{
    if (target.isEmpty())
        return;
    const float fx = centre.x + style.origin.x, fy = centre.y + style.origin.y;
    const float w = static_cast<float>(target.width), h = static_cast<float>(target.height);
    // The far sides use <=, so a circle may touch the right or bottom edge: centre 10, radius 2,
    // width 12 passes, and column 12 is dropped by plot. A NaN fails the test as for lines.
    if (!(fx - radius >= 0.0f && fx + radius <= w && fy + radius <= h && fy - radius >= 0.0f))
        return;
    const int cx = engine::clampToInt(std::floor(static_cast<double>(fx)));
    const int cy = engine::clampToInt(std::floor(static_cast<double>(fy)));
    const int r = engine::clampToInt(std::trunc(static_cast<double>(radius)));
    const PointRule rule(style);
    // plot takes 64-bit coordinates so that cx plus or minus y cannot overflow int before the
    // bounds check.
    auto plot = [&](int64_t px, int64_t py) {
        if (px >= 0 && py >= 0 && px < target.width && py < target.height) {
            uint32_t& p = target.at(static_cast<int>(px), static_cast<int>(py));
            p = rule(p);
        }
    };
    auto plotEight = [&](int64_t x, int64_t y) {
        plot(cx + x, cy + y);
        plot(cx + y, cy + x);
        plot(cx + y, cy - x);
        plot(cx + x, cy - y);
        plot(cx - x, cy - y);
        plot(cx - y, cy - x);
        plot(cx - y, cy + x);
        plot(cx - x, cy + y);
    };
    // Midpoint walk over one octant from (0,r) while y > x, mirrored eight ways. For r 2: decision
    // -1 plots (0,2), adding 3 gives 2 and plots (1,2), adding -2+5 gives 5 with y dropping to 1
    // and plots (2,1), and the loop ends.
    int64_t x = 0, y = r;
    int64_t decision = 1 - static_cast<int64_t>(r);
    plotEight(x, y);
    while (y > x) {
        if (decision < 0) {
            decision += 2 * x + 3;
        } else {
            decision += 2 * (x - y) + 5;
            y -= 1;
        }
        x += 1;
        plotEight(x, y);
    }
}

void darkenByAlpha(const PixelArea& area)
{
    if (area.isEmpty())
        return;
    for (int y = 0; y < area.height; ++y) {
        for (uint32_t *p = area.row(y), *e = p + area.width; p != e; ++p) {
            const uint32_t a = alphaOf(*p);
            // keep is 255 for a clear pixel and 0 for an opaque one; channels 0 to 2 are each
            // scaled by it through mulDiv255 while alpha is packed back unchanged.
            const uint32_t keep = 255u - a;
            *p = packBgra(mulDiv255(channel(*p, 0), keep), mulDiv255(channel(*p, 1), keep),
                          mulDiv255(channel(*p, 2), keep), a);
        }
    }
}

} // namespace dxdriver
