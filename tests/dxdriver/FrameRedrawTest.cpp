// Drawing only what changed: frame after frame, a picture drawn through
// FrameRedraw (a recorded list, drawn again where it differs from the last
// one) must equal the same draws made straight into a surface, and a frame
// that changes nothing draws nothing.
#include "dxdriver/DXDrawContext.h"
#include "dxdriver/FrameRedraw.h"
#include "dxdriver/ImageFiles.h"
#include "engine/ClipRegion.h"
#include "engine/RefPtr.h"
#include "tests/dxdriver/DrawTestUtil.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

using engine::Color;
using engine::Recti;

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// A premultiplied disc with a soft edge, of one colour.
RefPtr<dxdriver::EngineSurface> softDisc(int size, uint32_t rgb)
{
    RefPtr<dxdriver::EngineSurface> s = drawtest::solid(size, size, 0, engine::ALPHA_BLEND);
    const float r = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            const float a = std::clamp(r - d, 0.0f, 1.0f) * 0.8f;
            const auto alpha = static_cast<uint32_t>(a * 255.0f + 0.5f);
            auto channel = [&](int shift) { return (((rgb >> shift) & 0xFFu) * alpha / 255u) << shift; };
            drawtest::setPixel(*s, x, y, alpha << 24 | channel(16) | channel(8) | channel(0));
        }
    }
    return s;
}

// What the frames show: a background, a still banner, moving, fading,
// turning and scaled sprites, a sprite whose own pixels change, two
// overlapping sprites that swap order, one that comes and goes, clipped and
// cut-out draws, a dimming fill and the primitives that ignore the clip.
// Some frames change nothing at all.
struct Scenery {
    RefPtr<dxdriver::EngineSurface> background = drawtest::solid(kWidth, kHeight, 0xFF203040u);
    RefPtr<dxdriver::EngineSurface> banner = drawtest::solid(60, 20, 0xFFC08020u);
    RefPtr<dxdriver::EngineSurface> red = softDisc(24, 0xFF3020);
    RefPtr<dxdriver::EngineSurface> green = softDisc(18, 0x30FF40);
    RefPtr<dxdriver::EngineSurface> blue = softDisc(30, 0x4060FF);
    RefPtr<dxdriver::EngineSurface> painted = drawtest::solid(16, 16, 0xFF808080u);

    // The frame's time: it stands still from frame 3 to 5 and from 11 to 14.
    static int step(int frame)
    {
        if (frame >= 12)
            return frame <= 14 ? 9 : frame - 5;
        if (frame >= 3)
            return frame <= 5 ? 3 : frame - 2;
        return frame;
    }

    void update(int frame)
    {
        // The painted sprite changes its own pixels on frames 8 and 17.
        if (frame == 8 || frame == 17) {
            // Written through a lock, as the game writes into its surfaces.
            engine::SurfaceLock* locked = painted->lock();
            locked->bits[5 * locked->pitch + 5] = frame == 8 ? 0xFFFF00FFu : 0xFF00FFFFu;
            painted->unlock();
        }
    }

