// What the draw context leaves in its target: the blit-mode debug colours,
// the primitives through the draw state, the alpha darkening over the clip
// region, clear, failed locks, and the clipping of clip panes and exclude
// rectangles.
#include "dxdriver/BlitMode.h"
#include "dxdriver/BlitModeDebug.h"
#include "dxdriver/DXDrawContext.h"
#include "dxdriver/PixelMath.h"
#include "engine/ClipPane.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "tests/dxdriver/DrawTestUtil.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dxdriver::BlitMode;
using dxdriver::DXDrawContext;
using dxdriver::EngineSurface;
using drawtest::hex;
using drawtest::pixelAt;
using drawtest::solid;
using engine::ClipRegion;
using engine::Color;
using engine::Recti;
using engine::Vector2;

// The fixture's target starts in this colour; most tests count the pixels that no longer have it.
constexpr uint32_t kBackground = 0xFF202020u;

// The pixels of the target that differ from the background, as a count.
int changedPixels(const EngineSurface& s, uint32_t background = kBackground)
{
    // Counts over the whole surface, so a draw that spills anywhere outside its expected area
    // changes the total.
    int n = 0;
    for (int y = 0; y < s.getHeight(); ++y)
        for (int x = 0; x < s.getWidth(); ++x)
            n += pixelAt(s, x, y) != background;
    return n;
}

class DrawPixels : public ::testing::Test {
protected:
    // The blit-mode debug switch is set off both before and after each test, so a test that turns
    // it on cannot colour the draws of the next one.
    DrawPixels() : target_(solid(60, 40, kBackground)), dc_(target_.get()) { dxdriver::setBlitModeDebug(false); }
    ~DrawPixels() override { dxdriver::setBlitModeDebug(false); }

    uint32_t at(int x, int y) const { return pixelAt(*target_, x, y); }

    RefPtr<EngineSurface> target_;
    // Declared after target_ so that target_ already holds the surface when dc_ is constructed
    // from it.
    DXDrawContext dc_;
};

// The last argument of solid picks the alpha mode: 0 gives Opaque, 2 gives AlphaBlend and 3 gives
// AlphaAdd; a blend drawn at alpha 0.5 gives AlphaBlendFaded.
TEST_F(DrawPixels, DebugSwitchFillsEachDrawInItsModeColour)
{
    RefPtr<EngineSurface> opaque = solid(10, 10, 0xFF123456u, 0);
    RefPtr<EngineSurface> blend = solid(10, 10, 0x80102030u, 2);
    RefPtr<EngineSurface> additive = solid(10, 10, 0x80102030u, 3);
    dc_.setShowBlitModes(true);
    dc_.drawSurface(opaque.get(), 0, 0);
    dc_.drawSurface(blend.get(), 20, 0);
    dc_.getState().alpha = 0.5f;
    dc_.drawSurface(additive.get(), 40, 0);
    dc_.drawSurface(blend.get(), 40, 20);
    dc_.getState().alpha = 1.0f;
    dc_.getState().scale = {2.0f, 1.0f};
    dc_.drawSurface(opaque.get(), 0, 20);

    EXPECT_EQ(hex(at(0, 0)), hex(dxdriver::blitModeDebugColor(BlitMode::Opaque)));
    EXPECT_EQ(hex(at(9, 9)), hex(dxdriver::blitModeDebugColor(BlitMode::Opaque)));
    EXPECT_EQ(hex(at(25, 5)), hex(dxdriver::blitModeDebugColor(BlitMode::AlphaBlend)));
    EXPECT_EQ(hex(at(45, 5)), hex(dxdriver::blitModeDebugColor(BlitMode::AlphaAdd)));
    EXPECT_EQ(hex(at(45, 25)), hex(dxdriver::blitModeDebugColor(BlitMode::AlphaBlendFaded)));
    // A horizontal scale of 2 makes the 10-wide image cover x 0 to 19, so x 20 on the same row
    // stays background.
    EXPECT_EQ(hex(at(19, 29)), hex(dxdriver::blitModeDebugColor(BlitMode::Opaque))) << "scaled to 20 wide";
    EXPECT_EQ(at(10, 0), kBackground);
    EXPECT_EQ(at(20, 30), kBackground);
    // Four 10 by 10 draws and one draw scaled to 20 by 10 give 4 * 100 + 200 = 600 changed pixels.
    EXPECT_EQ(changedPixels(*target_), 5 * 100 + 100);

    // Off again: the images themselves.
    dc_.setShowBlitModes(false);
    dc_.getState().scale = {1.0f, 1.0f};
    dc_.drawSurface(opaque.get(), 0, 0);
    EXPECT_EQ(hex(at(5, 5)), "FF123456");
}

