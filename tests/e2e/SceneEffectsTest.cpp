// End to end in a real window: the scene-effects program (SceneEffectsApp)
// runs on the engine's real entry with the starter content and holds its
// picture at four moments; each time, a screenshot of its window (ImageMagick's
// import) must equal the back surface the program saved, and the pictures
// must show each element where the choreography puts it: the backgrounds of
// the two regions, the logo, the title text that follows the camera, the
// particle effect, the splats and the coin on its parabola. Runs on an X server of its own.
#include "tests/e2e/SceneEffectsScript.h"
#include "tests/support/XServer.h"
#include "tests/support/HeldWindowProgram.h"
#include "tests/support/TempDir.h"
#include "tools/toolbase/PngImage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace sceneeffects;
using testsupport::sameRgb;
using tools::PngImage;

// How many pixels of the box around (cx, cy) differ from what the region's
// background shows there when the camera is at offset (the background row
// drawn at screen row y is y - offset).
int changed(const PngImage& picture, const PngImage& background, int offset, int cx, int cy, int rx, int ry)
{
    int count = 0;
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const int by = y - offset;
            if (x < 0 || y < 0 || x >= 800 || y >= 600 || by < 0 || by >= background.height())
                continue;
            count += !sameRgb(picture.pixel(x, y), background.pixel(x, by));
        }
    return count;
}

// The coin's place t seconds into its flight (gravity 1500 px/s²).
void coinAt(float t, int& x, int& y)
{
    const float d = (kCoinEndX - kCoinStartX) / kCoinSpeed;
    const float vy = (kCoinEndY - kCoinStartY - 750.0f * d * d) / d;
    x = static_cast<int>(kCoinStartX + kCoinSpeed * t + 0.5f);
    y = static_cast<int>(kCoinStartY + vy * t + 750.0f * t * t + 0.5f);
}

TEST(SceneEffects, TheWindowShowsEachHeldPictureWithEveryElementInPlace)
{
    testsupport::XServer server;
    VH_REQUIRE_X_SERVER(server);
    testsupport::TempDir dir;
    const std::string data = VH_GAMEDATA_DIR;
    const PngImage land = PngImage::load(data + "/images/backgrounds/play.png");
    const PngImage sky = PngImage::load(data + "/images/backgrounds/title.png");

    std::vector<PngImage> shots;
    {
        testsupport::HeldWindowProgram program(SCENE_EFFECTS_APP, data, dir);
        ASSERT_GT(program.process().pid(), 0);
        for (int k = 0; k < kHoldCount; ++k) {
            shots.push_back(program.takeHold(k));
            ASSERT_GT(shots.back().width(), 0);
        }
        ASSERT_EQ(program.quit(), 0);
    }
    if (const char* keep = std::getenv("VH_RENDER_DIR")) {
        for (int k = 0; k < kHoldCount; ++k)
            std::system(("cp '" + dir.file("shot" + std::to_string(k) + ".png") + "' '" + keep + "/scene_effects" +
                         std::to_string(k) + ".png'").c_str());
    }

    const PngImage& running = shots[0];
    const PngImage& landed = shots[1];
    const PngImage& sliding = shots[2];
    const PngImage& inSky = shots[3];
    ASSERT_EQ(running.width(), 800);
    ASSERT_EQ(running.height(), 600);

    // The land region: its background at the corner, the logo, the title,
    // the effect, both splats and the coin half way (0.5 s) on its arc.
    EXPECT_TRUE(sameRgb(running.pixel(5, 590), land.pixel(5, 590)));
    EXPECT_GT(changed(running, land, 0, static_cast<int>(kLogoX), static_cast<int>(kLogoY), 100, 30), 2000);
    const int titleInk = changed(running, land, 0, static_cast<int>(kTitleX), static_cast<int>(kTitleY), 110, 18);
    EXPECT_GT(titleInk, 500);
    EXPECT_GT(changed(running, land, 0, static_cast<int>(kEffectX), static_cast<int>(kEffectY) - 20, 50, 50), 50);
    EXPECT_GT(changed(running, land, 0, static_cast<int>(kBonusX), static_cast<int>(kBonusY) - 10, 90, 30), 300);
    EXPECT_GT(changed(running, land, 0, static_cast<int>(kPointsX), static_cast<int>(kPointsY) - 20, 60, 30), 100);
    int cx = 0, cy = 0;
    coinAt(0.5f, cx, cy);
    EXPECT_GT(changed(running, land, 0, cx, cy, 8, 8), 250);
    // Nothing but the background far from every element.
    EXPECT_EQ(changed(running, land, 0, 700, 150, 40, 40), 0);

    // The coin has landed; where it was is background again.
    int ex = 0, ey = 0;
    coinAt(1.0f, ex, ey);
    EXPECT_EQ(ex, static_cast<int>(kCoinEndX));
    EXPECT_GT(changed(landed, land, 0, ex, ey, 8, 8), 250);
    EXPECT_EQ(changed(landed, land, 0, cx, cy, 8, 8), 0);

    // Mid-slide: the sky's background above, the land's below, meeting at
    // the camera's height, which lies strictly between the two regions.
    int camera = -1;
    for (int c = 1; c < 600 && camera < 0; ++c) {
        bool fits = true;
        for (int y = 0; y < 600 && fits; y += 3) {
            const PngImage& bg = y < c ? sky : land;
            const int by = y < c ? y - c + 600 : y - c;
            fits = sameRgb(sliding.pixel(3, y), bg.pixel(3, by)) && sameRgb(sliding.pixel(796, y), bg.pixel(796, by));
        }
        if (fits)
            camera = c;
    }
    EXPECT_GT(camera, 0) << "no camera height explains the picture in the middle of the slide";

    // In the sky: its background, and the title still at the top of the
    // screen, ink for ink.
    EXPECT_TRUE(sameRgb(inSky.pixel(5, 5), sky.pixel(5, 5)));
    EXPECT_TRUE(sameRgb(inSky.pixel(5, 590), sky.pixel(5, 590)));
    EXPECT_GT(changed(inSky, sky, 0, static_cast<int>(kTitleX), static_cast<int>(kTitleY), 110, 18), 500);
    int sameInk = 0;
    for (int y = static_cast<int>(kTitleY) - 18; y <= static_cast<int>(kTitleY) + 18; ++y)
        for (int x = static_cast<int>(kTitleX) - 110; x <= static_cast<int>(kTitleX) + 110; ++x)
            sameInk += !sameRgb(running.pixel(x, y), land.pixel(x, y)) && sameRgb(running.pixel(x, y), inSky.pixel(x, y));
    EXPECT_GT(sameInk, titleInk / 2);
    // The logo of the land region is out of sight.
    EXPECT_EQ(changed(inSky, sky, 0, static_cast<int>(kLogoX), static_cast<int>(kLogoY) + 20, 100, 10), 0);
}

} // namespace