    void draw(engine::DrawContext& dc, int frame) const
    {
        const int t = step(frame);
        dc.getState().color = Color(0.1f, 0.1f, 0.1f, 1.0f);
        dc.clear();
        dc.drawSurface(background.get(), 0, 0);
        dc.drawSurface(banner.get(), 70, 4);

        dc.pushState();
        dc.getState().setSmoothing(true);
        dc.drawSurface(red.get(), 10.0f + 3.3f * static_cast<float>(t), 40.0f + 0.7f * static_cast<float>(t));
        dc.getState().alpha = 0.3f + 0.05f * static_cast<float>(t % 10);
        dc.drawSurface(green.get(), 150.0f, 100.0f);
        dc.popState();

        // Turned and scaled.
        dc.pushState();
        dc.translate(120.0f, 60.0f);
        dc.getState().angle = 0.1f * static_cast<float>(t);
        dc.getState().scale = engine::Vector2f(1.5f, 1.2f);
        dc.getState().setSmoothing(true);
        dc.drawSurface(blue.get(), -15.0f, -15.0f);
        dc.popState();

        dc.drawSurface(painted.get(), 30, 110);

        // Two overlapping sprites whose order turns over from frame 10 on.
        const bool swapped = t >= 8;
        dc.drawSurface(swapped ? green.get() : red.get(), 80, 100);
        dc.drawSurface(swapped ? red.get() : green.get(), 88, 104);

        // One that is there only on even steps.
        if (t % 2 == 0)
            dc.drawSurface(blue.get(), 170, 20);

        // A clipped one, moving inside its pane, and one with a cut-out.
        dc.pushState();
        dc.clip(engine::ClipRegion::kIntersect, Recti(20, 10, 60, 40));
        dc.drawSurface(green.get(), 15.0f + static_cast<float>(t * 2), 12.0f);
        dc.popState();
        dc.pushState();
        dc.clip(engine::ClipRegion::kIntersect, Recti(-50000, -50000, 50000, 50000));
        dc.clip(engine::ClipRegion::kSubtract, Recti(100, 120, 110, 130));
        dc.drawSurface(red.get(), 95.0f, 115.0f + static_cast<float>(t % 3));
        dc.popState();

        // A dimming fill over part of the picture, moved by a fractional origin.
        dc.pushState();
        dc.translate(0.6f, 0.0f);
        dc.getState().color = Color(0.0f, 0.0f, 0.0f, 0.5f);
        dc.getState().alpha = 0.5f;
        dc.fillRect(Recti(0, 70, 90 + t, 95));
        dc.popState();

        // Primitives that ignore the clip.
        dc.getState().color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        dc.drawRect(Recti(140 + t, 130, 170 + t, 145));
        dc.drawLine(engine::Vector2f(5.0f, 140.0f), engine::Vector2f(60.0f, 120.0f + static_cast<float>(t % 4)));
        dc.drawCircle(engine::Vector2f(180.0f, 80.0f), 6.0f);
    }
};

int areaOf(const std::vector<Recti>& rects)
{
    int area = 0;
    for (const Recti& r : rects)
        area += (r.right - r.left) * (r.bottom - r.top);
    return area;
}

// The same frames drawn two ways: straight into one surface, and through a
// checking FrameRedraw into another.
struct SideBySide {
    int width;
    int height;
    RefPtr<dxdriver::EngineSurface> whole;
    RefPtr<dxdriver::EngineSurface> changed;
    dxdriver::FrameRedraw redraw;

    explicit SideBySide(int w = kWidth, int h = kHeight)
        : width(w),
          height(h),
          whole(drawtest::solid(w, h, 0xFF000000u)),
          changed(drawtest::solid(w, h, 0xFF000000u))
    {
        redraw.setChecking(true);
    }

    // Draws the frame both ways and expects the same picture; the areas
    // FrameRedraw drew again.
    std::vector<Recti> frame(const std::function<void(engine::DrawContext&)>& draw)
    {
        {
            RefPtr<dxdriver::DXDrawContext> direct(new dxdriver::DXDrawContext(whole.get()));
            draw(*direct);
        }
        draw(*redraw.beginFrame(width, height));
        std::vector<Recti> areas = redraw.finishFrame(changed.get());
        EXPECT_EQ(drawtest::firstDifference(*changed, *whole), "");
        return areas;
    }
};

TEST(FrameRedraw, EveryFrameEqualsTheSameDrawsMadeWhole)
{
    Scenery scenery;
    SideBySide both;
    dxdriver::FrameRedraw& redraw = both.redraw;
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        scenery.update(frame);
        const std::vector<Recti> areas = both.frame([&](engine::DrawContext& dc) { scenery.draw(dc, frame); });

        const bool still = (frame >= 4 && frame <= 5) || (frame >= 12 && frame <= 14);
        if (still) {
            EXPECT_TRUE(areas.empty());
            EXPECT_EQ(redraw.lastDrawCount(), 0);
        } else if (frame > 0) {
            EXPECT_FALSE(areas.empty());
            EXPECT_LT(areaOf(areas), kWidth * kHeight);
        }
    }
    EXPECT_EQ(redraw.checkedFrames(), 20);
    EXPECT_EQ(redraw.mismatchedFrames(), 0);
}