TEST_F(DrawPixels, DebugFillsStayInsideTheClipRectangles)
{
    RefPtr<EngineSurface> opaque = solid(10, 10, 0xFF123456u, 0);
    dc_.setShowBlitModes(true);
    dc_.clip(ClipRegion::kUnion, Recti(0, 0, 5, 40));
    dc_.clip(ClipRegion::kUnion, Recti(8, 3, 20, 40));
    dc_.drawSurface(opaque.get(), 0, 0);
    const uint32_t colour = dxdriver::blitModeDebugColor(BlitMode::Opaque);
    EXPECT_EQ(at(4, 0), colour);
    EXPECT_EQ(at(5, 5), kBackground);
    EXPECT_EQ(at(8, 2), kBackground);
    EXPECT_EQ(at(9, 3), colour);
    // The image's 10 by 10 square meets the first rectangle in columns 0 to 4 and rows 0 to 9,
    // which is 50 pixels. It meets the second in columns 8 and 9 and rows 3 to 9, which is 14
    // pixels.
    EXPECT_EQ(changedPixels(*target_), 5 * 10 + 2 * 7);
}

TEST_F(DrawPixels, ImagesLandAtTheirPivotThroughOriginAndClip)
{
    RefPtr<EngineSurface> image = solid(6, 4, 0xFF00FF00u, 0);
    image->setPivot(3, 2);
    dc_.translate(10, 10);
    dc_.clip(ClipRegion::kIntersect, Recti(0, 0, 30, 9));  // cuts the lowest row
    // Position 10.6, 9.6 becomes 10, 9 with the fractions dropped. Subtracting the pivot gives
    // top-left (7, 7). The 4 rows 7 to 10 are cut by the clip's bottom edge at y 9, which is in
    // target pixels. That keeps 2 rows of 6.
    dc_.drawSurface(image.get(), 0.6f, -0.4f);               // aligned: (10, 9) after the origin
    EXPECT_EQ(at(7, 7), 0xFF00FF00u);
    EXPECT_EQ(at(12, 8), 0xFF00FF00u);
    EXPECT_EQ(at(13, 8), kBackground);
    EXPECT_EQ(at(6, 8), kBackground);
    EXPECT_EQ(at(7, 6), kBackground);
    EXPECT_EQ(changedPixels(*target_), 6 * 2);
}

TEST_F(DrawPixels, RectanglesMoveWithTheOriginAndIgnoreTheClip)
{
    dc_.clip(ClipRegion::kSubtract, Recti(0, 0, 60, 40));  // would hide any image
    dc_.getState().color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    dc_.translate(50.9f, 30.2f);
    dc_.fillRect(Recti(0, 0, 20, 20));  // cut at the target's corner
    // The colour's 0.5 green comes out as 0x7F, since 127.5 is truncated.
    EXPECT_EQ(hex(at(50, 30)), "FFFF7F00");
    EXPECT_EQ(hex(at(59, 39)), "FFFF7F00");
    EXPECT_EQ(changedPixels(*target_), 10 * 10);

    dc_.setOrigin(2, 2);
    dc_.getState().color = Color(0.0f, 0.0f, 1.0f, 1.0f);
    dc_.drawRect(4.9f, 3.0f);  // (0, 0, 4, 3) outline at (2, 2)
    EXPECT_EQ(at(2, 2), 0xFF0000FFu);
    EXPECT_EQ(at(5, 4), 0xFF0000FFu);
    EXPECT_EQ(at(3, 3), kBackground);
    EXPECT_EQ(at(6, 2), kBackground);
    // A 4 by 3 outline has 12 pixels, minus the 2 interior ones, giving 10. The width 4.9 is
    // truncated to 4.
    EXPECT_EQ(changedPixels(*target_), 100 + 10);
}

