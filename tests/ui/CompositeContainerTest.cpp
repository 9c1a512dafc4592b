// The composite container: it renders its children into a cache only when
// dirty, draws the cache in their place, freezes, and stays blank once its
// cache is released.
#include "engine/Engine.h"
#include "tests/engine/SceneGraphHelpers.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "ui/CompositeContainer.h"

#include <gtest/gtest.h>

namespace {

// Two leaves (20 x 10 at (5, 5) and 10 x 30 at (-5, 0)); their draws are
// counted and the cache's drawing context is recorded.
class Composites : public testsupport::HeadlessEngineTest {
protected:
    Composites()
    {
        // The factory counts every drawing context the engine creates for a surface, so the tests
        // can tell when the composite rendered its children into a new cache: one per render, and
        // zero when nothing was rendered.
        engine().setDrawContextFactory([this](engine::Surface*) {
            ++contexts;
            return new testsupport::RecordingDrawContext;
        });
        // Leaf a covers x 5..25 and y 5..15, and leaf b covers x -5..5 and y 0..30. Their union,
        // -5..25 by 0..30, is the 30 x 30 box that the first test expects the cache to fill.
        a->setPosition(5.0f, 5.0f);
        b->setPosition(-5.0f, 0.0f);
        for (scenetest::Leaf* leaf : {a.get(), b.get()}) {
            leaf->setFlags(engine::Component::FLAG_VISIBLE);
            // Each leaf is made visible before it is added, and each addition dirties the
            // composite.
            composite->addChild(leaf);
        }
        // The name shows up in the cache's surface name and in the oversize warning.
        composite->setName("panel");
    }

    // Draws the composite as its parent would; the blits it made.
    std::vector<testsupport::RecordingDrawContext::Op> draw()
    {
        // Each call uses a fresh recording context, so the blits it returns come from this draw
        // alone.
        testsupport::RecordingDrawContext context;
        composite->drawContent(&context);
        return context.blits();
    }

    // These initializers run before the constructor body, so the composite and both leaves already
    // exist when the body positions and adds them.
    RefPtr<CompositeContainer> composite = new CompositeContainer;
    RefPtr<scenetest::Leaf> a = new scenetest::Leaf("a", 20.0f, 10.0f);
    RefPtr<scenetest::Leaf> b = new scenetest::Leaf("b", 10.0f, 30.0f);
    int contexts = 0;
};

} // namespace

TEST_F(Composites, RendersOnceWhenDirtyAndDrawsTheCacheAtTheChildrensBox)
{
    EXPECT_TRUE(composite->isDirty()) << "adding children dirties it";
    auto blits = draw();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    engine::Surface* cache = composite->getCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(blits[0].surface, cache);
    // The blit lands at the union's top-left corner, (-5, 0), and not at the composite's origin.
    EXPECT_EQ(blits[0].at(), engine::Vector2<float>(-5.0f, 0.0f));
    // The width is 25 - (-5) = 30, and the height is 30 - 0 = 30.
    EXPECT_EQ(cache->getWidth(), 30);
    EXPECT_EQ(cache->getHeight(), 30);
    EXPECT_EQ(cache->getAlphaMode(), engine::ALPHA_BLEND);
    EXPECT_EQ(cache->getName(), "[CompositeContainer]panel");

    // While the composite is clean, each draw reuses the cache: no leaf draws again and no new
    // context is made.
    draw();
    draw();
    EXPECT_EQ(a->draws, 1) << "clean: only the cache is drawn";
    EXPECT_EQ(contexts, 1);
    composite->markForRerender();
    draw();
    EXPECT_EQ(a->draws, 2);
    // Once b is removed, the union is leaf a alone (x 5..25), so the new cache is 20 wide.
    composite->removeChild(b.get());
    draw();
    EXPECT_EQ(a->draws, 3);
    EXPECT_EQ(composite->getCache()->getWidth(), 20);
}

