// The freezable container: caching its visible children in one surface,
// reusing the cache while their box stays, rebuilding it when it grows, and
// standing still while frozen.

#include "engine/ComponentStats.h"
#include "engine/Modifier.h"
#include "engine/UpdateContext.h"
#include "resources/FreezableContainer.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Rect;
using engine::Vector2;
using testsupport::RecordingDrawContext;
using testsupport::TestSurface;

namespace {

// A leaf that fills its box and counts its updates.
class Patch : public engine::Component {
public:
    Patch(float x, float y, float w, float h) : w_(w), h_(h)
    {
        setPosition(x, y);
        setFlags(FLAG_VISIBLE | FLAG_NEEDS_UPDATE);
    }
    // Fills a w by h rectangle at the current origin, so each fill recorded in the cache shows
    // where a child was drawn.
    void drawContent(engine::DrawContext* context) override { context->fillRect(w_, h_); }
    void updateBounds() override
    {
        // Bounds run from the position to the position plus the size; for example, (-10, -5) with
        // size 20 by 10 gives (-10, -5, 10, 5). Clearing the dirty flag marks them as current.
        bounds_ = Rect<float>(position_.x, position_.y, position_.x + w_, position_.y + h_);
        clearDirty(FLAG_BOUNDS_DIRTY);
    }
    void update(engine::UpdateContext* context) override
    {
        // updates counts calls, so a test can see whether a frozen parent skipped its children.
        ++updates;
        engine::Component::update(context);
    }
    int updates = 0;

private:
    float w_;
    float h_;
};

class CountingModifier : public engine::Object, public engine::Modifier {
public:
    // runs counts apply calls, so a test can see whether a frozen container still runs its
    // modifiers.
    void apply(engine::UpdateContext*, engine::Component*) override { ++runs; }
    int runs = 0;
};

class Freezing : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // Every draw context made for a surface is kept in made, so made.size() counts the cache
        // surfaces built. The RefPtr held there keeps each context alive after the raw pointer is
        // returned.
        engine().setDrawContextFactory([this](engine::Surface*) {
            RefPtr<RecordingDrawContext> context = new RecordingDrawContext;
            made.push_back(context);
            return context.get();
        });
        box = new FreezableContainer;
    }

    // The cast holds because the factory above makes only RecordingDrawContext objects.
    RecordingDrawContext* cache() { return static_cast<RecordingDrawContext*>(box->getCacheContext()); }

    // What the container draws in a scene, as its parent would draw it.
    std::vector<RecordingDrawContext::Op> drawn()
    {
        RecordingDrawContext ctx;
        // State is pushed and popped around draw and drawContent, in the order a parent uses.
        ctx.pushState();
        box->draw(&ctx);
        box->drawContent(&ctx);
        ctx.popState();
        return ctx.ops();
    }

    std::vector<RefPtr<RecordingDrawContext>> made;
    RefPtr<FreezableContainer> box;
};

} // namespace

TEST_F(Freezing, CachesTheChildrenInASurfaceOfTheirBoxAndDrawsItThere)
{
    RefPtr<Patch> a = new Patch(-10.0f, -5.0f, 20.0f, 10.0f);
    RefPtr<Patch> b = new Patch(10.0f, 5.0f, 20.0f, 10.0f);
    box->addChild(a.get());
    box->addChild(b.get());
    box->setPosition(100.0f, 100.0f);
    box->freeze();
    ASSERT_TRUE(box->isFrozen());
    engine::Surface* surface = box->getCacheSurface();
    ASSERT_NE(surface, nullptr);
    // a covers (-10, -5) to (10, 5) and b covers (10, 5) to (30, 15); their union is 40 by 20
    // pixels.
    EXPECT_EQ(surface->getWidth(), 40);
    EXPECT_EQ(surface->getHeight(), 20);
    EXPECT_EQ(surface->getAlphaMode(), 2);
    EXPECT_EQ(box->getCachedRect(), Rect<float>(-10.0f, -5.0f, 30.0f, 15.0f));

    // The children went into the cache in the container's own coordinates,
    // shifted so that (-10, -5) is the cache's first pixel.
    const auto fills = cache()->fills();
    ASSERT_EQ(fills.size(), 2u);
    // Each child is shifted by (10, 5): a lands at (0, 0), and b at (10 + 10, 5 + 5) = (20, 10).
    EXPECT_EQ(fills[0].origin, Vector2<float>(0.0f, 0.0f));
    EXPECT_EQ(fills[1].origin, Vector2<float>(20.0f, 10.0f));

    const auto ops = drawn();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, RecordingDrawContext::Kind::Blit);
    EXPECT_EQ(ops[0].surface, surface);
    // One blit, at the container's position plus the cache's top-left corner: (100 - 10, 100 - 5)
    // = (90, 95).
    EXPECT_EQ(ops[0].at(), Vector2<float>(90.0f, 95.0f));
}

TEST_F(Freezing, AnUnchangedBoxReusesTheCacheClearedAndRedrawn)
{
    RefPtr<Patch> a = new Patch(0.0f, 0.0f, 8.0f, 8.0f);
    box->addChild(a.get());
    box->freeze();
    engine::Surface* surface = box->getCacheSurface();
    RecordingDrawContext* context = cache();
    // A stray pixel set between the two freezes shows whether the reused surface is cleared before
    // it is redrawn.
    static_cast<TestSurface*>(surface)->setPixel(3, 3, 0xFFFFFFFFu);
    box->freeze();
    EXPECT_EQ(box->getCacheSurface(), surface);
    EXPECT_EQ(cache(), context);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(static_cast<TestSurface*>(surface)->getPixel(3, 3), 0u);
    // Two fills: one from each freeze into the same context.
    EXPECT_EQ(context->fills().size(), 2u);
}