TEST_F(DrawPixels, PrimitiveOpacityIsClampedToOneAndZero)
{
    dc_.getState().color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    dc_.getState().alpha = 3.0f;
    dc_.fillRect(Recti(0, 0, 2, 2));
    dc_.drawLine({0, 5}, {4, 5});
    dc_.getState().alpha = -1.0f;
    dc_.fillRect(Recti(10, 0, 12, 2));
    dc_.drawLine({10, 5}, {14, 5});
    dc_.drawCircle({30, 20}, 5);
    EXPECT_EQ(at(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(at(3, 5), 0xFFFFFFFFu);
    // Alpha 3 draws fully opaque: 4 square pixels and 4 line pixels, the end point excluded. With
    // alpha -1, the rectangle, line and circle leave nothing.
    EXPECT_EQ(changedPixels(*target_), 4 + 4);
}

TEST_F(DrawPixels, LinesAndCirclesDrawOnlyWhenWhollyInside)
{
    dc_.getState().color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    dc_.drawLine({0, 0}, {10, 0});
    EXPECT_EQ(at(9, 0), 0xFFFFFFFFu);
    EXPECT_EQ(at(10, 0), kBackground) << "the end point is not plotted";
    EXPECT_EQ(changedPixels(*target_), 10);

    dc_.drawLine({50, 10}, {60, 10});  // touches x = width
    dc_.translate(-1, 0);
    dc_.drawLine({0, 20}, {10, 20});   // starts left of the target
    dc_.drawCircle({5, 30}, 5);        // centre x - radius = -1
    dc_.setOrigin(0, 0);
    // A line ending at x = width, a line starting at x = -1 and a circle reaching x = -1 are all
    // skipped, so only the first 10 pixels stay changed.
    EXPECT_EQ(changedPixels(*target_), 10);

    dc_.drawCircle({30, 20}, 5);
    EXPECT_EQ(at(30, 25), 0xFFFFFFFFu);
    EXPECT_EQ(at(35, 20), 0xFFFFFFFFu);
    EXPECT_EQ(at(30, 20), kBackground);
    // The circle is an outline of more than 20 pixels; its centre is left untouched.
    EXPECT_GT(changedPixels(*target_), 10 + 20);
}

TEST_F(DrawPixels, CompositeRegionDarkensOnlyTheClipRectangles)
{
    RefPtr<EngineSurface> target = solid(20, 10, 0x80C86440u);  // alpha 128, red 200
    DXDrawContext dc(target.get());
    dc.translate(5, 5);  // the origin plays no part
    dc.clip(ClipRegion::kUnion, Recti(-4, 2, 3, 4));
    dc.clip(ClipRegion::kUnion, Recti(15, 8, 40, 40));
    dc.compositeRegion();
    const uint32_t dark = dxdriver::packBgra(dxdriver::mulDiv255(0x40, 127), dxdriver::mulDiv255(0x64, 127),
                                             dxdriver::mulDiv255(200, 127), 128);
    // Each colour byte is scaled by 127/255 and rounded, and alpha 128 is kept: red 200 * 127 /
    // 255 = 99.6, which gives 100.
    EXPECT_EQ((dark >> 16) & 0xFF, 100u);
    int darkened = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = (x < 3 && y >= 2 && y < 4) || (x >= 15 && y >= 8);
            EXPECT_EQ(hex(pixelAt(*target, x, y)), hex(inside ? dark : 0x80C86440u)) << x << "," << y;
            darkened += inside;
        }
    // The first rectangle, cut to the target, covers columns 0 to 2 and rows 2 and 3, which is 6
    // pixels. The second covers columns 15 to 19 and rows 8 and 9, which is 10 pixels.
    EXPECT_EQ(darkened, 6 + 10);

    // Unclipped: the whole target; a region that leaves nothing: none of it.
    RefPtr<EngineSurface> whole = solid(4, 4, 0xFFFFFFFFu);
    DXDrawContext all(whole.get());
    all.compositeRegion();
    // With no clip at all, every pixel of the white target ends as 0xFF000000.
    EXPECT_EQ(changedPixels(*whole, 0xFF000000u), 0);
    RefPtr<EngineSurface> none = solid(4, 4, 0xFFFFFFFFu);
    DXDrawContext nothing(none.get());
    nothing.clip(ClipRegion::kUnion, Recti(0, 0, 4, 4));
    nothing.clip(ClipRegion::kSubtract, Recti(0, 0, 4, 4));
    nothing.compositeRegion();
    // Subtracting the same rectangle leaves an empty region, so every pixel stays white.
    EXPECT_EQ(changedPixels(*none, 0xFFFFFFFFu), 0);
}

TEST_F(DrawPixels, ClearFillsTheWholeTargetWhateverTheOriginAndClip)
{
    dc_.translate(20, 20);
    dc_.clip(ClipRegion::kIntersect, Recti(0, 0, 5, 5));
    dc_.getState().color = Color(0.0f, 1.0f, 0.0f, 0.5f);
    dc_.clear();
    // Every pixel takes the colour with its own alpha, 0.5 becoming 0x7F, whatever the origin and
    // clip are.
    EXPECT_EQ(changedPixels(*target_, 0x7F00FF00u), 0);
}

// A surface whose locks fail.
class LocklessSurface : public EngineSurface {
public:
    // Both lock overloads fail, so each draw into or from this surface gets a null lock.
    engine::SurfaceLock* lock() override { return nullptr; }
    engine::SurfaceLock* lock(const Recti&) override { return nullptr; }
};

TEST_F(DrawPixels, AFailedLockDrawsNothing)
{
    RefPtr<LocklessSurface> target(new LocklessSurface);
    target->setSize(10, 10);
    RefPtr<EngineSurface> image = solid(4, 4, 0xFFFFFFFFu);
    DXDrawContext dc(target.get());
    dc.getState().color = Color(1, 1, 1, 1);
    dc.drawSurface(image.get());
    dc.fillRect(Recti(0, 0, 5, 5));
    dc.drawRect(Recti(0, 0, 5, 5));
    dc.drawLine({0, 0}, {5, 5});
    dc.drawCircle({5, 5}, 2);
    dc.compositeRegion();
    // Each primitive and the region darkening are checked, and no pixel of the unlockable target
    // differs from zero.
    EXPECT_EQ(changedPixels(*target, 0u), 0);

    // The same for an image that cannot be locked, and for an empty target.
    RefPtr<LocklessSurface> lockless(new LocklessSurface);
    lockless->setSize(4, 4);
    dc_.drawSurface(lockless.get());
    EXPECT_EQ(changedPixels(*target_), 0);
    // This surface has no size set; the draws on it carry no expectation, and the test passes when
    // they return.
    RefPtr<EngineSurface> empty(new EngineSurface);
    DXDrawContext onEmpty(empty.get());
    onEmpty.drawSurface(image.get());
    onEmpty.fillRect(Recti(0, 0, 5, 5));
    onEmpty.compositeRegion();
}

class DrawTree : public testsupport::HeadlessEngineTest {};

TEST_F(DrawTree, ClipPanesAndExcludeRectanglesClipTheirSubtreeOnly)
{
    RefPtr<engine::Scene> scene = new engine::Scene;
    scene->setFlags(engine::Component::FLAG_VISIBLE);
    RefPtr<EngineSurface> red = solid(40, 40, 0xFFFF0000u);
    RefPtr<EngineSurface> green = solid(30, 30, 0xFF00FF00u);
    RefPtr<EngineSurface> blue = solid(10, 10, 0xFF0000FFu);

    engine::ClipPane* pane = new engine::ClipPane("pane");
    pane->setFlags(engine::Component::FLAG_VISIBLE);
    scene->addChild(pane);
    pane->setPosition(10, 10);
    pane->setLocalBounds(0, 0, 20, 20);
    engine::Image* inPane = new engine::Image(red.get());
    inPane->setPosition(-5, -5);
    pane->addChild(inPane);

    engine::Image* excluded = new engine::Image(green.get());
    excluded->setPosition(35, 0);
    excluded->setExcludeRect(Recti(40, 5, 50, 15));  // target pixels
    scene->addChild(excluded);

    engine::Image* after = new engine::Image(blue.get());
    after->setPosition(0, 30);
    scene->addChild(after);

    engine::UpdateContext update;
    // The scene is updated before drawing, as buildSceneTree also does for its tree.
    scene->update(&update);

    RefPtr<EngineSurface> target = solid(80, 50, kBackground);
    DXDrawContext dc(target.get());
    scene->drawContent(&dc);

    auto at = [&](int x, int y) { return hex(pixelAt(*target, x, y)); };
    EXPECT_EQ(at(10, 10), "FFFF0000");
    EXPECT_EQ(at(29, 29), "FFFF0000");
    EXPECT_EQ(at(9, 10), hex(kBackground)) << "left of the pane";
    EXPECT_EQ(at(30, 20), hex(kBackground)) << "right of the pane";
    EXPECT_EQ(at(7, 25), hex(kBackground)) << "the red image reaches here, the pane does not";
    EXPECT_EQ(at(35, 0), "FF00FF00");
    EXPECT_EQ(at(39, 10), "FF00FF00");
    EXPECT_EQ(at(40, 5), hex(kBackground)) << "excluded";
    EXPECT_EQ(at(49, 14), hex(kBackground)) << "excluded";
    EXPECT_EQ(at(50, 14), "FF00FF00");
    EXPECT_EQ(at(0, 30), "FF0000FF") << "drawn after the pane, unclipped";
    EXPECT_EQ(at(9, 39), "FF0000FF");
    // The pane clips the red image to its 20 by 20 square, which is 400 pixels. The green 30 by 30
    // loses the 10 by 10 excluded rectangle, leaving 800. The blue square adds 100, and none of
    // these overlap.
    EXPECT_EQ(changedPixels(*target), 20 * 20 + 30 * 30 - 10 * 10 + 10 * 10);
    // After the tree is drawn, the pane's clip has been undone and the state stack holds one entry
    // again.
    EXPECT_TRUE(dc.getClipRegion().isUnclipped());
    EXPECT_EQ(dc.getStateCount(), 1);
}

} // namespace
