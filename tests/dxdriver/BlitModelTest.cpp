// The real blits against the per-pixel model on seeded random draws: every
// mode with every axis-aligned span, and rotated draws on random angles, scales,
// mirror flags and clips.
#include "BlitModel.h"
#include "PixelTestUtil.h"

#include "dxdriver/BlitEntry.h"
#include "dxdriver/ScaledBlit.h"
#include "dxdriver/SimdLevel.h"
#include "dxdriver/TransformedBlit.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

using namespace dxdriver;
using pixeltest::Buffer;
using pixeltest::between;

namespace {

enum class Span { Direct, Wave, Shift, Filtered, Nearest };
const char* spanName(Span s)
{
    switch (s) {
    case Span::Direct: return "direct";
    case Span::Wave: return "wave";
    case Span::Shift: return "shift";
    case Span::Filtered: return "filtered";
    case Span::Nearest: return "nearest";
    }
    return "?";
}

constexpr BlitMode kModes[] = {
#define DXDRIVER_LIST(name) BlitMode::name,
    DXDRIVER_BLIT_MODES(DXDRIVER_LIST)
#undef DXDRIVER_LIST
};

float uniform(std::mt19937& rng, float lo, float hi)
{
    return lo + (hi - lo) * static_cast<float>(rng() % 100001) / 100000.0f;
}

// A random draw: image, target, overlay and parameters, kept alive together.
struct Draw {
    Buffer image, target, overlay;
    std::vector<int32_t> waveTable;
    WaveParams wave;
    float pivotX = 0, pivotY = 0;
    BlitParams params;

    Draw(std::mt19937& rng, BlitMode mode, int minSize = 1, int maxSize = 9, int maxTarget = 24)
    {
        image = Buffer(between(rng, minSize, maxSize), between(rng, minSize, maxSize), between(rng, 0, 2));
        pixeltest::fillRandom(image, rng, true);
        target = Buffer(between(rng, 6, maxTarget), between(rng, 6, maxTarget), between(rng, 0, 3));
        pixeltest::fillRandom(target, rng, false);
        overlay = Buffer(between(rng, 1, 30), between(rng, 1, 30));
        for (auto& p : overlay.data)
            p = (rng() % 3 == 0) ? 0x00FFFFFFu : 0x01000000u * between(rng, 1, 255);
        pivotX = rng() % 2 ? static_cast<float>(between(rng, 0, image.width)) : uniform(rng, -2, 10);
        pivotY = rng() % 2 ? static_cast<float>(between(rng, 0, image.height)) : uniform(rng, -2, 10);

        BlitParams& p = params;
        p.source.left = between(rng, 0, (image.width - 1) / 3);
        p.source.top = between(rng, 0, (image.height - 1) / 3);
        p.source.right = between(rng, p.source.left + 1, image.width + (rng() % 5 == 0 ? 3 : 0));
        p.source.bottom = between(rng, p.source.top + 1, image.height + (rng() % 5 == 0 ? 3 : 0));
        if (rng() % 3 == 0)
            p.clip = {0, 0, target.width, target.height};
        else
            p.clip = {between(rng, -3, target.width), between(rng, -3, target.height), between(rng, 0, target.width + 3),
                      between(rng, 0, target.height + 3)};
        p.showBlitModes = rng() % 40 == 0;

        // Mode argument with random colour, opacity, threshold and overlay.
        const engine::Color color(uniform(rng, -1.5f, 1.5f), uniform(rng, -1.5f, 1.5f), uniform(rng, -1.5f, 1.5f),
                                  uniform(rng, 0, 1));
        const float opacity = rng() % 3 == 0 ? 1.0f : uniform(rng, 0, 1);
        p.arg = makeModeArg(mode, color, opacity, static_cast<uint8_t>(rng()), rng() % 4 ? overlay.area() : PixelArea{},
                            {uniform(rng, -20, 40), uniform(rng, -30, 20)});

        waveTable.resize(static_cast<size_t>(between(rng, 1, 12)));
        for (auto& v : waveTable)
            v = between(rng, 0, 2600);
        wave.table = waveTable.data();
        wave.sampleCount = static_cast<int32_t>(waveTable.size());
        wave.phase = between(rng, -5, 40);
    }