TEST(FrameRedraw, OneSmallMoveRedrawsOnlyAroundIt)
{
    Scenery scenery;
    RefPtr<dxdriver::EngineSurface> target = drawtest::solid(kWidth, kHeight, 0xFF000000u);
    dxdriver::FrameRedraw redraw;
    auto frame = [&](float x) {
        engine::DrawContext& dc = *redraw.beginFrame(kWidth, kHeight);
        dc.drawSurface(scenery.background.get(), 0, 0);
        dc.drawSurface(scenery.green.get(), x, 50.0f);
        return redraw.finishFrame(target.get());
    };
    EXPECT_EQ(areaOf(frame(40.0f)), kWidth * kHeight);
    const std::vector<Recti> areas = frame(44.0f);
    ASSERT_FALSE(areas.empty());
    // The old and the new place, in whole tiles: two tiles wide, two high.
    EXPECT_LE(areaOf(areas), 3 * 2 * dxdriver::FrameRedraw::kTileSize * dxdriver::FrameRedraw::kTileSize);
    EXPECT_TRUE(frame(44.0f).empty());
}

TEST(FrameRedraw, PixelsChangedBehindItsBackAreDrawnWhole)
{
    Scenery scenery;
    RefPtr<dxdriver::EngineSurface> target = drawtest::solid(kWidth, kHeight, 0xFF000000u);
    dxdriver::FrameRedraw redraw;
    auto frame = [&] {
        scenery.draw(*redraw.beginFrame(kWidth, kHeight), 4);
        return redraw.finishFrame(target.get());
    };
    frame();
    EXPECT_TRUE(frame().empty());
    // Someone else writes into the back surface: its content version moves on.
    engine::SurfaceLock* locked = target->lock();
    locked->bits[locked->pitch + 1] = 0xFFFFFFFFu;
    target->unlock();
    EXPECT_EQ(areaOf(frame()), kWidth * kHeight);
    EXPECT_EQ(drawtest::hex(drawtest::pixelAt(*target, 1, 1)), "FF203040");
}

// An overlay draw (colour mode 5) looks its overlay up from the corner of the
// area it draws, so cut to the tiles a sprite moving beside it changes, its
// pattern would shift within them. It is drawn whole wherever any of it is
// drawn again.
TEST(FrameRedraw, RegressionAnOverlayDrawCutToTilesShiftedItsPattern)
{
    // A picture of many colours, tinted where the overlay is clear, and an
    // overlay of an uneven pattern that no shift by a tile's offset repeats.
    RefPtr<dxdriver::EngineSurface> picture = drawtest::solid(100, 70, 0);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            drawtest::setPixel(*picture, x, y,
                               0xFF000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 3) << 8 | 0x60u);
    RefPtr<dxdriver::EngineSurface> overlay = drawtest::solid(160, 160, 0, engine::ALPHA_BLEND);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            drawtest::setPixel(*overlay, x, y, (x * x + 3 * y * y + x * y) % 11 < 5 ? 0xFFFFFFFFu : 0u);
    const RefPtr<dxdriver::EngineSurface> background = drawtest::solid(kWidth, kHeight, 0xFF203040u);
    const RefPtr<dxdriver::EngineSurface> sprite = softDisc(20, 0xFF3020);
    const Recti overlaid(40, 40, 140, 110);

    // The sprite passes below the picture's last tile row, on the tiles of
    // its lower part only.
    auto draw = [&](engine::DrawContext& dc, int frame) {
        dc.drawSurface(background.get(), 0, 0);
        dc.pushState();
        dc.getState().setColorMode(engine::DrawState::kColorOverlay);
        dc.getState().color = Color(0.5f, 0.8f, 0.3f, 1.0f);
        dc.setOverlay(engine::Vector2f(30.0f, 0.0f), overlay.get());
        dc.drawSurface(picture.get(), static_cast<float>(overlaid.left), static_cast<float>(overlaid.top));
        dc.popState();
        dc.drawSurface(sprite.get(), 20.0f + 9.0f * static_cast<float>(frame), 100.0f);
    };

    SideBySide both;
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const std::vector<Recti> areas = both.frame([&](engine::DrawContext& dc) { draw(dc, frame); });
        if (frame > 0) {
            // Drawn in part: the sprite's tiles and the overlay draw's, not the frame.
            EXPECT_LT(areaOf(areas), kWidth * kHeight);
            EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const Recti& r) {
                return r.left < overlaid.right && overlaid.left < r.right && r.top < overlaid.bottom &&
                       overlaid.top < r.bottom;
            }));
        }
    }
    EXPECT_EQ(both.redraw.mismatchedFrames(), 0);
}

// --- colours and opacities at the renderer's precision ----------------------

// A value whose component times 255 is the given number of steps: its byte
// (255·value, truncated) is the whole part, its rounded-up byte the next.
constexpr float steps(float n)
{
    return n / 255.0f;
}

