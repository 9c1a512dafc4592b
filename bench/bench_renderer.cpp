// The renderer's blits against pixman on the same pixels: unscaled AlphaBlend
// (OVER), Opaque (SRC), AlphaAdd (ADD), a filtered 0.75 scale and a filtered
// 30-degree rotation, and a typical frame of the game. A summary at the end
// gives Mpixel/s and the ratio ours / pixman for each pair (the medians when run
// with --benchmark_repetitions).
#include "dxdriver/BlitEntry.h"
#include "dxdriver/ScaledBlit.h"
#include "dxdriver/SimdLevel.h"
#include "dxdriver/TransformedBlit.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace dxdriver;

namespace {

constexpr float kPi = 3.14159265f;

// A 32-bit image owned by the benchmark, seen both as our pixel view and as a pixman image.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    pixman_image_t* pixman = nullptr;

    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h))
    {
        pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, pixels.data(), w * 4);
    }
    ~Image() { pixman_image_unref(pixman); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    PixelArea area()
    {
        PixelArea a;
        a.width = width;
        a.height = height;
        a.pitch = width;
        a.bits = pixels.data();
        return a;
    }
    PixelImage image(float pivotX = 0, float pivotY = 0)
    {
        PixelImage i;
        i.pixels = area();
        i.pivotX = pivotX;
        i.pivotY = pivotY;
        return i;
    }
};

uint32_t premultiplied(uint32_t rgb, uint32_t a)
{
    uint32_t out = a << 24;
    for (int i = 0; i < 3; ++i) {
        const uint32_t t = ((rgb >> (8 * i)) & 255u) * a + 128u;
        out |= ((t + (t >> 8)) >> 8) << (8 * i);
    }
    return out;
}

// A sprite: a disc with a soft edge and a transparent surround, noisy colours.
void fillSprite(Image& img, uint32_t seed)
{
    std::mt19937 rng(seed);
    const float cx = img.width * 0.5f, cy = img.height * 0.5f, r = std::min(cx, cy) * 0.92f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = std::clamp((r - d) / 3.0f, 0.0f, 1.0f);
            img.pixels[static_cast<size_t>(y * img.width + x)] =
                premultiplied(static_cast<uint32_t>(rng()) & 0xFFFFFFu, static_cast<uint32_t>(cover * 255.0f));
        }
}

// A full-screen overlay: alpha varying smoothly from 0 to 255 with noisy colours.
void fillOverlay(Image& img, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float v = 0.5f + 0.5f * std::sin(x * 0.013f) * std::cos(y * 0.017f);
            img.pixels[static_cast<size_t>(y * img.width + x)] =
                premultiplied(static_cast<uint32_t>(rng()) & 0xFFFFFFu, static_cast<uint32_t>(v * 255.0f));
        }
}

void fillOpaque(Image& img, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (auto& p : img.pixels)
        p = static_cast<uint32_t>(rng()) | 0xFF000000u;
}

BlitParams placed(const Image& src, const Image& dst, float x, float y)
{
    BlitParams p;
    p.clip = {0, 0, dst.width, dst.height};
    p.source = {0, 0, src.width, src.height};
    p.x = x;
    p.y = y;
    return p;
}

