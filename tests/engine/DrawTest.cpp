// Drawing a tree: how components compose their transform, opacity, colour
// mode, smoothing, effect, overlay and exclude rectangle into the draw state,
// how clip panes clip, and that the clip region is restored on the way out.

#include "engine/ClipPane.h"
#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "tests/engine/SceneGraphHelpers.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::ClipPane;
using engine::Component;
using engine::Container;
using engine::DrawState;
using engine::Image;
using engine::Rect;
using engine::Vector2;
using scenetest::Leaf;
using testsupport::RecordingDrawContext;
using testsupport::TestSurface;

namespace {

using namespace scenetest::flags;
using scenetest::settle;

// Builds a leaf that records one fill over its own 0,0,w,h rectangle when drawn. The neverShown
// leaf, built without setFlags(V), records no draw.
Leaf* filler(const char* name, float w = 10, float h = 10)
{
    Leaf* leaf = new Leaf(name, w, h);
    leaf->setFlags(V);
    leaf->fillOnDraw = true;
    return leaf;
}

} // namespace

TEST(DrawCompose, ChildStateIsTheParentsWithScaledPositionAndMultipliedOpacity)
{
    RefPtr<Container> root = new Container;
    Container* parent = new Container;
    Leaf* child = filler("child");
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(10, 20);
    parent->setScale(2);
    parent->setAlpha(0.5f);
    parent->setRotation(0.25f);
    child->setPosition(3, 4);
    child->setScale(1, 3);
    child->setAlpha(0.5f);

    RecordingDrawContext dc;
    root->drawContent(&dc);
    ASSERT_EQ(dc.fills().size(), 1u) << dc.describe();
    const auto op = dc.fills()[0];
    // Worked numbers: the child origin is the parent position (10,20) plus the child position
    // (3,4) times the parent scale 2, giving (16,28). The 0.25 angle is only carried along;
    // without FLAG_ROTATED it does not turn the offset.
    EXPECT_EQ(op.origin, Vector2<float>(16, 28)) << "rotation is off: the angle does not turn positions";
    // Scales multiply: 2 × (1,3) gives (2,6), and the alphas 0.5 × 0.5 give 0.25.
    EXPECT_EQ(op.scale, Vector2<float>(2, 6));
    EXPECT_FLOAT_EQ(op.angle, 0.25f);
    EXPECT_FLOAT_EQ(op.alpha, 0.25f);
    EXPECT_EQ(op.rect, Rect<int>(0, 0, 10, 10));
    // After the draw, every pushed state has been popped, leaving only the first state at the
    // origin.
    EXPECT_EQ(dc.getStateCount(), 1);
    EXPECT_EQ(dc.getState().origin, Vector2<float>(0, 0));
}

TEST(DrawCompose, RotatedFlagTurnsPositionsByTheAccumulatedAngle)
{
    RefPtr<Container> root = new Container;
    Container* parent = new Container;
    Leaf* child = filler("child");
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(10, 20);
    parent->setScale(2);
    parent->setRotation(static_cast<float>(M_PI / 2));
    child->setPosition(3, 4);
    child->setFlags(Component::FLAG_ROTATED);

    RecordingDrawContext dc;
    root->drawContent(&dc);
    ASSERT_EQ(dc.fills().size(), 1u);
    const auto op = dc.fills()[0];
    EXPECT_TRUE(op.rotationOn);
    // With FLAG_ROTATED, the scaled offset (6,8) is turned by π/2 to (-8,6), giving (10-8, 20+6) =
    // (2,26).
    EXPECT_NEAR(op.origin.x, 10 - 8, 1e-4);
    EXPECT_NEAR(op.origin.y, 20 + 6, 1e-4);
    EXPECT_TRUE(dc.isRotationOn()) << "stays on for the rest of the context's use";
}