TEST_F(Composites, TheAlphaModeReachesTheNextCache)
{
    // The alpha mode is set before the first render, and it is read from the cache that render
    // creates.
    composite->setAlphaMode(engine::ALPHA_TEST, 128);
    draw();
    EXPECT_EQ(composite->getCache()->getAlphaMode(), engine::ALPHA_TEST);
    EXPECT_EQ(composite->getCache()->getAlphaThreshold(), 128);
}

TEST_F(Composites, AReleasedCacheStaysBlankUntilMarkedForRerendering)
{
    draw();
    // After a release, draws stay empty and render nothing, even though the composite was never
    // marked clean. Only markForRerender brings the cache back.
    composite->releaseRenderCache();
    EXPECT_EQ(composite->getCache(), nullptr);
    EXPECT_TRUE(draw().empty());
    EXPECT_TRUE(draw().empty());
    EXPECT_EQ(a->draws, 1);
    composite->markForRerender();
    EXPECT_EQ(draw().size(), 1u);
}

TEST_F(Composites, FreezingKeepsThePictureAndDropsTheChildren)
{
    // Freezing renders the children into the cache, then removes them.
    composite->freeze();
    EXPECT_TRUE(composite->isFrozen());
    EXPECT_EQ(composite->getChildCount(), 0);
    EXPECT_FALSE(composite->isDirty());
    EXPECT_TRUE(composite->getOwnFlags() & engine::Component::FLAG_VISIBLE);
    engine::Surface* picture = composite->getCache();
    ASSERT_NE(picture, nullptr);
    composite->updateBounds();
    // The rect is (left, top, right, bottom). It keeps the two leaves' union, although no children
    // are left.
    EXPECT_EQ(composite->getCacheRect(), engine::Rect<float>(-5.0f, 0.0f, 25.0f, 30.0f));
    // The picture is all there is: it is neither dropped nor drawn again.
    composite->releaseRenderCache();
    // A frozen composite keeps the very same surface through both release and rerender, because it
    // has no children to draw again.
    composite->markForRerender();
    auto blits = draw();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].surface, picture);
}

TEST_F(Composites, APictureLargerThanTheCapIsNotDrawnAndWarnedOnce)
{
    RefPtr<scenetest::Leaf> wide = new scenetest::Leaf("wide", 3000.0f, 10.0f);
    // The 3000-pixel-wide leaf makes the union too big for the cache, so no surface is made.
    composite->addChild(wide.get());
    engine().clearLog();
    EXPECT_TRUE(draw().empty());
    composite->markForRerender();
    EXPECT_TRUE(draw().empty());
    const std::string log = engine().getLog();
    EXPECT_NE(log.find("WARNING: the composite \"panel\""), std::string::npos) << log;
    // This looks for a second "WARNING" after the first one. None must appear, even though two
    // draws hit the cap.
    EXPECT_EQ(log.find("WARNING", log.find("WARNING") + 1), std::string::npos) << "once";
    EXPECT_EQ(contexts, 0);
}

TEST_F(Composites, PixelEffectsReachTheCacheInItsOwnPixels)
{
    draw();
    // The cache's offset (-5, 0) is added to the new position (100, 50), so its top-left pixel is
    // at (95, 50).
    composite->setPosition(100.0f, 50.0f);
    // The cache's top-left pixel lies at (95, 50) in the parent's coordinates.
    EXPECT_THROW(composite->applyPixelFx(nullptr, engine::Rect<float>(95.0f, 50.0f, 105.0f, 60.0f)), std::exception)
        << "the test surface refuses pixel effects: the call reached it";
    composite->releaseRenderCache();
    // With no cache, the effect has no surface to reach, so it does not throw.
    EXPECT_NO_THROW(composite->applyPixelFx(nullptr, engine::Rect<float>(95.0f, 50.0f, 105.0f, 60.0f)));
}