void setPixmanRotation(pixman_image_t* img, float angle, float srcCx, float srcCy, float boxCx, float boxCy)
{
    // Destination (box) coordinates to source coordinates.
    const double c = std::cos(angle), s = std::sin(angle);
    pixman_transform_t t;
    t.matrix[0][0] = pixman_double_to_fixed(c);
    t.matrix[0][1] = pixman_double_to_fixed(s);
    t.matrix[0][2] = pixman_double_to_fixed(srcCx - c * boxCx - s * boxCy);
    t.matrix[1][0] = pixman_double_to_fixed(-s);
    t.matrix[1][1] = pixman_double_to_fixed(c);
    t.matrix[1][2] = pixman_double_to_fixed(srcCy + s * boxCx - c * boxCy);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    pixman_image_set_transform(img, &t);
    pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

void clearTransform(pixman_image_t* img)
{
    pixman_image_set_transform(img, nullptr);
    pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

// ---- unscaled pairs -------------------------------------------------------

void setPixels(benchmark::State& state, int64_t pixelsPerIteration)
{
    state.SetItemsProcessed(state.iterations() * pixelsPerIteration);
}

void runOurs(benchmark::State& state, BlitMode mode, Image& src, int32_t opacity = 257)
{
    Image dst(800, 600);
    fillOpaque(dst, 1);
    BlitParams p = placed(src, dst, static_cast<float>((800 - src.width) / 2), static_cast<float>((600 - src.height) / 2));
    p.arg.opacity = opacity;
    const PixelImage img = src.image();
    for (auto _ : state) {
        scaledBlit(mode, dst.area(), img, p);
        benchmark::ClobberMemory();
    }
    setPixels(state, static_cast<int64_t>(src.width) * src.height);
}

void runPixman(benchmark::State& state, pixman_op_t op, Image& src)
{
    Image dst(800, 600);
    fillOpaque(dst, 1);
    for (auto _ : state) {
        pixman_image_composite32(op, src.pixman, nullptr, dst.pixman, 0, 0, 0, 0, (800 - src.width) / 2,
                                 (600 - src.height) / 2, src.width, src.height);
        benchmark::ClobberMemory();
    }
    setPixels(state, static_cast<int64_t>(src.width) * src.height);
}

Image& sprite256()
{
    static Image img(256, 256);
    static bool filled = (fillSprite(img, 7), true);
    (void)filled;
    return img;
}
Image& overlay800()
{
    static Image img(800, 600);
    static bool filled = (fillOverlay(img, 8), true);
    (void)filled;
    return img;
}
Image& opaque800()
{
    static Image img(800, 600);
    static bool filled = (fillOpaque(img, 9), true);
    (void)filled;
    return img;
}

void AlphaBlend256_ours(benchmark::State& s) { runOurs(s, BlitMode::AlphaBlend, sprite256()); }
void AlphaBlend256_pixman(benchmark::State& s) { runPixman(s, PIXMAN_OP_OVER, sprite256()); }
void AlphaBlend800x600_ours(benchmark::State& s) { runOurs(s, BlitMode::AlphaBlend, overlay800()); }
void AlphaBlend800x600_pixman(benchmark::State& s) { runPixman(s, PIXMAN_OP_OVER, overlay800()); }
void Opaque800x600_ours(benchmark::State& s) { runOurs(s, BlitMode::Opaque, opaque800()); }
void Opaque800x600_pixman(benchmark::State& s) { runPixman(s, PIXMAN_OP_SRC, opaque800()); }
void AlphaAdd256_ours(benchmark::State& s) { runOurs(s, BlitMode::AlphaAdd, sprite256()); }
void AlphaAdd256_pixman(benchmark::State& s) { runPixman(s, PIXMAN_OP_ADD, sprite256()); }

// The same unscaled AlphaBlend with the SSE2 loop only.
void AlphaBlend256Sse2_ours(benchmark::State& s)
{
    const SimdLevel before = simdLevel();
    setSimdLevel(SimdLevel::Sse2);
    runOurs(s, BlitMode::AlphaBlend, sprite256());
    setSimdLevel(before);
}
void AlphaBlend256Portable_ours(benchmark::State& s)
{
    const SimdLevel before = simdLevel();
    setSimdLevel(SimdLevel::Portable);
    runOurs(s, BlitMode::AlphaBlend, sprite256());
    setSimdLevel(before);
}

// ---- filtered scale and rotation -----------------------------------------

void Scaled075_ours(benchmark::State& state)
{
    Image& src = sprite256();
    Image dst(800, 600);
    fillOpaque(dst, 1);
    BlitParams p = placed(src, dst, 100, 100);
    p.scaleX = p.scaleY = 0.75f;
    p.smoothing = kSmoothAll;
    const PixelImage img = src.image();
    for (auto _ : state) {
        scaledBlit(BlitMode::AlphaBlend, dst.area(), img, p);
        benchmark::ClobberMemory();
    }
    setPixels(state, 192 * 192);
}

void Scaled075_pixman(benchmark::State& state)
{
    Image& src = sprite256();
    Image dst(800, 600);
    fillOpaque(dst, 1);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(1.0 / 0.75), pixman_double_to_fixed(1.0 / 0.75));
    pixman_image_set_transform(src.pixman, &t);
    pixman_image_set_filter(src.pixman, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.pixman, nullptr, dst.pixman, 0, 0, 0, 0, 100, 100, 192, 192);
        benchmark::ClobberMemory();
    }
    clearTransform(src.pixman);
    setPixels(state, 192 * 192);
}