TEST(DrawCompose, OpacityIsClampedAndZeroOpacityIsNotDrawn)
{
    RefPtr<Container> root = new Container;
    Leaf* bright = filler("bright");
    Leaf* gone = filler("gone");
    root->addChild(bright);
    root->addChild(gone);
    bright->setAlpha(3.0f);
    gone->setAlpha(0.0f);
    RecordingDrawContext dc;
    root->drawContent(&dc);
    ASSERT_EQ(dc.fills().size(), 1u);
    // An alpha of 3 is clamped to 1. The zero-alpha leaf is skipped entirely and does not record a
    // transparent fill.
    EXPECT_FLOAT_EQ(dc.fills()[0].alpha, 1.0f);
    EXPECT_EQ(gone->draws, 0);
}

TEST(DrawCompose, OnlyVisibleDrawableComponentsDraw)
{
    RefPtr<Container> root = new Container;
    Leaf* shown = filler("shown");
    Leaf* hidden = filler("hidden");
    Leaf* neverShown = new Leaf("never", 5, 5);
    root->addChild(shown);
    root->addChild(hidden);
    root->addChild(neverShown);
    hidden->setVisible(false);
    RecordingDrawContext dc;
    root->drawContent(&dc);
    EXPECT_EQ(shown->draws, 1);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(neverShown->draws, 0) << "0x1 was never set";
}

TEST(DrawCompose, ColourModeColourOverlaySmoothingAndEffectReachTheState)
{
    RefPtr<Container> root = new Container;
    Container* tinted = new Container;
    Leaf* inherits = filler("inherits");
    Leaf* own = filler("own");
    root->addChild(tinted);
    tinted->addChild(inherits);
    tinted->addChild(own);
    tinted->setColorMode(DrawState::kColorAdd);
    tinted->setColor(engine::Color(1, 0, 0, 0.5f));
    tinted->setSmoothing(true);
    RefPtr<scenetest::ClockFx> fx = new scenetest::ClockFx;
    tinted->setEffect(fx.get());
    RefPtr<TestSurface> overlay = new TestSurface(4, 4, "overlay");
    own->setColorMode(DrawState::kColorOverlay);
    own->setColor(0, 1, 0);
    own->setOverlay(overlay.get(), Vector2<float>(7, 8));
    own->setSmoothing(false);

    RecordingDrawContext dc;
    root->drawContent(&dc);
    ASSERT_EQ(dc.fills().size(), 2u);
    const auto a = dc.fills()[0];
    EXPECT_EQ(a.colorMode, DrawState::kColorAdd);
    EXPECT_EQ(a.color, engine::Color(1, 0, 0, 0.5f));
    // "inherits" sets nothing of its own, so the parent's colour mode, colour, smoothing and
    // effect all reach its fill.
    EXPECT_TRUE(a.flags & DrawState::kSmoothing);
    EXPECT_EQ(a.effect, fx.get());
    const auto b = dc.fills()[1];
    EXPECT_EQ(b.colorMode, DrawState::kColorOverlay);
    // setColor with three values gives an alpha of 1.
    EXPECT_EQ(b.color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(b.overlay, overlay.get());
    EXPECT_FALSE(b.flags & DrawState::kSmoothing) << "an explicit off overrides the inherited smoothing";
    // The effect is still inherited even though "own" overrides its colour mode, colour, overlay
    // and smoothing.
    EXPECT_EQ(b.effect, fx.get());
}

TEST(DrawCompose, OverlayModeWithoutAnOverlaySurfaceReadsAsMultiply)
{
    RecordingDrawContext dc;
    dc.getState().setColorMode(DrawState::kColorOverlay);
    // The overlay colour mode reads as multiply until an overlay surface is set.
    EXPECT_EQ(dc.getColorMode(), DrawState::kColorMultiply);
    RefPtr<TestSurface> overlay = new TestSurface(1, 1);
    dc.setOverlay(Vector2<float>(1, 2), overlay.get());
    EXPECT_EQ(dc.getColorMode(), DrawState::kColorOverlay);
    EXPECT_EQ(dc.getState().overlayOffset, Vector2<float>(1, 2));
    // A count of 2 is the test's RefPtr plus the reference held by the draw state.
    EXPECT_EQ(overlay->getRefCount(), 2);
}

TEST(DrawCompose, ExcludeRectangleCutsTheSubtreeAndEndsWithThePop)
{
    RefPtr<Container> root = new Container;
    Container* cut = new Container;
    Leaf* inside = filler("inside");
    Leaf* after = filler("after");
    Leaf* empty = filler("empty");
    root->addChild(cut);
    cut->addChild(inside);
    root->addChild(after);
    root->addChild(empty);
    cut->setExcludeRect(Rect<int>(10, 10, 20, 20));
    empty->setExcludeRect(Rect<int>(10, 10, 10, 20));  // zero width: nothing

    RecordingDrawContext dc;
    root->drawContent(&dc);
    const auto fills = dc.fills();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].clipCount, 2);
    // Rects are left, top, right, bottom. The hole 10..20 becomes four rectangles reaching ±50000:
    // the band above y 10, the band below y 20, and the left and right strips between them.
    EXPECT_EQ(fills[0].clip, (std::vector<Rect<int>>{{-50000, -50000, 50000, 10},
                                                      {-50000, 20, 50000, 50000},
                                                      {-50000, 10, 10, 20},
                                                      {20, 10, 50000, 20}}));
    // The exclusion ends when the cut container's state is popped, so later siblings draw
    // unclipped. The zero-width rectangle on "empty" adds no clip at all.
    EXPECT_TRUE(fills[1].unclipped);
    EXPECT_TRUE(fills[2].unclipped);
    EXPECT_TRUE(dc.getClipRegion().isUnclipped());
}