TEST_F(Freezing, AGrownBoxGetsANewCacheAndANewOrigin)
{
    RefPtr<Patch> a = new Patch(0.0f, 0.0f, 8.0f, 8.0f);
    box->addChild(a.get());
    box->freeze();
    RefPtr<engine::Surface> first = box->getCacheSurface();
    a->setPosition(-4.0f, 0.0f);
    RefPtr<Patch> b = new Patch(10.0f, 0.0f, 8.0f, 12.0f);
    box->addChild(b.get());
    box->freeze();
    ASSERT_TRUE(box->isFrozen());
    EXPECT_NE(box->getCacheSurface(), first.get());
    // a now covers -4 to 4, and b covers 10 to 18 across and 0 to 12 down, so the box is 22 by 12,
    // larger than the first 8 by 8.
    EXPECT_EQ(box->getCacheSurface()->getWidth(), 22);
    EXPECT_EQ(box->getCacheSurface()->getHeight(), 12);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(cache()->fills()[0].origin, Vector2<float>(0.0f, 0.0f));
    // Everything shifts by 4: a lands at (0, 0), and b at (10 + 4, 0) = (14, 0).
    EXPECT_EQ(cache()->fills()[1].origin, Vector2<float>(14.0f, 0.0f));
}

TEST_F(Freezing, NothingToCacheLeavesTheContainerUnfrozen)
{
    box->freeze();
    EXPECT_FALSE(box->isFrozen());
    // A child of zero height gives an empty box, which also leaves the container unfrozen.
    RefPtr<Patch> flat = new Patch(0.0f, 0.0f, 10.0f, 0.0f);
    box->addChild(flat.get());
    box->freeze();
    EXPECT_FALSE(box->isFrozen());
    EXPECT_EQ(box->getCacheSurface(), nullptr);
}

TEST_F(Freezing, APictureBeyondTheCacheLimitStaysUnfrozen)
{
    RefPtr<Patch> wide = new Patch(0.0f, 0.0f, 3000.0f, 10.0f);
    box->addChild(wide.get());
    box->freeze();
    // Too large to cache: the container stays unfrozen and draws its child directly, as a fill
    // rather than a blit.
    EXPECT_FALSE(box->isFrozen());
    EXPECT_EQ(box->getCacheSurface(), nullptr);
    const auto ops = drawn();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, RecordingDrawContext::Kind::FillRect);
}

TEST_F(Freezing, HiddenAndTransparentChildrenAreLeftOutOfTheCache)
{
    RefPtr<Patch> shown = new Patch(0.0f, 0.0f, 4.0f, 4.0f);
    RefPtr<Patch> hidden = new Patch(4.0f, 0.0f, 4.0f, 4.0f);
    RefPtr<Patch> clear = new Patch(8.0f, 0.0f, 4.0f, 4.0f);
    box->addChild(shown.get());
    box->addChild(hidden.get());
    box->addChild(clear.get());
    hidden->setVisible(false);
    clear->setAlpha(0.0f);
    box->freeze();
    ASSERT_TRUE(box->isFrozen());
    // The hidden child and the one with alpha 0 are skipped, so only shown's fill reaches the
    // cache.
    ASSERT_EQ(cache()->fills().size(), 1u);
    EXPECT_EQ(cache()->fills()[0].origin, Vector2<float>(0.0f, 0.0f));
}

TEST_F(Freezing, AFrozenContainerStandsStillUntilFrozenAgain)
{
    RefPtr<Patch> a = new Patch(0.0f, 0.0f, 4.0f, 4.0f);
    box->addChild(a.get());
    RefPtr<CountingModifier> modifier = new CountingModifier;
    box->addModifier(modifier.get());
    box->freeze();
    RefPtr<Patch> late = new Patch(10.0f, 0.0f, 4.0f, 4.0f);
    box->addChild(late.get());
    // Changes made after the freeze: a new child and a pending deletion, neither of which the
    // frozen update acts on.
    a->setFlags(engine::Component::FLAG_DELETE_PENDING);
    engine::UpdateContext ctx;
    ctx.timeStep = 0.1f;
    box->update(&ctx);
    EXPECT_EQ(modifier->runs, 0);
    EXPECT_EQ(a->updates, 0);
    // Still two children, because the pending deletion of a was not processed.
    EXPECT_EQ(box->getChildCount(), 2);
    ASSERT_EQ(drawn().size(), 1u);  // the cache alone, without the late child

    engine::ComponentStats stats;
    box->collectStats(stats, 0);
    // A frozen container is counted as a single component, not as a container with children.
    EXPECT_EQ(stats.containerCount, 0);
    EXPECT_EQ(stats.components.size(), 1u);
}

TEST_F(Freezing, EmptiedWhileFrozenItKeepsItsBoxAndCachesNothing)
{
    RefPtr<Patch> a = new Patch(0.0f, 0.0f, 4.0f, 4.0f);
    box->addChild(a.get());
    box->freeze();
    engine::Surface* surface = box->getCacheSurface();
    box->removeAllChildren();
    box->freeze();
    // Still frozen, with the old surface and box, even though the second freeze had nothing to
    // draw.
    EXPECT_TRUE(box->isFrozen());
    EXPECT_EQ(box->getCacheSurface(), surface);
    EXPECT_EQ(box->getCachedRect(), Rect<float>(0.0f, 0.0f, 4.0f, 4.0f));
    EXPECT_EQ(cache()->fills().size(), 1u);  // only the first freeze drew
    EXPECT_EQ(box->getClassName(), "FreezableContainer");
}
