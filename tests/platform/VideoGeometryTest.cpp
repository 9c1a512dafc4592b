/*
 * Checks Viewport: letterbox fits the game size into a window size, keeping its shape and centring
 * it between bars; toGame maps a window point to a game pixel and clamps it; toWindow goes back
 * the other way. For 1920 x 1080 and an 800 x 600 game the scale is 1080 / 600 = 1.8, which gives
 * 1440 wide with (1920 - 1440) / 2 = 240 at each side.
 */
#include "platform/Geometry.h"

#include <gtest/gtest.h>

namespace {

using plat::Point;
using plat::Viewport;

TEST(Viewport, EqualSizesAreTheIdentity)
{
    EXPECT_EQ(Viewport::letterbox(800, 600, 800, 600), Viewport::identity(800, 600));
}

TEST(Viewport, WideScreenGetsBarsLeftAndRight)
{
    const Viewport v = Viewport::letterbox(1920, 1080, 800, 600);
    EXPECT_EQ(v, (Viewport{240, 0, 1440, 1080, 800, 600}));
}

TEST(Viewport, TallScreenGetsBarsAboveAndBelow)
{
    const Viewport v = Viewport::letterbox(1280, 1024, 800, 600);
    // 1280 / 800 = 1.6, so the picture is 960 high, leaving (1024 - 960) / 2 = 32 above and below.
    EXPECT_EQ(v, (Viewport{0, 32, 1280, 960, 800, 600}));
}

TEST(Viewport, PositionsMapIntoTheGameAndClamp)
{
    const Viewport v = Viewport::letterbox(1920, 1080, 800, 600);
    struct Case {
        Point window;
        Point game;
    } cases[] = {
        {{240, 0}, {0, 0}},
        {{1679, 1079}, {799, 599}},
        {{960, 540}, {400, 300}},
        {{10, 500}, {0, 277}},      // left bar
        {{1900, -40}, {799, 0}},    // right bar, above the screen
        {{-5000, 5000}, {0, 599}},  // far outside (captured drag)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v.toGame(c.window), c.game) << c.window.x << "," << c.window.y;
    }
}

TEST(Viewport, ToWindowLandsInsideTheSamePixel)
{
    for (const Viewport& v : {Viewport::letterbox(1920, 1080, 800, 600), Viewport::letterbox(1024, 768, 800, 600),
                              Viewport::letterbox(800, 600, 800, 600)}) {
        for (int y = 0; y < 600; y += 7) {
            for (int x = 0; x < 800; x += 13) {
                // Taking a game pixel to the window and back must return the same pixel, on wide,
                // 4:3 and equal-size windows alike.
                ASSERT_EQ(v.toGame(v.toWindow(Point{x, y})), (Point{x, y})) << x << "," << y;
            }
        }
    }
}

TEST(Viewport, EmptySizesMapToTheOrigin)
{
    // A zero window size gives a zero-width viewport whose toGame clamps to the far corner,
    // 799,599, while a default Viewport maps everything to 0,0.
    const Viewport v = Viewport::letterbox(0, 0, 800, 600);
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.toGame(Point{900, 700}), (Point{799, 599}));
    EXPECT_EQ(Viewport{}.toGame(Point{5, 5}), (Point{0, 0}));
}

} // namespace
