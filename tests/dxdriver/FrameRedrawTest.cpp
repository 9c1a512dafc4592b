// Drawing only what changed: frame after frame, a picture drawn through
// FrameRedraw (a recorded list, drawn again where it differs from the last
// one) must equal the same draws made straight into a surface, and a frame
// that changes nothing draws nothing.
#include "dxdriver/DXDrawContext.h"
#include "dxdriver/FrameRedraw.h"
#include "engine/ClipRegion.h"
#include "engine/RefPtr.h"
#include "tests/dxdriver/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    RefPtr<dxdriver::EngineSurface> whole = drawtest::solid(kWidth, kHeight, 0xFF000000u);
    RefPtr<dxdriver::EngineSurface> changed = drawtest::solid(kWidth, kHeight, 0xFF000000u);
    dxdriver::FrameRedraw redraw;

    SideBySide() { redraw.setChecking(true); }

    // Draws the frame both ways and expects the same picture; the areas
    // FrameRedraw drew again.
    std::vector<Recti> frame(const std::function<void(engine::DrawContext&)>& draw)
    {
        {
            RefPtr<dxdriver::DXDrawContext> direct(new dxdriver::DXDrawContext(whole.get()));
            draw(*direct);
        }
        draw(*redraw.beginFrame(kWidth, kHeight));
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

} // namespace
