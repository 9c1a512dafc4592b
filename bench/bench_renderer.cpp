// The renderer's blits against pixman on the same pixels: unscaled AlphaBlend
// (OVER), Opaque (SRC), AlphaAdd (ADD), the colour multiply, filtered scales of AlphaBlend with and
// without opacity, additive particles unscaled and scaled at full and half
// opacity, a filtered 30-degree rotation, a typical frame of the game and a busy
// one. A summary at the end gives Mpixel/s and the ratio ours / pixman for each
// pair (the medians when run with --benchmark_repetitions; SummaryReporter).
#include "bench/SummaryReporter.h"
#include "dxdriver/BlitEntry.h"
#include "dxdriver/BlitMode.h"
#include "dxdriver/ModeArg.h"
#include "dxdriver/ScaledBlit.h"
#include "dxdriver/SimdLevel.h"
#include "dxdriver/TransformedBlit.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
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

// Runs a case with the vector level forced, then restores it.
void atLevel(SimdLevel level, const std::function<void()>& run)
{
    const SimdLevel before = simdLevel();
    setSimdLevel(level);
    run();
    setSimdLevel(before);
}

// The mode's argument of a white draw at full opacity unless given.
void runOurs(benchmark::State& state, BlitMode mode, Image& src, const ModeArg& arg = ModeArg())
{
    Image dst(800, 600);
    fillOpaque(dst, 1);
    BlitParams p = placed(src, dst, static_cast<float>((800 - src.width) / 2), static_cast<float>((600 - src.height) / 2));
    p.arg = arg;
    const PixelImage img = src.image();
    for (auto _ : state) {
        scaledBlit(mode, dst.area(), img, p);
        benchmark::ClobberMemory();
    }
    setPixels(state, static_cast<int64_t>(src.width) * src.height);
}

// With a mask when given.
void runPixman(benchmark::State& state, pixman_op_t op, Image& src, pixman_image_t* mask = nullptr)
{
    Image dst(800, 600);
    fillOpaque(dst, 1);
    for (auto _ : state) {
        pixman_image_composite32(op, src.pixman, mask, dst.pixman, 0, 0, 0, 0, (800 - src.width) / 2,
                                 (600 - src.height) / 2, src.width, src.height);
        benchmark::ClobberMemory();
    }
    setPixels(state, static_cast<int64_t>(src.width) * src.height);
}

// An image made and filled on first use and kept for the process.
template <int Width, int Height, void (*Fill)(Image&, uint32_t), uint32_t Seed>
Image& keptImage()
{
    static Image img(Width, Height);
    static const bool filled = (Fill(img, Seed), true);
    (void)filled;
    return img;
}

Image& sprite256() { return keptImage<256, 256, fillSprite, 7>(); }
Image& overlay800() { return keptImage<800, 600, fillOverlay, 8>(); }
Image& opaque800() { return keptImage<800, 600, fillOpaque, 9>(); }

void AlphaBlend256_ours(benchmark::State& s) { runOurs(s, BlitMode::AlphaBlend, sprite256()); }
void AlphaBlend256_pixman(benchmark::State& s) { runPixman(s, PIXMAN_OP_OVER, sprite256()); }
void AlphaBlend800x600_ours(benchmark::State& s) { runOurs(s, BlitMode::AlphaBlend, overlay800()); }
void AlphaBlend800x600_pixman(benchmark::State& s) { runPixman(s, PIXMAN_OP_OVER, overlay800()); }
void Opaque800x600_ours(benchmark::State& s) { runOurs(s, BlitMode::Opaque, opaque800()); }
void Opaque800x600_pixman(benchmark::State& s) { runPixman(s, PIXMAN_OP_SRC, opaque800()); }
void AlphaAdd256_ours(benchmark::State& s) { runOurs(s, BlitMode::AlphaAdd, sprite256()); }
void AlphaAdd256_pixman(benchmark::State& s) { runPixman(s, PIXMAN_OP_ADD, sprite256()); }

// The unscaled AlphaBlend and AlphaAdd with the vector level forced down.
void AlphaBlend256Sse2_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Sse2, [&] { runOurs(s, BlitMode::AlphaBlend, sprite256()); });
}
void AlphaBlend256Portable_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Portable, [&] { runOurs(s, BlitMode::AlphaBlend, sprite256()); });
}
void AlphaAdd256Sse2_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Sse2, [&] { runOurs(s, BlitMode::AlphaAdd, sprite256()); });
}
void AlphaAdd256Portable_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Portable, [&] { runOurs(s, BlitMode::AlphaAdd, sprite256()); });
}