constexpr float kAngle30 = 30.0f * kPi / 180.0f;

int rotatedBoxSize(int size, float angle)
{
    return static_cast<int>(std::ceil(size * (std::fabs(std::cos(angle)) + std::fabs(std::sin(angle))))) + 1;
}

void Rotated30_ours(benchmark::State& state)
{
    Image& src = sprite256();
    Image dst(800, 600);
    fillOpaque(dst, 1);
    BlitParams p = placed(src, dst, 400, 300);
    p.angle = kAngle30;
    const PixelImage img = src.image(128, 128);
    for (auto _ : state) {
        transformedBlit(BlitMode::AlphaBlend, dst.area(), img, p);
        benchmark::ClobberMemory();
    }
    const int box = rotatedBoxSize(256, kAngle30);
    setPixels(state, static_cast<int64_t>(box) * box);
}

void Rotated30_pixman(benchmark::State& state)
{
    Image& src = sprite256();
    Image dst(800, 600);
    fillOpaque(dst, 1);
    const int box = rotatedBoxSize(256, kAngle30);
    setPixmanRotation(src.pixman, kAngle30, 128, 128, box * 0.5f, box * 0.5f);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.pixman, nullptr, dst.pixman, 0, 0, 0, 0, 400 - box / 2,
                                 300 - box / 2, box, box);
        benchmark::ClobberMemory();
    }
    clearTransform(src.pixman);
    setPixels(state, static_cast<int64_t>(box) * box);
}

// ---- a typical frame ------------------------------------------------------

struct FrameScene {
    Image background{800, 600};
    Image sprite{64, 64};
    Image particle{16, 16};
    Image font{256, 96};  // 16 x 6 glyph cells of 16 x 16, glyphs about 10 x 14
    struct Placement {
        float x, y, angle, opacity;
        int glyph;
    };
    std::vector<Placement> sprites, rotatedSprites, particles, glyphs;

    FrameScene()
    {
        fillOpaque(background, 21);
        fillSprite(sprite, 22);
        fillSprite(particle, 23);
        std::mt19937 rng(24);
        for (int cell = 0; cell < 96; ++cell) {
            const int gx = (cell % 16) * 16, gy = (cell / 16) * 16;
            for (int y = 1; y < 15; ++y)
                for (int x = 3; x < 13; ++x)
                    if (rng() % 3)
                        font.pixels[static_cast<size_t>((gy + y) * 256 + gx + x)] =
                            premultiplied(0xFFFFFF, rng() % 2 ? 255u : static_cast<uint32_t>(rng() % 256));
        }
        auto uni = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 10001) / 10000.0f; };
        for (int i = 0; i < 60; ++i)
            sprites.push_back({std::floor(uni(-32, 800)), std::floor(uni(-32, 600)), 0, 1, 0});
        for (int i = 0; i < 20; ++i)
            rotatedSprites.push_back({uni(0, 800), uni(0, 600), uni(-kPi, kPi), 1, 0});
        for (int i = 0; i < 200; ++i)
            particles.push_back({std::floor(uni(0, 790)), std::floor(uni(0, 590)), 0, uni(0.3f, 1.0f), 0});
        for (int i = 0; i < 300; ++i)
            glyphs.push_back({static_cast<float>(20 + (i % 60) * 12), static_cast<float>(40 + (i / 60) * 100), 0, 1,
                              static_cast<int>(rng() % 96)});
    }
};