TEST(DrawCompose, ClipPaneClipsItsChildrenOnlyAndRestoresTheRegion)
{
    RefPtr<engine::Scene> scene = new engine::Scene;
    Container* panel = new Container;
    ClipPane* pane = new ClipPane;
    Leaf* clipped = filler("clipped");
    Leaf* sibling = filler("sibling");
    scene->addChild(panel);
    panel->addChild(pane);
    pane->addChild(clipped);
    panel->addChild(sibling);
    panel->setPosition(100, 50);
    pane->setPosition(10, 5);
    pane->setLocalBounds(0, 0, 40.7f, 30);
    settle(scene.get());

    RecordingDrawContext dc;
    dc.clip(engine::ClipRegion::kIntersect, Rect<int>(0, 0, 800, 600));  // a clip already in force
    scene->drawContent(&dc);
    const auto fills = dc.fills();
    ASSERT_EQ(fills.size(), 2u);
    // The pane's origin is (100+10, 50+5). Its width of 40.7 is cut to 40, giving the clip
    // 110..150 by 55..85 inside the 800×600 clip already in force.
    EXPECT_EQ(fills[0].origin, Vector2<float>(110, 55));
    EXPECT_EQ(fills[0].clip, (std::vector<Rect<int>>{{110, 55, 150, 85}}));
    // The sibling outside the pane sees only the clip set before drawing, and the region count
    // returns to 1.
    EXPECT_EQ(fills[1].clip, (std::vector<Rect<int>>{{0, 0, 800, 600}}));
    EXPECT_EQ(dc.getClipRegion().getCount(), 1);
}