    void shape(std::mt19937& rng, Span span)
    {
        BlitParams& p = params;
        const bool smooth = span == Span::Shift || span == Span::Filtered || (rng() % 2 && span != Span::Nearest);
        p.smoothing = smooth ? kSmoothAll : 0;
        const float sign[2] = {1.0f, -1.0f};
        if (span == Span::Direct || span == Span::Wave || span == Span::Shift) {
            p.scaleX = sign[rng() % 2];
            p.scaleY = sign[rng() % 2];
        } else {
            p.scaleX = sign[rng() % 2] * uniform(rng, 0.3f, 3.5f);
            p.scaleY = sign[rng() % 2] * uniform(rng, 0.3f, 3.5f);
        }
        if (span == Span::Shift) {
            p.x = uniform(rng, -6, static_cast<float>(target.width));
            p.y = uniform(rng, -6, static_cast<float>(target.height));
        } else if (smooth && span != Span::Filtered) {
            // Whole position and whole pivot keep the direct and wave spans.
            pivotX = std::floor(pivotX);
            pivotY = std::floor(pivotY);
            p.x = static_cast<float>(between(rng, -6, target.width));
            p.y = static_cast<float>(between(rng, -6, target.height));
        } else {
            p.x = rng() % 2 ? static_cast<float>(between(rng, -6, target.width)) : uniform(rng, -6, 24);
            p.y = rng() % 2 ? static_cast<float>(between(rng, -6, target.height)) : uniform(rng, -6, 24);
        }
        p.wave = span == Span::Wave ? &wave : nullptr;
    }

    // A rotated draw: the whole target as clip half the time, signed scales,
    // one draw in quarterTurnOneIn a quarter turn give or take a little, the
    // pivot within margin of the target.
    void turn(std::mt19937& rng, float minScale, float maxScale, uint32_t quarterTurnOneIn, float margin)
    {
        BlitParams& p = params;
        if (rng() % 2)
            p.clip = {0, 0, target.width, target.height};
        const float sign[2] = {1.0f, -1.0f};
        p.scaleX = sign[rng() % 2] * uniform(rng, minScale, maxScale);
        p.scaleY = sign[rng() % 2] * uniform(rng, minScale, maxScale);
        p.angle = rng() % quarterTurnOneIn == 0
                      ? 1.5707964f * static_cast<float>(between(rng, -4, 4)) + 0.0001f * uniform(rng, -1, 1)
                      : uniform(rng, -7, 7);
        p.x = uniform(rng, -margin, static_cast<float>(target.width) + margin);
        p.y = uniform(rng, -margin, static_cast<float>(target.height) + margin);
    }

    // Draws with the model and with the real blit (the scaled blit, or the blit
    // entry for rotated draws) on copies of the target: the first difference,
    // empty when they agree. Counts the draws that change the target.
    std::string compare(BlitMode mode, bool rotated, int& changed)
    {
        Buffer expected = target;
        Buffer actual = target;
        if (rotated) {
            blitmodel::transformedBlit(mode, expected, image, pivotX, pivotY, params);
            blitEntry(mode, actual.area(), image.image(pivotX, pivotY), params);
        } else {
            blitmodel::scaledBlit(mode, expected, image, pivotX, pivotY, params);
            scaledBlit(mode, actual.area(), image.image(pivotX, pivotY), params);
        }
        changed += pixeltest::firstDifference(target, actual).empty() ? 0 : 1;
        return pixeltest::firstDifference(expected, actual);
    }
};

void expectScaledMatchesModel(SimdLevel level)
{
    setSimdLevel(level);
    std::mt19937 rng(20240601);
    const Span spans[] = {Span::Direct, Span::Wave, Span::Shift, Span::Filtered, Span::Nearest};
    for (BlitMode mode : kModes) {
        for (Span span : spans) {
            int changed = 0;
            for (int i = 0; i < 60; ++i) {
                Draw draw(rng, mode);
                draw.shape(rng, span);
                ASSERT_EQ(draw.compare(mode, false, changed), "")
                    << blitModeName(mode) << " " << spanName(span) << " draw " << i << " at (" << draw.params.x << ", "
                    << draw.params.y << ") scale (" << draw.params.scaleX << ", " << draw.params.scaleY << ") pivot ("
                    << draw.pivotX << ", " << draw.pivotY << ") image " << draw.image.width << "x"
                    << draw.image.height;
            }
        }
    }
    setSimdLevel(supportedSimdLevel());
}

TEST(BlitModel, ScaledBlitsMatchTheModelOnEveryModeAndSpan)
{
    expectScaledMatchesModel(SimdLevel::Portable);
}

TEST(BlitModel, ScaledBlitsMatchTheModelWithTheFastLoops)
{
    for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2})
        if (static_cast<int>(level) <= static_cast<int>(supportedSimdLevel()))
            expectScaledMatchesModel(level);
}