FrameScene& scene()
{
    static FrameScene s;
    return s;
}

void drawFrameOurs(FrameScene& s, Image& back)
{
    const PixelArea target = back.area();
    BlitParams p = placed(s.background, back, 0, 0);
    blitEntry(BlitMode::Opaque, target, s.background.image(), p);

    const PixelImage sprite = s.sprite.image();
    p.source = {0, 0, 64, 64};
    for (const auto& q : s.sprites) {
        p.x = q.x;
        p.y = q.y;
        blitEntry(BlitMode::AlphaBlend, target, sprite, p);
    }
    const PixelImage centred = s.sprite.image(32, 32);
    for (const auto& q : s.rotatedSprites) {
        p.x = q.x;
        p.y = q.y;
        p.angle = q.angle;
        blitEntry(BlitMode::AlphaBlend, target, centred, p);
    }
    p.angle = 0;
    const PixelImage particle = s.particle.image(8, 8);
    p.source = {0, 0, 16, 16};
    for (const auto& q : s.particles) {
        p.x = q.x;
        p.y = q.y;
        p.arg.opacity = opacityFactor(q.opacity);
        blitEntry(BlitMode::AlphaAdd, target, particle, p);
    }
    const PixelImage font = s.font.image();
    for (const auto& q : s.glyphs) {
        const int gx = (q.glyph % 16) * 16 + 3, gy = (q.glyph / 16) * 16 + 1;
        p.source = {gx, gy, gx + 10, gy + 14};
        p.x = q.x;
        p.y = q.y;
        blitEntry(BlitMode::AlphaBlend, target, font, p);
    }
}

void drawFramePixman(FrameScene& s, Image& back)
{
    pixman_image_composite32(PIXMAN_OP_SRC, s.background.pixman, nullptr, back.pixman, 0, 0, 0, 0, 0, 0, 800, 600);
    for (const auto& q : s.sprites)
        pixman_image_composite32(PIXMAN_OP_OVER, s.sprite.pixman, nullptr, back.pixman, 0, 0, 0, 0,
                                 static_cast<int>(q.x), static_cast<int>(q.y), 64, 64);
    for (const auto& q : s.rotatedSprites) {
        const int box = rotatedBoxSize(64, q.angle);
        setPixmanRotation(s.sprite.pixman, q.angle, 32, 32, box * 0.5f, box * 0.5f);
        pixman_image_composite32(PIXMAN_OP_OVER, s.sprite.pixman, nullptr, back.pixman, 0, 0, 0, 0,
                                 static_cast<int>(q.x) - box / 2, static_cast<int>(q.y) - box / 2, box, box);
    }
    clearTransform(s.sprite.pixman);
    for (const auto& q : s.particles) {
        const pixman_color_t c = {0, 0, 0, static_cast<uint16_t>(q.opacity * 65535.0f)};
        pixman_image_t* mask = pixman_image_create_solid_fill(&c);
        pixman_image_composite32(PIXMAN_OP_ADD, s.particle.pixman, mask, back.pixman, 0, 0, 0, 0,
                                 static_cast<int>(q.x) - 8, static_cast<int>(q.y) - 8, 16, 16);
        pixman_image_unref(mask);
    }
    for (const auto& q : s.glyphs) {
        const int gx = (q.glyph % 16) * 16 + 3, gy = (q.glyph / 16) * 16 + 1;
        pixman_image_composite32(PIXMAN_OP_OVER, s.font.pixman, nullptr, back.pixman, gx, gy, 0, 0,
                                 static_cast<int>(q.x), static_cast<int>(q.y), 10, 14);
    }
}

