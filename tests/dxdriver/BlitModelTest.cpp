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

#include <random>

using namespace dxdriver;
using pixeltest::Buffer;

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

int between(std::mt19937& rng, int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)); }

// A random draw: image, target, overlay and parameters, kept alive together.
struct Draw {
    Buffer image, target, overlay;
    std::vector<int32_t> waveTable;
    WaveParams wave;
    float pivotX = 0, pivotY = 0;
    BlitParams params;

    Draw(std::mt19937& rng, BlitMode mode, int minSize = 1, int maxSize = 9)
    {
        image = Buffer(between(rng, minSize, maxSize), between(rng, minSize, maxSize), between(rng, 0, 2));
        pixeltest::fillRandom(image, rng, true);
        target = Buffer(between(rng, 6, 24), between(rng, 6, 24), between(rng, 0, 3));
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
                Buffer expected = draw.target;
                blitmodel::scaledBlit(mode, expected, draw.image, draw.pivotX, draw.pivotY, draw.params);
                Buffer actual = draw.target;
                scaledBlit(mode, actual.area(), draw.image.image(draw.pivotX, draw.pivotY), draw.params);
                const std::string diff = pixeltest::firstDifference(expected, actual);
                changed += pixeltest::firstDifference(draw.target, actual).empty() ? 0 : 1;
                ASSERT_EQ(diff, "") << blitModeName(mode) << " " << spanName(span) << " draw " << i << " at ("
                                    << draw.params.x << ", " << draw.params.y << ") scale (" << draw.params.scaleX
                                    << ", " << draw.params.scaleY << ") pivot (" << draw.pivotX << ", " << draw.pivotY
                                    << ") image " << draw.image.width << "x" << draw.image.height;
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
    expectScaledMatchesModel(supportedSimdLevel());
}

TEST(BlitModel, RotatedBlitsMatchTheModel)
{
    std::mt19937 rng(777);
    for (BlitMode mode : kModes) {
        int changed = 0;
        for (int i = 0; i < 200; ++i) {
            Draw draw(rng, mode, 4, 14);
            BlitParams& p = draw.params;
            if (rng() % 3)
                p.source = {0, 0, draw.image.width, draw.image.height};
            if (rng() % 2)
                p.clip = {0, 0, draw.target.width, draw.target.height};
            const float sign[2] = {1.0f, -1.0f};
            p.scaleX = sign[rng() % 2] * uniform(rng, 0.4f, 3.0f);
            p.scaleY = sign[rng() % 2] * uniform(rng, 0.4f, 3.0f);
            p.angle = rng() % 6 == 0 ? 1.5707964f * static_cast<float>(between(rng, -4, 4)) + 0.0001f * uniform(rng, -1, 1)
                                     : uniform(rng, -7, 7);
            p.x = uniform(rng, -4, static_cast<float>(draw.target.width) + 4);
            p.y = uniform(rng, -4, static_cast<float>(draw.target.height) + 4);
            Buffer expected = draw.target;
            blitmodel::transformedBlit(mode, expected, draw.image, draw.pivotX, draw.pivotY, p);
            Buffer actual = draw.target;
            blitEntry(mode, actual.area(), draw.image.image(draw.pivotX, draw.pivotY), p);
            changed += pixeltest::firstDifference(draw.target, actual).empty() ? 0 : 1;
            ASSERT_EQ(pixeltest::firstDifference(expected, actual), "")
                << blitModeName(mode) << " draw " << i << " angle " << p.angle << " scale (" << p.scaleX << ", "
                << p.scaleY << ") at (" << p.x << ", " << p.y << ")";
        }
        EXPECT_GE(changed, 60) << blitModeName(mode);
    }
}

} // namespace