// The darkened sky and backdrop of a hero level: colour mode 3 with the
// colour (v, v, 1.5v). Ours multiplies each channel (ColorMultiplyOpaque on
// the opaque sky, ColorMultiply blending the product on the blended
// backdrop); pixman takes the colour as a component-alpha mask, SRC (the same
// bytes) and OVER (which also multiplies the alpha it blends with: the same
// work, slightly different bytes).
const engine::Color kDusk(0.62f, 0.62f, 0.93f, 1.0f);

ModeArg duskArg(BlitMode mode)
{
    return makeModeArg(mode, kDusk, 1.0f);
}

void runDuskPixman(benchmark::State& state, pixman_op_t op, Image& src)
{
    const pixman_color_t c = {static_cast<uint16_t>(kDusk.r * 65535.0f), static_cast<uint16_t>(kDusk.g * 65535.0f),
                              static_cast<uint16_t>(kDusk.b * 65535.0f), 65535};
    pixman_image_t* mask = pixman_image_create_solid_fill(&c);
    pixman_image_set_component_alpha(mask, 1);
    runPixman(state, op, src, mask);
    pixman_image_unref(mask);
}

void Multiply800x600_ours(benchmark::State& s)
{
    runOurs(s, BlitMode::ColorMultiplyOpaque, opaque800(), duskArg(BlitMode::ColorMultiplyOpaque));
}
void Multiply800x600_pixman(benchmark::State& s) { runDuskPixman(s, PIXMAN_OP_SRC, opaque800()); }
void MultiplyBlend800x600_ours(benchmark::State& s)
{
    runOurs(s, BlitMode::ColorMultiply, overlay800(), duskArg(BlitMode::ColorMultiply));
}
void MultiplyBlend800x600_pixman(benchmark::State& s) { runDuskPixman(s, PIXMAN_OP_OVER, overlay800()); }
void Multiply800x600Sse2_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Sse2, [&] { Multiply800x600_ours(s); });
}
void Multiply800x600Portable_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Portable, [&] { Multiply800x600_ours(s); });
}
void MultiplyBlend800x600Sse2_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Sse2, [&] { MultiplyBlend800x600_ours(s); });
}
void MultiplyBlend800x600Portable_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Portable, [&] { MultiplyBlend800x600_ours(s); });
}

// ---- draw lists: scaled sprites, particles ----------------------------------

// One image drawn at a list of places, each with its own scale and opacity. Ours
// goes through the blit entry with the mode and argument the draw state would
// give (whole positions and no smoothing at unit scale, the direct loops;
// smoothing on otherwise, the filtered loops); pixman composites with a bilinear
// scale transform and a solid mask for the opacity, made before the timing.
struct Placement {
    float x, y, scale, opacity;
};

class DrawList {
public:
    DrawList(Image& image, int alphaMode, const std::vector<Placement>& places) : image_(image)
    {
        const engine::Color white(1, 1, 1, 1);
        for (const Placement& q : places) {
            Entry e;
            e.place = q;
            const bool unit = q.scale == 1.0f;
            e.mode = *selectBlitMode(false, kColorModeNormal, alphaMode, q.opacity, false);
            e.params.clip = {0, 0, 800, 600};
            e.params.source = {0, 0, image.width, image.height};
            e.params.x = unit ? std::floor(q.x) : q.x;
            e.params.y = unit ? std::floor(q.y) : q.y;
            e.params.scaleX = e.params.scaleY = q.scale;
            e.params.smoothing = unit ? 0 : kSmoothAll;
            e.params.arg = makeModeArg(e.mode, white, q.opacity);
            if (q.opacity < 1.0f) {
                const pixman_color_t c = {0, 0, 0, static_cast<uint16_t>(q.opacity * 65535.0f)};
                e.mask = pixman_image_create_solid_fill(&c);
            }
            // pixman: the destination box of the scaled image, its top left on the
            // image's top left corner.
            e.left = static_cast<int>(std::floor(e.params.x));
            e.top = static_cast<int>(std::floor(e.params.y));
            e.width = static_cast<int>(std::ceil(image.width * q.scale));
            e.height = static_cast<int>(std::ceil(image.height * q.scale));
            pixels_ += static_cast<int64_t>(e.width) * e.height;
            entries_.push_back(e);
        }
    }
    ~DrawList()
    {
        for (Entry& e : entries_)
            if (e.mask != nullptr)
                pixman_image_unref(e.mask);
    }
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    int64_t pixels() const { return pixels_; }

    void drawOurs(const PixelArea& target) const
    {
        const PixelImage img = image_.image();
        for (const Entry& e : entries_)
            blitEntry(e.mode, target, img, e.params);
    }