// Random draws of each effect mode (AlphaBlend, AlphaBlendFaded, AlphaAdd) at
// every level the processor has, shaped by shape(draw, rng) and each compared
// with the model; at least minChanged of each mode's draws must change the
// target. The same seed at every level gives every level the same draws.
template <class Shape>
void expectEffectDrawsMatchTheModel(uint32_t seed, bool rotated, int count, int minChanged, int maxImage,
                                    int maxTarget, Shape shape)
{
    for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2}) {
        if (static_cast<int>(level) > static_cast<int>(supportedSimdLevel()))
            continue;
        setSimdLevel(level);
        std::mt19937 rng(seed);
        for (BlitMode mode : {BlitMode::AlphaBlend, BlitMode::AlphaBlendFaded, BlitMode::AlphaAdd}) {
            int changed = 0;
            for (int i = 0; i < count; ++i) {
                Draw draw(rng, mode, 2, maxImage, maxTarget);
                shape(draw, rng, i);
                const BlitParams& p = draw.params;
                const float opacities[] = {0.5f, 1.0f, uniform(rng, 0, 1)};
                draw.params.arg = makeModeArg(mode, engine::Color(1, 1, 1, 1), opacities[rng() % 3]);
                ASSERT_EQ(draw.compare(mode, rotated, changed), "")
                    << blitModeName(mode) << " " << simdLevelName(level) << " draw " << i << " at (" << p.x << ", "
                    << p.y << ") scale (" << p.scaleX << ", " << p.scaleY << ") angle " << p.angle << " image "
                    << draw.image.width << "x" << draw.image.height << " k " << p.arg.opacity;
            }
            EXPECT_GE(changed, minChanged) << blitModeName(mode) << " " << simdLevelName(level);
        }
    }
    setSimdLevel(supportedSimdLevel());
}

// The filtered draws of the game's effects (splats, coin flights, pulsing
// buttons, particles) on images and targets wide enough for the vector loops:
// scales just below and above 1 and around the game's, both mirror flags,
// clip edges, opacities 0.5 and 1, sources 2 pixels wide or high.
TEST(BlitModel, FilteredEffectBlitsMatchTheModelAtEveryLevel)
{
    expectEffectDrawsMatchTheModel(4711, false, 160, 80, 48, 80, [](Draw& draw, std::mt19937& rng, int i) {
        if (i % 16 == 0) {
            draw.image = Buffer(i % 32 == 0 ? 2 : 30, i % 32 == 0 ? 30 : 2);
            pixeltest::fillRandom(draw.image, rng, true);
        }
        BlitParams& p = draw.params;
        p.showBlitModes = false;
        p.smoothing = kSmoothAll;
        if (rng() % 3)
            p.source = {0, 0, draw.image.width, draw.image.height};
        const float scales[] = {0.5f, 0.75f, 0.97f, 1.03f, 1.25f, 1.5f, 2.0f, 0.0f /* random */};
        const float base = scales[rng() % std::size(scales)];
        const float sign[2] = {1.0f, -1.0f};
        p.scaleX = sign[rng() % 2] * (base > 0.0f ? base : uniform(rng, 0.3f, 3.5f));
        p.scaleY = sign[rng() % 2] * (base > 0.0f ? base : uniform(rng, 0.3f, 3.5f));
        // Mostly on the target; a clip rectangle that cuts the draw a third of the time.
        const int tw = draw.target.width, th = draw.target.height;
        p.x = uniform(rng, -12, static_cast<float>(tw - 4));
        p.y = uniform(rng, -12, static_cast<float>(th - 4));
        p.clip = rng() % 3 ? engine::Recti(0, 0, tw, th)
                           : engine::Recti(between(rng, -3, tw / 2), between(rng, -3, th / 2),
                                           between(rng, tw / 2 + 1, tw + 3), between(rng, th / 2 + 1, th + 3));
    });
}

// Rotated draws of the effect modes at every level, on images and boxes wide
// enough for the vector rows: both mirror flags, quarter turns give or take a
// little, opacities 0.5 and 1.
TEST(BlitModel, RotatedEffectBlitsMatchTheModelAtEveryLevel)
{
    expectEffectDrawsMatchTheModel(5150, true, 60, 30, 24, 40, [](Draw& draw, std::mt19937& rng, int) {
        draw.params.source = {0, 0, draw.image.width, draw.image.height};
        draw.turn(rng, 0.5f, 2.5f, 4, 0.0f);
    });
}

TEST(BlitModel, RotatedBlitsMatchTheModel)
{
    std::mt19937 rng(777);
    for (BlitMode mode : kModes) {
        int changed = 0;
        for (int i = 0; i < 200; ++i) {
            Draw draw(rng, mode, 4, 14);
            const BlitParams& p = draw.params;
            if (rng() % 3)
                draw.params.source = {0, 0, draw.image.width, draw.image.height};
            draw.turn(rng, 0.4f, 3.0f, 6, 4.0f);
            ASSERT_EQ(draw.compare(mode, true, changed), "")
                << blitModeName(mode) << " draw " << i << " angle " << p.angle << " scale (" << p.scaleX << ", "
                << p.scaleY << ") at (" << p.x << ", " << p.y << ")";
        }
        EXPECT_GE(changed, 60) << blitModeName(mode);
    }
}

} // namespace