// What a draw of the table is: an image, a rectangle fill, the point
// primitives (an outline, a line and a circle), or clearing the target.
enum class Drawn { Image, Fill, Points, Clear };

// One draw in three frames: as it starts, changed below the precision its
// pixel routine takes the state in (the same pixels: nothing is drawn
// again), and changed by one step of it (drawn again).
struct TintCase {
    const char* name;
    Drawn drawn;
    int colorMode;
    int alphaMode;  // of the image
    Color color[3];
    float alpha[3];
    float overlayX[3];
};

Color grey(float v)
{
    return Color(v, v, v, 1.0f);
}

// The darkening of the land while the sun runs: (v, v, 1.5v), each up to 1.
Color dusk(float v)
{
    return Color(v, v, std::min(1.5f * v, 1.0f), 1.0f);
}

const TintCase kTintCases[] = {
    {"multiply, opaque image: the colour's bytes", Drawn::Image, 3, 0,
     {dusk(steps(100.3f)), dusk(steps(100.6f)), dusk(steps(101.3f))}, {1.0f, 1.0f, 1.0f}, {}},
    {"multiply, opaque image: the opacity is not read", Drawn::Image, 3, 0,
     {dusk(0.5f), dusk(0.5f), dusk(steps(128.2f))}, {1.0f, 0.4f, 0.4f}, {}},
    {"multiply, blended image: the colour's bytes", Drawn::Image, 3, 2,
     {grey(steps(90.2f)), grey(steps(90.9f)), grey(steps(91.1f))}, {1.0f, 1.0f, 1.0f}, {}},
    {"multiply, blended image: the opacity factor", Drawn::Image, 3, 2,
     {grey(0.6f), grey(0.6f), grey(0.6f)}, {steps(200.2f), steps(200.8f), steps(201.2f)}, {}},
    {"add: the colour's bytes", Drawn::Image, 2, 2,
     {grey(steps(60.3f)), grey(steps(60.7f)), grey(steps(61.2f))}, {1.0f, 1.0f, 1.0f}, {}},
    {"add: the opacity factor", Drawn::Image, 2, 2,
     {grey(0.3f), grey(0.3f), grey(0.3f)}, {steps(150.1f), steps(150.9f), steps(151.1f)}, {}},
    {"blend: the colour's bytes", Drawn::Image, 4, 2,
     {Color(steps(200.3f), 0.2f, 0.7f, 1.0f), Color(steps(200.8f), 0.2f, 0.7f, 1.0f),
      Color(steps(201.3f), 0.2f, 0.7f, 1.0f)},
     {1.0f, 1.0f, 1.0f}, {}},
    {"blend: the colour's alpha byte", Drawn::Image, 4, 2,
     {Color(0.9f, 0.2f, 0.7f, steps(120.4f)), Color(0.9f, 0.2f, 0.7f, steps(120.6f)),
      Color(0.9f, 0.2f, 0.7f, steps(121.4f))},
     {1.0f, 1.0f, 1.0f}, {}},
    {"overlay: the colour's bytes", Drawn::Image, 5, 0,
     {grey(steps(140.1f)), grey(steps(140.9f)), grey(steps(141.1f))}, {1.0f, 1.0f, 1.0f}, {30.0f, 30.0f, 30.0f}},
    {"overlay: its offset in whole pixels", Drawn::Image, 5, 0,
     {grey(0.7f), grey(0.7f), grey(0.7f)}, {1.0f, 1.0f, 1.0f}, {30.2f, 30.8f, 31.1f}},
    {"normal, blended image: the colour is not read", Drawn::Image, 0, 2,
     {grey(0.2f), Color(0.9f, 0.1f, 0.5f, 0.3f), Color(0.9f, 0.1f, 0.5f, 0.3f)}, {1.0f, 1.0f, 0.9f}, {}},
    {"normal, blended image: full opacity within 2^-22", Drawn::Image, 0, 2,
     {grey(1.0f), grey(1.0f), grey(1.0f)}, {1.0f, 1.0f - 1.0f / 8388608.0f, 0.98f}, {}},
    {"normal, faded image: the opacity factor, rounded up", Drawn::Image, 1, 2,
     {grey(1.0f), grey(1.0f), grey(1.0f)}, {steps(127.3f), steps(127.8f), steps(128.2f)}, {}},
    {"normal, opaque image faded: the opacity factor", Drawn::Image, 1, 0,
     {grey(1.0f), grey(1.0f), grey(1.0f)}, {steps(180.1f), steps(180.3f), steps(181.3f)}, {}},
    {"additive image: the opacity factor", Drawn::Image, 0, 3,
     {grey(1.0f), grey(1.0f), grey(1.0f)}, {steps(99.2f), steps(99.9f), steps(100.2f)}, {}},
    {"fill: the colour's bytes", Drawn::Fill, 0, 0,
     {Color(0.1f, steps(77.2f), 0.5f, 0.8f), Color(0.1f, steps(77.9f), 0.5f, 0.8f),
      Color(0.1f, steps(78.1f), 0.5f, 0.8f)},
     {1.0f, 1.0f, 1.0f}, {}},
    {"fill: the opacity factor", Drawn::Fill, 0, 0,
     {Color(0.3f, 0.5f, 0.5f, 1.0f), Color(0.3f, 0.5f, 0.5f, 1.0f), Color(0.3f, 0.5f, 0.5f, 1.0f)},
     {steps(127.3f), steps(127.7f), steps(128.3f)}, {}},
    {"fill: full opacity within 2^-22", Drawn::Fill, 0, 0,
     {Color(0.3f, 0.5f, 0.5f, 0.5f), Color(0.3f, 0.5f, 0.5f, 0.5f), Color(0.3f, 0.5f, 0.5f, 0.5f)},
     {1.0f, 1.0f - 1.0f / 8388608.0f, 0.99f}, {}},
    {"outline, line and circle: the colour's bytes", Drawn::Points, 0, 0,
     {Color(steps(210.4f), 0.9f, 0.1f, 1.0f), Color(steps(210.5f), 0.9f, 0.1f, 1.0f),
      Color(steps(209.9f), 0.9f, 0.1f, 1.0f)},
     {1.0f, 1.0f, 1.0f}, {}},
    {"outline, line and circle: the opacity factor", Drawn::Points, 0, 0,
     {grey(0.9f), grey(0.9f), grey(0.9f)}, {steps(50.1f), steps(50.6f), steps(51.1f)}, {}},
    {"clear: the colour's bytes", Drawn::Clear, 0, 0,
     {grey(steps(33.3f)), grey(steps(33.6f)), grey(steps(34.3f))}, {1.0f, 1.0f, 1.0f}, {}},
};

