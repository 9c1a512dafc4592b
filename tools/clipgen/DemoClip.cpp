/*
 * Draws demo frames without any input images. The spinner builds eight-sided gem facets as
 * triangles for the current angle, then samples each pixel on a 4x4 grid; each sample takes the
 * colour of the first facet that contains it, and the share of covered samples becomes alpha. The
 * ring works out a glow, a hot core and a spark at each pixel centre. render checks the frame
 * index and then dispatches by kind, and isKnown has to accept the same kind names.
 */
#include "tools/clipgen/DemoClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace tools {

namespace {

constexpr double kPi = std::numbers::pi;

struct Point {
    double x, y;
};

struct Facet {
    Point a, b, c;
    double r, g, b_; // colour 0..1
};

// Signs of the three edge cross products: the point is outside only when they differ, so both
// windings work and points on an edge count as inside.
bool inside(const Facet& f, Point p)
{
    auto side = [](Point u, Point v, Point q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
    double d1 = side(f.a, f.b, p), d2 = side(f.b, f.c, p), d3 = side(f.c, f.a, p);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Clamps, then rounds: 0.5 gives lround(127.5) = 128.
uint8_t byteOf(double v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// An eight-sided cut gem seen from above: a table in the middle, a ring of
// kite and star facets around it. Turning it by 45 degrees over the clip
// brings it back to its first look.
PngImage renderSpinner(int index, int count, int width, int height)
{
    const double cx = width / 2.0, cy = height / 2.0;
    const double radius = 0.46 * std::min(width, height);
    // The angle runs from 0 to just under 45 degrees; at index == count it would match frame 0, so
    // the clip loops. With 24 frames, frame 12 is at 22.5 degrees.
    const double turn = (kPi / 4.0) * index / count;
    const double light = -3.0 * kPi / 4.0; // from the upper left
    const double base[3] = {0.16, 0.78, 0.50};

    // The outer points lie on the full radius; the inner ones lie at 0.55 of it, turned half a
    // step (22.5 degrees) between them.
    std::array<Point, 8> outer, inner;
    for (int k = 0; k < 8; ++k) {
        double a = turn + k * kPi / 4.0;
        outer[k] = {cx + radius * std::cos(a), cy + radius * std::sin(a)};
        double b = a + kPi / 8.0;
        inner[k] = {cx + 0.55 * radius * std::cos(b), cy + 0.55 * radius * std::sin(b)};
    }
    std::vector<Facet> facets;
    // Lights a facet by how far its centroid's direction points toward the light. Facing it fully
    // with tilt 0.75 gives bright 0.35 + 0.75 + 0.0375 = 1.1375 and a glint of 0.75; facets turned
    // away keep only the base term.
    auto shade = [&](Point a, Point b, Point c, double tilt) {
        double mx = (a.x + b.x + c.x) / 3.0 - cx, my = (a.y + b.y + c.y) / 3.0 - cy;
        double facing = std::cos(std::atan2(my, mx) - light);
        double bright = 0.35 + tilt * std::max(0.0, facing) + 0.15 * (1.0 - tilt);
        double glint = std::pow(std::max(0.0, facing), 12.0) * tilt;
        facets.push_back({a, b, c, base[0] * bright + glint, base[1] * bright + glint,
                          base[2] * bright + glint});
    };
    const Point centre{cx, cy};
    // cos(8 * turn) runs one full cycle over the clip: 1 at frame 0 and 0 at 22.5 degrees, so the
    // table's brightness loops as well.
    double twinkle = 0.5 + 0.5 * std::cos(8.0 * turn);
    // Where facets overlap, the first one in this list wins because the sample loop stops at its
    // first hit.
    for (int k = 0; k < 8; ++k) {
        int next = (k + 1) % 8, prev = (k + 7) % 8;
        double bright = 0.62 + 0.18 * twinkle;
        facets.push_back({centre, inner[k], inner[next], base[0] * bright + 0.12 * twinkle,
                          base[1] * bright + 0.12 * twinkle, base[2] * bright + 0.12 * twinkle});
        shade(outer[k], outer[next], inner[k], 0.75);
        shade(inner[prev], inner[k], outer[k], 0.45);
    }

    PngImage image(width, height, PngImage::Format::Rgba);
    constexpr int kSamples = 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sample points sit at the centres of the 4x4 sub-cells of the pixel.
                    Point p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                    for (const Facet& f : facets)
                        if (inside(f, p)) {
                            r += f.r;
                            g += f.g;
                            b += f.b_;
                            ++hits;
                            break;
                        }
                }
            // Pixels that no sample covers are left as the new image made them.
            if (hits == 0)
                continue;
            uint8_t* px = image.pixel(x, y);
            px[0] = byteOf(r / hits);
            px[1] = byteOf(g / hits);
            px[2] = byteOf(b / hits);
            // Coverage becomes alpha: 12 of 16 samples give 0.75, which is 191.
            px[3] = byteOf(static_cast<double>(hits) / (kSamples * kSamples));
        }
    return image;
}

// A golden ring whose glow breathes once over the clip while a spark runs
// round it once.
PngImage renderRing(int index, int count, int width, int height)
{
    const double size = std::min(width, height);
    const double cx = width / 2.0, cy = height / 2.0;
    const double ringRadius = 0.30 * size;
    // One full turn over the clip; subtracting 90 degrees starts the spark at the top, because
    // image y grows downward.
    const double phase = 2.0 * kPi * index / count;
    const double glow = 0.07 * size * (1.0 + 0.35 * std::sin(phase));
    const double core = 0.025 * size;
    const Point spark{cx + ringRadius * std::cos(phase - kPi / 2.0), cy + ringRadius * std::sin(phase - kPi / 2.0)};
    const double sparkRadius = 0.09 * size;

    PngImage image(width, height, PngImage::Format::Rgba);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double px = x + 0.5 - cx, py = y + 0.5 - cy;
            double off = std::abs(std::hypot(px, py) - ringRadius);
            // A Gaussian falloff from the ring line whose width swells and shrinks by 35% with the
            // phase.
            double ring = std::exp(-(off / glow) * (off / glow));
            // Fully hot within half a core width of the line, fading to 0 at 1.5 core widths.
            double hot = std::clamp(1.5 - off / core, 0.0, 1.0);
            double sd = std::hypot(x + 0.5 - spark.x, y + 0.5 - spark.y) / sparkRadius;
            double sparkle = std::exp(-sd * sd);
            double alpha = std::clamp(std::max({ring * 0.9, hot, sparkle}), 0.0, 1.0);
            // Nearly transparent pixels are skipped and keep the image's initial value.
            if (alpha < 1.0 / 512.0)
                continue;
            // The hot core and the spark push green and blue up toward white.
            double white = std::clamp(std::max(hot, sparkle) * 0.9, 0.0, 1.0);
            uint8_t* p = image.pixel(x, y);
            p[0] = byteOf(1.00);
            p[1] = byteOf(0.74 + 0.26 * white);
            p[2] = byteOf(0.25 + 0.75 * white);
            p[3] = byteOf(alpha);
        }
    return image;
}

} // namespace

bool DemoClip::isKnown(const std::string& kind)
{
    return kind == "spinner" || kind == "ring";
}

PngImage DemoClip::render(const std::string& kind, int index, int count, int width, int height)
{
    // Only the index is checked here; the frame size is checked by callers such as gatherFrames.
    if (count < 1 || index < 0 || index >= count)
        throw std::invalid_argument("demo frame index out of range");
    if (kind == "spinner")
        return renderSpinner(index, count, width, height);
    if (kind == "ring")
        return renderRing(index, count, width, height);
    throw std::invalid_argument("unknown demo '" + kind + "' (use spinner or ring)");
}

} // namespace tools