void TypicalFrame_ours(benchmark::State& state)
{
    FrameScene& s = scene();
    Image back(800, 600);
    for (auto _ : state) {
        drawFrameOurs(s, back);
        benchmark::ClobberMemory();
    }
    setPixels(state, 800 * 600);
}

void TypicalFrame_pixman(benchmark::State& state)
{
    FrameScene& s = scene();
    Image back(800, 600);
    for (auto _ : state) {
        drawFramePixman(s, back);
        benchmark::ClobberMemory();
    }
    setPixels(state, 800 * 600);
}

BENCHMARK(AlphaBlend256_ours);
BENCHMARK(AlphaBlend256_pixman);
BENCHMARK(AlphaBlend256Sse2_ours);
BENCHMARK(AlphaBlend256Portable_ours);
BENCHMARK(AlphaBlend800x600_ours);
BENCHMARK(AlphaBlend800x600_pixman);
BENCHMARK(Opaque800x600_ours);
BENCHMARK(Opaque800x600_pixman);
BENCHMARK(AlphaAdd256_ours);
BENCHMARK(AlphaAdd256_pixman);
BENCHMARK(Scaled075_ours);
BENCHMARK(Scaled075_pixman);
BENCHMARK(Rotated30_ours);
BENCHMARK(Rotated30_pixman);
BENCHMARK(TypicalFrame_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(TypicalFrame_pixman)->Unit(benchmark::kMillisecond);

// Keeps each run's rate and time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& r : reports) {
            if (r.error_occurred)
                continue;
            // With repetitions, the median stands for the benchmark; otherwise the one run.
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "median")
                    continue;
                name = name.substr(0, name.size() - std::string("_median").size());
            } else if (r.repetitions > 1) {
                continue;
            }
            Result& out = results_[name];
            const auto it = r.counters.find("items_per_second");
            out.mpixels = it != r.counters.end() ? it->second.value / 1e6 : 0.0;
            out.seconds = r.GetAdjustedRealTime() / timeUnitScale(r.time_unit);
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printSummary() const
    {
        std::printf("\n%-22s %14s %14s %8s\n", "case", "ours Mpix/s", "pixman Mpix/s", "ratio");
        for (const auto& [name, ours] : results_) {
            const auto pos = name.find("_ours");
            if (pos == std::string::npos)
                continue;
            const std::string base = name.substr(0, pos);
            const auto ref = results_.find(base + "_pixman");
            if (ref == results_.end()) {
                std::printf("%-22s %14.1f %14s %8s\n", base.c_str(), ours.mpixels, "-", "-");
                continue;
            }
            std::printf("%-22s %14.1f %14.1f %8.2f\n", base.c_str(), ours.mpixels, ref->second.mpixels,
                        ref->second.mpixels > 0 ? ours.mpixels / ref->second.mpixels : 0.0);
        }
        const auto frame = results_.find("TypicalFrame_ours");
        const auto pframe = results_.find("TypicalFrame_pixman");
        if (frame != results_.end())
            std::printf("\ntypical frame: ours %.3f ms", frame->second.seconds * 1e3);
        if (pframe != results_.end())
            std::printf(", pixman %.3f ms", pframe->second.seconds * 1e3);
        std::printf("\nvector level: %s\n", simdLevelName(simdLevel()));
    }

private:
    static double timeUnitScale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1.0;
        case benchmark::kMillisecond: return 1e3;
        case benchmark::kMicrosecond: return 1e6;
        case benchmark::kNanosecond: return 1e9;
        }
        return 1e9;
    }

    struct Result {
        double mpixels = 0;
        double seconds = 0;
    };
    std::map<std::string, Result> results_;
};

} // namespace

int main(int argc, char** argv)
{
    // The machine is shared: by default repeat every case, interleaved at random
    // so that ours and pixman meet the same load, and report the medians. Flags
    // given on the command line come later and win.
    std::vector<char*> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=9";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char minTime[] = "--benchmark_min_time=0.1";
    char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleave, minTime, aggregatesOnly});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    argc = count;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