// The image of an alpha mode: many colours, and for the blended modes an
// alpha that runs from clear to opaque (premultiplied).
RefPtr<dxdriver::EngineSurface> tintedImage(int alphaMode)
{
    RefPtr<dxdriver::EngineSurface> s = drawtest::solid(96, 64, 0, alphaMode);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const uint32_t a = alphaMode == 0 ? 255u : static_cast<uint32_t>(x * 255 / 95);
            const uint32_t r = static_cast<uint32_t>(40 + x * 2) * a / 255u;
            const uint32_t g = static_cast<uint32_t>(30 + y * 3) * a / 255u;
            const uint32_t b = static_cast<uint32_t>(200 - y) * a / 255u;
            drawtest::setPixel(*s, x, y, a << 24 | r << 16 | g << 8 | b);
        }
    }
    return s;
}

// An overlay of an uneven pattern: no shift by a pixel repeats it.
RefPtr<dxdriver::EngineSurface> patternOverlay()
{
    RefPtr<dxdriver::EngineSurface> overlay = drawtest::solid(160, 160, 0, engine::ALPHA_BLEND);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            drawtest::setPixel(*overlay, x, y, (x * x + 3 * y * y + x * y) % 11 < 5 ? 0xFFFFFFFFu : 0u);
    return overlay;
}

void drawTintCase(engine::DrawContext& dc, const TintCase& c, int frame, dxdriver::EngineSurface& background,
                  dxdriver::EngineSurface& image, dxdriver::EngineSurface& overlay)
{
    if (c.drawn != Drawn::Clear)
        dc.drawSurface(&background, 0, 0);
    dc.pushState();
    dc.getState().color = c.color[frame];
    dc.getState().alpha = c.alpha[frame];
    dc.getState().setColorMode(c.colorMode);
    switch (c.drawn) {
    case Drawn::Image:
        if (c.colorMode == engine::DrawState::kColorOverlay)
            dc.setOverlay(engine::Vector2f(c.overlayX[frame], 4.0f), &overlay);
        dc.drawSurface(&image, 40, 30);
        break;
    case Drawn::Fill:
        dc.fillRect(Recti(30, 20, 150, 90));
        break;
    case Drawn::Points:
        dc.drawRect(Recti(30, 20, 150, 90));
        dc.drawLine(engine::Vector2f(35.0f, 25.0f), engine::Vector2f(140.0f, 80.0f));
        dc.drawCircle(engine::Vector2f(90.0f, 55.0f), 20.0f);
        break;
    case Drawn::Clear:
        dc.clear();
        break;
    }
    dc.popState();
}