TEST(DrawCompose, NestedPaneAndExcludeUnwindLevelByLevel)
{
    RefPtr<engine::Scene> scene = new engine::Scene;
    ClipPane* outer = new ClipPane;
    ClipPane* inner = new ClipPane;
    Leaf* deep = filler("deep");
    Leaf* middle = filler("middle");
    scene->addChild(outer);
    outer->addChild(inner);
    inner->addChild(deep);
    outer->addChild(middle);
    outer->setLocalBounds(0, 0, 100, 100);
    inner->setLocalBounds(50, 50, 200, 200);
    deep->setExcludeRect(Rect<int>(60, 60, 70, 70));

    RecordingDrawContext dc;
    scene->drawContent(&dc);
    const auto fills = dc.fills();
    ASSERT_EQ(fills.size(), 2u);
    // The inner bounds 50..200 meet the outer 0..100 in the square 50..100, and deep's 60..70
    // exclusion cuts a hole in it.
    EXPECT_EQ(fills[0].clipCount, 4);
    EXPECT_EQ(fills[0].clip.size(), 4u) << "the 50..100 square around a 60..70 hole";
    // middle is a child of outer only, so it sees just the outer bounds.
    EXPECT_EQ(fills[1].clip, (std::vector<Rect<int>>{{0, 0, 100, 100}}));
    EXPECT_TRUE(dc.getClipRegion().isUnclipped());
}

TEST(DrawCompose, SceneDrawsChildrenIntoTheFirstStateWithoutItsOwnTransform)
{
    RefPtr<engine::Scene> scene = new engine::Scene;
    scene->setPosition(300, 300);
    scene->setScale(5);
    scene->setAlpha(0.1f);
    scene->addChild(filler("top"));
    RecordingDrawContext dc;
    scene->drawContent(&dc);
    ASSERT_EQ(dc.fills().size(), 1u);
    // The scene's own position, scale and alpha are not applied to its children.
    EXPECT_EQ(dc.fills()[0].origin, Vector2<float>(0, 0));
    EXPECT_EQ(dc.fills()[0].scale, Vector2<float>(1, 1));
    EXPECT_FLOAT_EQ(dc.fills()[0].alpha, 1.0f);
}

// --- images -------------------------------------------------------------------------------

TEST(ImageDraw, WholeSurfaceOrSourceRectangleAtTheOrigin)
{
    RefPtr<TestSurface> surface = new TestSurface(32, 16, "sheet");
    RefPtr<Container> root = new Container;
    Image* whole = new Image(surface.get());
    Image* part = new Image(surface.get());
    part->setSourceRect(Rect<int>(8, 0, 16, 8));
    root->addChild(whole);
    root->addChild(part);
    part->setPosition(5, 6);

    RecordingDrawContext dc;
    root->drawContent(&dc);
    const auto blits = dc.blits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].surface, surface.get());
    // An image without a source rectangle blits the whole 32×16 surface.
    EXPECT_EQ(blits[0].source, Rect<int>(0, 0, 32, 16));
    EXPECT_EQ(blits[0].at(), Vector2<float>(0, 0));
    EXPECT_EQ(blits[1].source, Rect<int>(8, 0, 16, 8));
    EXPECT_EQ(blits[1].at(), Vector2<float>(5, 6));
}

TEST(ImageDraw, MarkedOnlyDrawsMarkedImages)
{
    RefPtr<TestSurface> surface = new TestSurface(4, 4);
    RefPtr<Container> root = new Container;
    Image* plain = new Image(surface.get());
    Image* marked = new Image(surface.get());
    marked->setFlags(Component::FLAG_MARKED);
    root->addChild(plain);
    root->addChild(marked);
    RecordingDrawContext dc;
    dc.setMarkedOnly(true);
    root->drawContent(&dc);
    // With marked-only on, only the image carrying FLAG_MARKED blits. clearOps empties the record
    // before the second pass, so its count of 2 covers that pass alone.
    EXPECT_EQ(dc.blits().size(), 1u);
    dc.setMarkedOnly(false);
    dc.clearOps();
    root->drawContent(&dc);
    EXPECT_EQ(dc.blits().size(), 2u);
}

// --- the state stack ------------------------------------------------------------------------