    void drawPixman(Image& back, pixman_op_t op) const
    {
        bool transformed = false;
        for (const Entry& e : entries_) {
            if (e.place.scale != 1.0f) {
                pixman_transform_t t;
                const pixman_fixed_t inv = pixman_double_to_fixed(1.0 / e.place.scale);
                pixman_transform_init_scale(&t, inv, inv);
                pixman_image_set_transform(image_.pixman, &t);
                pixman_image_set_filter(image_.pixman, PIXMAN_FILTER_BILINEAR, nullptr, 0);
                transformed = true;
            } else if (transformed) {
                clearTransform(image_.pixman);
                transformed = false;
            }
            pixman_image_composite32(op, image_.pixman, e.mask, back.pixman, 0, 0, 0, 0, e.left, e.top, e.width,
                                     e.height);
        }
        if (transformed)
            clearTransform(image_.pixman);
    }

private:
    struct Entry {
        Placement place;
        BlitMode mode = BlitMode::AlphaBlend;
        BlitParams params;
        pixman_image_t* mask = nullptr;
        int left = 0, top = 0, width = 0, height = 0;
    };
    Image& image_;
    std::vector<Entry> entries_;
    int64_t pixels_ = 0;
};

void runListOurs(benchmark::State& state, const DrawList& list)
{
    Image dst(800, 600);
    fillOpaque(dst, 1);
    for (auto _ : state) {
        list.drawOurs(dst.area());
        benchmark::ClobberMemory();
    }
    setPixels(state, list.pixels());
}

void runListPixman(benchmark::State& state, const DrawList& list, pixman_op_t op)
{
    Image dst(800, 600);
    fillOpaque(dst, 1);
    for (auto _ : state) {
        list.drawPixman(dst, op);
        benchmark::ClobberMemory();
    }
    setPixels(state, list.pixels());
}

// The 256 x 256 sprite scaled about its centre in the middle of the target.
std::vector<Placement> centred(float scale, float opacity)
{
    const float size = 256.0f * scale;
    return {{std::floor((800.0f - size) * 0.5f), std::floor((600.0f - size) * 0.5f), scale, opacity}};
}

// Particles spread over the target at one scale and opacity.
std::vector<Placement> scattered(int count, int size, float scale, float opacity, uint32_t seed)
{
    std::mt19937 rng(seed);
    const float extent = static_cast<float>(size) * scale;
    std::vector<Placement> out;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(rng() % 10001) / 10000.0f * (800.0f - extent);
        const float y = static_cast<float>(rng() % 10001) / 10000.0f * (600.0f - extent);
        out.push_back({x, y, scale, opacity});
    }
    return out;
}

Image& particle16() { return keptImage<16, 16, fillSprite, 31>(); }
Image& particle64() { return keptImage<64, 64, fillSprite, 32>(); }

// Registers the cases of a draw list: ours and pixman, and ours at the lower
// vector levels when asked.
void registerList(const std::string& name, std::function<Image&()> image, int alphaMode,
                  std::function<std::vector<Placement>()> places, pixman_op_t op, bool levels = false)
{
    // Built on first use and kept for the process.
    auto cache = std::make_shared<std::unique_ptr<DrawList>>();
    auto get = [cache, image, alphaMode, places]() -> const DrawList& {
        if (!*cache)
            *cache = std::make_unique<DrawList>(image(), alphaMode, places());
        return **cache;
    };
    benchmark::RegisterBenchmark((name + "_ours").c_str(), [get](benchmark::State& s) { runListOurs(s, get()); });
    benchmark::RegisterBenchmark((name + "_pixman").c_str(),
                                 [get, op](benchmark::State& s) { runListPixman(s, get(), op); });
    if (!levels)
        return;
    benchmark::RegisterBenchmark((name + "Sse2_ours").c_str(), [get](benchmark::State& s) {
        atLevel(SimdLevel::Sse2, [&] { runListOurs(s, get()); });
    });
    benchmark::RegisterBenchmark((name + "Portable_ours").c_str(), [get](benchmark::State& s) {
        atLevel(SimdLevel::Portable, [&] { runListOurs(s, get()); });
    });
}