// A row's frames drawn both ways, one of its three states a frame.
struct TintFrames {
    const RefPtr<dxdriver::EngineSurface> background = drawtest::solid(kWidth, kHeight, 0xFF5A6470u);
    const RefPtr<dxdriver::EngineSurface> overlay = patternOverlay();
    const RefPtr<dxdriver::EngineSurface> image;
    SideBySide both;

    explicit TintFrames(const TintCase& c) : image(tintedImage(c.alphaMode)) {}

    std::vector<Recti> frame(const TintCase& c, int state)
    {
        return both.frame([&](engine::DrawContext& dc) { drawTintCase(dc, c, state, *background, *image, *overlay); });
    }
    // The whole redraw's picture.
    std::vector<uint32_t> picture() const
    {
        return {both.whole->getPixels(), both.whole->getPixels() + kWidth * kHeight};
    }
};

// Each draw's colour and opacity are compared as its pixel routine takes
// them: a change below that precision draws nothing and leaves the picture
// a whole redraw gives; a change of one step is drawn.
TEST(FrameRedraw, AColourOrOpacityChangeNoPixelShowsIsNotDrawnAndOneStepIs)
{
    for (const TintCase& c : kTintCases) {
        SCOPED_TRACE(c.name);
        TintFrames frames(c);
        EXPECT_EQ(areaOf(frames.frame(c, 0)), kWidth * kHeight);
        const std::vector<uint32_t> before = frames.picture();

        EXPECT_TRUE(frames.frame(c, 1).empty());
        EXPECT_EQ(frames.both.redraw.lastDrawCount(), 0);
        // The whole redraw with the changed state gives the same picture.
        EXPECT_TRUE(frames.picture() == before);

        EXPECT_FALSE(frames.frame(c, 2).empty());
        EXPECT_GT(frames.both.redraw.lastDrawCount(), 0);
        // The step shows: the case tests a change a pixel takes up.
        EXPECT_TRUE(frames.picture() != before);
        EXPECT_EQ(frames.both.redraw.mismatchedFrames(), 0);
    }
}

// Sweeping every row's colour and opacity from its first state towards its
// third, a fifth of a step of 8 bits (or of a pixel) a frame, across several
// steps: every frame equals a whole redraw (a change that shows is drawn),
// and most frames draw nothing. (Not every step a draw takes shows: a faded
// fill whose factor moves by one may leave every byte as it was.)
TEST(FrameRedraw, ColoursSweptInSmallStepsAlwaysMatchAWholeRedraw)
{
    for (const TintCase& c : kTintCases) {
        SCOPED_TRACE(c.name);
        float widest = std::fabs(c.overlayX[2] - c.overlayX[0]);
        for (float d : {c.color[2].r - c.color[0].r, c.color[2].g - c.color[0].g, c.color[2].b - c.color[0].b,
                        c.color[2].a - c.color[0].a, c.alpha[2] - c.alpha[0]})
            widest = std::max(widest, std::fabs(d) * 255.0f);
        TintFrames frames(c);
        int still = 0;
        constexpr int kFrames = 30;
        for (int f = 0; f < kFrames; ++f) {
            const float t = 0.2f * static_cast<float>(f) / widest;
            TintCase swept = c;
            auto mix = [t](float a, float b) { return a + (b - a) * t; };
            swept.color[0] = Color(mix(c.color[0].r, c.color[2].r), mix(c.color[0].g, c.color[2].g),
                                   mix(c.color[0].b, c.color[2].b), mix(c.color[0].a, c.color[2].a));
            swept.alpha[0] = mix(c.alpha[0], c.alpha[2]);
            swept.overlayX[0] = mix(c.overlayX[0], c.overlayX[2]);
            const std::vector<uint32_t> before = frames.picture();
            const bool drawn = !frames.frame(swept, 0).empty();
            const bool shows = frames.picture() != before;
            if (f > 0) {
                still += !drawn;
                EXPECT_TRUE(drawn || !shows) << "frame " << f;
            }
        }
        EXPECT_EQ(frames.both.redraw.mismatchedFrames(), 0);
        // About one frame in five crosses a step.
        EXPECT_GT(still, kFrames / 2);
    }
}