TEST(DrawStateStack, PopCutsTheClipBackAndNeverRemovesTheFirstState)
{
    RecordingDrawContext dc;
    dc.pushState();
    dc.clip(engine::ClipRegion::kIntersect, Rect<int>(0, 0, 10, 10));
    dc.pushState();
    dc.clip(engine::ClipRegion::kSubtract, Rect<int>(2, 2, 4, 4));
    // Each pushed state owns the clips added after it, so each pop removes one.
    EXPECT_EQ(dc.getClipRegion().getCount(), 2);
    dc.popState();
    EXPECT_EQ(dc.getClipRegion().getCount(), 1);
    dc.popState();
    EXPECT_TRUE(dc.getClipRegion().isUnclipped());
    // Extra pops leave the first state in place.
    dc.popState();
    dc.popState();
    EXPECT_EQ(dc.getStateCount(), 1);
}

TEST(DrawStateStack, TranslateTurnsOnlyWhileRotationIsOn)
{
    RecordingDrawContext dc;
    dc.getState().angle = static_cast<float>(M_PI);
    dc.translate(10, 5);
    // With rotation off, translate simply adds (10,5) despite the angle of π.
    EXPECT_EQ(dc.getState().origin, Vector2<float>(10, 5));
    dc.setRotationOn(true);
    dc.translate(10, 5);
    // With rotation on, (10,5) turned by π is (-10,-5), which brings the origin back to 0.
    EXPECT_NEAR(dc.getState().origin.x, 0, 1e-4);
    EXPECT_NEAR(dc.getState().origin.y, 0, 1e-4);
    dc.setOrigin(1, 2);
    // setOrigin replaces the origin and also turns it: (1,2) by π gives (-1,-2).
    EXPECT_NEAR(dc.getState().origin.x, -1, 1e-4);
    EXPECT_NEAR(dc.getState().origin.y, -2, 1e-4);
}

TEST(DrawStateStack, PushedStatesHoldTheirOwnReferences)
{
    RefPtr<TestSurface> overlay = new TestSurface(1, 1);
    {
        RecordingDrawContext dc;
        dc.setOverlay(Vector2<float>(), overlay.get());
        dc.pushState();
        dc.pushState();
        // 4 references: the test, the current state and two pushed copies. The pop drops one, and
        // destroying the context drops the rest.
        EXPECT_EQ(overlay->getRefCount(), 4);
        dc.popState();
        EXPECT_EQ(overlay->getRefCount(), 3);
    }
    EXPECT_EQ(overlay->getRefCount(), 1);
}

TEST(DrawStateStack, FlagFieldsPackIntoTheirBits)
{
    DrawState s;
    s.setHAlign(2);
    s.setVAlign(1);
    s.setSmoothing(true);
    s.setColorMode(5);
    // hAlign 2 sits in the low bits as 0x2, vAlign 1 is shifted to 0x4, smoothing is 0x10, and
    // colour mode 5 starts at bit 5, making 0xA0.
    EXPECT_EQ(s.flags, 0x2u | 0x4u | 0x10u | (5u << 5));
    EXPECT_EQ(s.getHAlign(), 2);
    EXPECT_EQ(s.getVAlign(), 1);
    EXPECT_EQ(s.getColorModeField(), 5);
    s.setColorMode(0);
    // Setting colour mode 0 clears only the colour mode bits, leaving 0x2 | 0x4 | 0x10.
    EXPECT_EQ(s.flags, 0x16u);
}

TEST(DrawStateStack, RectangleShortcutsTruncate)
{
    RecordingDrawContext dc;
    dc.fillRect(10.9f, 4.2f);
    dc.drawRect(3.5f, 2.99f);
    ASSERT_EQ(dc.ops().size(), 2u);
    // The sizes are truncated rather than rounded: 10.9 becomes 10, and 2.99 becomes 2.
    EXPECT_EQ(dc.ops()[0].rect, Rect<int>(0, 0, 10, 4));
    EXPECT_EQ(dc.ops()[1].kind, RecordingDrawContext::Kind::DrawRect);
    EXPECT_EQ(dc.ops()[1].rect, Rect<int>(0, 0, 3, 2));
}