void registerDrawLists()
{
    // Filtered scales of the 256 x 256 sprite, at full opacity (AlphaBlend) and
    // at half opacity (AlphaBlendFaded).
    const struct {
        const char* name;
        float scale;
    } scales[] = {{"050", 0.5f}, {"075", 0.75f}, {"125", 1.25f}, {"200", 2.0f}};
    for (const auto& sc : scales) {
        const float scale = sc.scale;
        const bool levels = scale == 0.75f;
        registerList(std::string("Scaled") + sc.name, sprite256, 2, [scale] { return centred(scale, 1.0f); },
                     PIXMAN_OP_OVER, levels);
        registerList(std::string("ScaledFaded") + sc.name, sprite256, 2, [scale] { return centred(scale, 0.5f); },
                     PIXMAN_OP_OVER, levels);
    }
    // Additive particles: 200 of 16 x 16 or 30 of 64 x 64, unscaled (direct) and
    // at 0.5 and 1.5 (filtered), at full and half opacity.
    const struct {
        const char* name;
        float scale;
    } particleScales[] = {{"", 1.0f}, {"x050", 0.5f}, {"x150", 1.5f}};
    for (int size : {16, 64}) {
        for (const auto& sc : particleScales) {
            for (float opacity : {1.0f, 0.5f}) {
                const std::string name =
                    "Add" + std::to_string(size) + sc.name + (opacity < 1.0f ? "Half" : "");
                const float scale = sc.scale;
                const int count = size == 16 ? 200 : 30;
                const uint32_t seed = static_cast<uint32_t>(size * 10 + (opacity < 1.0f ? 1 : 0));
                registerList(name, size == 16 ? particle16 : particle64, 3,
                             [=] { return scattered(count, size, scale, opacity, seed); }, PIXMAN_OP_ADD,
                             size == 64 && scale != 0.5f && opacity < 1.0f);
            }
        }
    }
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

void Rotated30Sse2_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Sse2, [&] { Rotated30_ours(s); });
}
void Rotated30Portable_ours(benchmark::State& s)
{
    atLevel(SimdLevel::Portable, [&] { Rotated30_ours(s); });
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

// Draws one whole frame per iteration into an 800 x 600 back surface.
template <class DrawFrame>
void runFrame(benchmark::State& state, DrawFrame drawFrame)
{
    Image back(800, 600);
    for (auto _ : state) {
        drawFrame(back);
        benchmark::ClobberMemory();
    }
    setPixels(state, 800 * 600);
}

void TypicalFrame_ours(benchmark::State& s)
{
    runFrame(s, [](Image& back) { drawFrameOurs(scene(), back); });
}
void TypicalFrame_pixman(benchmark::State& s)
{
    runFrame(s, [](Image& back) { drawFramePixman(scene(), back); });
}

// The typical frame and what a busy level adds to it (a click frenzy, a tier
// completing): 40 splats, the 64 x 64 sprite filtered at scales 0.5 to 2, half
// of them fading, and 600 additive 16 x 16 particles at scales 0.5 to 1.5 (a
// third of them unscaled) and opacities 0.3 to 1.
struct BusyScene {
    std::unique_ptr<DrawList> splats, particles;

    BusyScene()
    {
        std::mt19937 rng(25);
        auto uni = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 10001) / 10000.0f; };
        std::vector<Placement> splatPlaces, particlePlaces;
        for (int i = 0; i < 40; ++i)
            splatPlaces.push_back({uni(-32, 780), uni(-32, 580), uni(0.5f, 2.0f), i % 2 ? uni(0.3f, 0.95f) : 1.0f});
        for (int i = 0; i < 600; ++i)
            particlePlaces.push_back(
                {uni(0, 790), uni(0, 590), i % 3 == 0 ? 1.0f : uni(0.5f, 1.5f), uni(0.3f, 1.0f)});
        splats = std::make_unique<DrawList>(scene().sprite, 2, splatPlaces);
        particles = std::make_unique<DrawList>(scene().particle, 3, particlePlaces);
    }
};

BusyScene& busyScene()
{
    static BusyScene s;
    return s;
}

void BusyFrame_ours(benchmark::State& s)
{
    runFrame(s, [](Image& back) {
        drawFrameOurs(scene(), back);
        busyScene().splats->drawOurs(back.area());
        busyScene().particles->drawOurs(back.area());
    });
}
void BusyFrame_pixman(benchmark::State& s)
{
    runFrame(s, [](Image& back) {
        drawFramePixman(scene(), back);
        busyScene().splats->drawPixman(back, PIXMAN_OP_OVER);
        busyScene().particles->drawPixman(back, PIXMAN_OP_ADD);
    });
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
BENCHMARK(AlphaAdd256Sse2_ours);
BENCHMARK(AlphaAdd256Portable_ours);
BENCHMARK(Multiply800x600_ours);
BENCHMARK(Multiply800x600_pixman);
BENCHMARK(Multiply800x600Sse2_ours);
BENCHMARK(Multiply800x600Portable_ours);
BENCHMARK(MultiplyBlend800x600_ours);
BENCHMARK(MultiplyBlend800x600_pixman);
BENCHMARK(MultiplyBlend800x600Sse2_ours);
BENCHMARK(MultiplyBlend800x600Portable_ours);
BENCHMARK(Rotated30_ours);
BENCHMARK(Rotated30_pixman);
BENCHMARK(Rotated30Sse2_ours);
BENCHMARK(Rotated30Portable_ours);
BENCHMARK(TypicalFrame_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(TypicalFrame_pixman)->Unit(benchmark::kMillisecond);
BENCHMARK(BusyFrame_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BusyFrame_pixman)->Unit(benchmark::kMillisecond);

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
    registerDrawLists();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