// While the sun runs in a hero level, the chapter darkens the sky layer and
// the land's backdrop (the building's snapshot) with the colour mode 3 colour
// (v, v, min(1.5v, 1)), v falling by about 0.0002 a frame. Compared as
// floats, both 800 x 600 draws were new in every frame and the whole frame
// was drawn each time; now only a frame where one of the colour's bytes
// steps draws them again. The game's own pictures: the sky ("skybg", drawn
// opaque) and the chapter 1 building's ground and base in a blended
// snapshot, a still pot and one moving over them.
class FrameRedrawOfGamePictures : public testsupport::HeadlessEngineTest {};

TEST_F(FrameRedrawOfGamePictures, RegressionADarkeningBackdropRedrewTheWholeHeroFrameEveryFrame)
{
    constexpr int kScreenWidth = 800;
    constexpr int kScreenHeight = 600;
    auto load = [](const char* name) {
        RefPtr<engine::Surface> s(dxdriver::loadSurfaceFromFile(std::string(VH_GAMEDATA_DIR) + "/" + name));
        EXPECT_GT(s->getWidth(), 0) << name;
        return s;
    };
    const RefPtr<engine::Surface> sky = load("images/backgrounds/sky.png");
    sky->setAlphaMode(0, 0);  // alphaType="none" in the sky's screen
    const RefPtr<engine::Surface> ground = load("images/building/ch1_ground.png");
    const RefPtr<engine::Surface> base = load("images/building/ch1_base_copper.png");
    const RefPtr<engine::Surface> pot = load("images/cells/pot.png");
    // The snapshot: clear where the building stands not, the building's
    // pieces at their places in the screen "ch1b".
    RefPtr<engine::Surface> snapshot(dxdriver::createBlankSurface(kScreenWidth, kScreenHeight));
    snapshot->setAlphaMode(engine::ALPHA_BLEND, 0);
    {
        RefPtr<dxdriver::DXDrawContext> dc(new dxdriver::DXDrawContext(snapshot.get()));
        dc->drawSurface(ground.get(), 330.0f, 500.0f);
        dc->drawSurface(base.get(), 450.0f, 370.0f);
    }

    auto duskBytes = [](float v) {
        const Color c = dusk(v);
        return std::array<int, 3>{static_cast<int>(c.r * 255.0f), static_cast<int>(c.g * 255.0f),
                                  static_cast<int>(c.b * 255.0f)};
    };
    SideBySide both(kScreenWidth, kScreenHeight);
    int wholeFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float v = 0.62f - 0.0002f * static_cast<float>(frame);
        const std::vector<Recti> areas = both.frame([&](engine::DrawContext& dc) {
            dc.pushState();
            dc.getState().setColorMode(3);
            dc.getState().color = dusk(v);
            dc.drawSurface(sky.get(), 0.0f, 0.0f);
            dc.drawSurface(snapshot.get(), 0.0f, 0.0f);
            dc.popState();
            dc.drawSurface(pot.get(), 300.0f, 260.0f);
            dc.drawSurface(pot.get(), 100.0f + 2.0f * static_cast<float>(frame), 320.0f);
        });
        if (frame == 0)
            continue;
        if (duskBytes(v) != duskBytes(0.62f - 0.0002f * static_cast<float>(frame - 1))) {
            EXPECT_EQ(areaOf(areas), kScreenWidth * kScreenHeight);
            ++wholeFrames;
        } else {
            // The moving pot's tiles only: 64 x 64 pixels and its reach, on 4 x 4 tiles.
            EXPECT_GT(areaOf(areas), 0);
            EXPECT_LE(areaOf(areas), 4 * 4 * dxdriver::FrameRedraw::kTileSize * dxdriver::FrameRedraw::kTileSize);
        }
    }
    // Three steps of red and green, four of blue, in 59 frames.
    EXPECT_GE(wholeFrames, 4);
    EXPECT_LE(wholeFrames, 7);
    EXPECT_EQ(both.redraw.mismatchedFrames(), 0);
}

} // namespace
