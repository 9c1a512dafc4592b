// A running particle effect and an animation drawn by the software renderer
// into an off-screen surface: the picture is not empty, the particles lie
// around their emitter and the animation shows the frame it is on. Set
// VH_RENDER_DIR to keep the picture as effects.png.

#include "dxdriver/DXDrawContext.h"
#include "dxdriver/EngineSurface.h"
#include "dxdriver/ImageFiles.h"
#include "engine/Container.h"
#include "engine/Random.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"
#include "resources/AnimatedImage.h"
#include "resources/ParticleStream.h"
#include "resources/ParticleSystem.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using dxdriver::EngineSurface;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr uint32_t kBackground = 0xFF101828u;
const engine::Vector2<float> kEmitter(160.0f, 90.0f);
const engine::Vector2<float> kAnimation(50.0f, 60.0f);

uint32_t pixelAt(const EngineSurface& s, int x, int y)
{
    return s.getPixels()[y * s.getWidth() + x];
}

// A soft disc of the colour (straight alpha), size x size.
void writeDisc(const std::string& path, int size, uint32_t rgb)
{
    RefPtr<EngineSurface> s = new EngineSurface;
    s->setSize(size, size);
    const float r = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            const float a = d >= 1.0f ? 0.0f : 1.0f - d * d;
            s->getPixels()[y * size + x] = (static_cast<uint32_t>(a * 255.0f) << 24) | rgb;
        }
    }
    dxdriver::saveSurfacePng(s.get(), path);
}

// An opaque square of one colour, for animation frames.
engine::Surface* square(int size, uint32_t argb)
{
    auto* s = new EngineSurface;
    s->setSize(size, size);
    for (int i = 0; i < size * size; ++i)
        s->getPixels()[i] = argb;
    return s;
}

class EffectsRender : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        engine().setSurfaceLoader([](const std::string& name, bool direct) -> engine::Surface* {
            return direct ? dxdriver::loadSurfaceFromFile(name) : dxdriver::loadSurfaceFromResource(name);
        });
        dir.write("fx/.keep", "");  // makes the folder the images are written to
        writeDisc(dir.file("fx/spark0.png"), 12, 0xFFB040u);
        writeDisc(dir.file("fx/spark1.png"), 8, 0xFFE080u);
        for (int i = 0; i < 3; ++i)
            writeDisc(dir.file("fx/ember" + std::to_string(i) + ".png"), 10, i == 1 ? 0x60A0FFu : 0x4060FFu);
        dir.write("fx/burst.xml", R"xml(<particleSystem warmup="0.3">
  <particleStream emitRate="60">
    <velocity startX="(-40, 40)" startY="(-60, -20)"/>
    <extForce force="0, 30"/>
    <particleLife lifeTime="(0.8, 1.2)" bounds="-70, -70, 70, 70"/>
    <opacity startOp="1" endOp="0.2" constant="false"/>
    <scale startScale="1" endScale="0.5"/>
    <resource path="fx/spark" alphaType="alphaBlend"/>
  </particleStream>
  <particleStream emitRate="15" sequence="anim" animRate="8">
    <velocity startX="(-20, 20)" startY="(10, 30)"/>
    <particleLife lifeTime="1.5"/>
    <resource path="fx/ember" alphaType="alphaAdd"/>
  </particleStream>
</particleSystem>)xml");
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(EffectsRender, ParticlesAndAnAnimationGiveAPlausiblePicture)
{
    engine::srand(77);
    RefPtr<engine::Container> root = new engine::Container;

    RefPtr<ParticleSystem> effect = new ParticleSystem;
    ASSERT_TRUE(effect->load("fx/burst.xml")) << engine().getLog();
    effect->setPosition(kEmitter);
    root->addChild(effect.get());

    // Four frames, 20 x 20, red, green, blue, white; looping at 10 per second.
    RefPtr<AnimationData> data = new AnimationData;
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (uint32_t c : colours)
        data->addFrame(square(20, c));
    data->addSequence("cycle", 0, 4, 10.0f);
    RefPtr<AnimatedImage> anim = new AnimatedImage;
    anim->setAnimationData(data.get());
    anim->mode = AnimatedImage::MODE_LOOP;
    anim->setSequence(0, 0);
    anim->start();
    anim->setPosition(kAnimation);
    root->addChild(anim.get());

    effect->start();
    for (int i = 0; i < 15; ++i) {
        engine::UpdateContext context;
        context.timeStep = 1.0f / 30.0f;
        root->update(&context);
    }
    ASSERT_GT(effect->getStream(0)->getLiveCount(), 20);
    ASSERT_GT(effect->getStream(1)->getLiveCount(), 3);
    const uint32_t frame = anim->getFrame();

    RefPtr<EngineSurface> target = new EngineSurface;
    target->setSize(kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        target->getPixels()[i] = kBackground;
    {
        dxdriver::DXDrawContext dc(target.get());
        root->drawContent(&dc);
        EXPECT_EQ(dc.getStateCount(), 1);
    }
    if (const char* out = std::getenv("VH_RENDER_DIR"))
        dxdriver::saveSurfacePng(target.get(), std::string(out) + "/effects.png");

    // The animation: its frame, centred on its position (the frames' pivot).
    EXPECT_EQ(pixelAt(*target, 50, 60), colours[frame]);
    EXPECT_EQ(pixelAt(*target, 41, 51), colours[frame]);
    EXPECT_EQ(pixelAt(*target, 39, 49), kBackground);

    // The particles: many pixels changed, every one within reach of the
    // emitter (the kill rectangle plus an image), and brighter than the
    // background somewhere near it.
    int changed = 0;
    int outside = 0;
    int warm = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x >= 40 && x < 60 && y >= 50 && y < 70)
                continue;  // the animation
            const uint32_t p = pixelAt(*target, x, y);
            if (p == kBackground)
                continue;
            ++changed;
            if (std::abs(static_cast<float>(x) - kEmitter.x) > 80.0f || std::abs(static_cast<float>(y) - kEmitter.y) > 80.0f)
                ++outside;
            if (((p >> 16) & 0xFF) > 0x80)
                ++warm;
        }
    }
    EXPECT_GT(changed, 300);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(warm, 50);
}
