// The scene-object mixins: positions measured up to the camera, visibility,
// removing and replacing items, and layered objects moved, scaled and faded
// together.

#include "engine/Container.h"
#include "engine/Scene.h"
#include "source/tools/LayeredSceneObjectMixin.h"
#include "source/tools/SceneObjectMixin.h"
#include "tests/source/tools/SceneTestSupport.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

using engine::Component;
using engine::Container;
using engine::Vector2;

namespace {

// A game object: counted, with one scene item.
class Thing : public engine::Object, public SceneObjectMixin {
public:
    // Counts calls, which shows that setWorldPosition goes through this override (two calls in
    // WorldPositionsStopAtTheCamera).
    int positionsSet = 0;
    void setPosition(const Vector2<float>& position) override
    {
        ++positionsSet;
        // Forwards to the mixin so that the scene item still moves.
        SceneObjectMixin::setPosition(position);
    }
};

// It has no scene item until setLayerCount creates its layers.
class LayeredThing : public engine::Object, public LayeredSceneObjectMixin {};

// Scene > camera > layer; because the camera is a coordinate root, world positions stop at it, so
// its x of -800 never appears in results.
class Mixins : public testsupport::HeadlessEngineTest {
protected:
    // scene > camera (root, at (-800, 0)) > layer (at (100, 50))
    void SetUp() override
    {
        scene = new engine::Scene;
        camera = new Container("camera");
        layer = new Container("layer");
        scene->addChild(camera.get());
        camera->addChild(layer.get());
        // Without this flag, the thing at (10, 10) in the layer would be at (-690, 60) instead of
        // (110, 60).
        camera->setFlags(Component::FLAG_COORDINATE_ROOT);
        camera->setPosition(-800.0f, 0.0f);
        layer->setPosition(100.0f, 50.0f);
    }

    RefPtr<engine::Scene> scene;
    RefPtr<Container> camera;
    RefPtr<Container> layer;
};

} // namespace

// A new Thing has a Container item with no parent, so it is not visible on the scene.
TEST_F(Mixins, ANewObjectIsAtTheOriginUnscaledOpaqueAndNotOnTheScene)
{
    RefPtr<Thing> thing = new Thing;
    EXPECT_EQ(thing->getPosition(), Vector2<float>(0.0f, 0.0f));
    EXPECT_EQ(thing->getScale(), 1.0f);
    EXPECT_EQ(thing->getAlpha(), 1.0f);
    EXPECT_FALSE(thing->isVisibleOnScene());
    ASSERT_NE(thing->getSceneItem(), nullptr);
    EXPECT_EQ(thing->getSceneItem()->getClassName(), "Container");
}

// World position = layer (100, 50) + local (10, 10) = (110, 60); asking for world (0, 0) gives a
// local position of (-100, -50).
TEST_F(Mixins, WorldPositionsStopAtTheCamera)
{
    RefPtr<Thing> thing = new Thing;
    layer->addChild(thing->getSceneItem());
    thing->setPosition({10.0f, 10.0f});
    EXPECT_EQ(thing->getWorldPosition(), Vector2<float>(110.0f, 60.0f));
    thing->setWorldPosition({0.0f, 0.0f});
    EXPECT_EQ(thing->getPosition(), Vector2<float>(-100.0f, -50.0f));
    // Through the game class's own setPosition.
    EXPECT_EQ(thing->positionsSet, 2);
}

// x = 100 layer + 5 local + 10, half of the width of 20; y = 50 + 5 + 5, half of the height of 10.
TEST_F(Mixins, TheCentreIsTheBoxCentreInWorldCoordinates)
{
    RefPtr<Thing> thing = new Thing;
    layer->addChild(thing->getSceneItem());
    RefPtr<scenetest::Box> box = new scenetest::Box(20.0f, 10.0f);
    static_cast<Container*>(thing->getSceneItem())->addChild(box.get());
    thing->setPosition({5.0f, 5.0f});
    EXPECT_EQ(thing->getCenter(), Vector2<float>(100.0f + 5.0f + 10.0f, 50.0f + 5.0f + 5.0f));
}

// Every ancestor up to the scene is flagged visible; a layer alpha of 0 hides the thing on the
// scene, and setVisible(false) hides it even with a visible child.
TEST_F(Mixins, VisibilityFollowsTheMaskAndTheChainUpToTheScene)
{
    RefPtr<Thing> thing = new Thing;
    thing->getSceneItem()->setFlags(Component::FLAG_VISIBLE);
    camera->setFlags(Component::FLAG_VISIBLE);
    layer->setFlags(Component::FLAG_VISIBLE);
    layer->addChild(thing->getSceneItem());
    RefPtr<scenetest::Box> child = new scenetest::Box(1.0f, 1.0f);
    static_cast<Container*>(thing->getSceneItem())->addChild(child.get());
    EXPECT_TRUE(thing->isVisible());
    EXPECT_TRUE(thing->isVisibleOnScene());

    layer->setAlpha(0.0f);
    EXPECT_FALSE(thing->isVisibleOnScene());
    layer->setAlpha(1.0f);

    thing->setVisible(false);
    EXPECT_FALSE(thing->isVisible());  // even with a visible child
    EXPECT_FALSE(thing->isVisibleOnScene());
    thing->setVisible(true);
    EXPECT_TRUE(thing->isVisible());
}

// One scalar scale is applied to both axes of the item, and the blend mode is passed on as given.
TEST_F(Mixins, ScaleAlphaAndBlendModeGoToTheItem)
{
    RefPtr<Thing> thing = new Thing;
    thing->setScale(2.5f);
    thing->setAlpha(0.25f);
    thing->setBlendMode(1);
    EXPECT_EQ(thing->getSceneItem()->getScale(), Vector2<float>(2.5f, 2.5f));
    EXPECT_EQ(thing->getScale(), 2.5f);
    EXPECT_EQ(thing->getAlpha(), 0.25f);
    EXPECT_EQ(thing->getSceneItem()->getBlendMode(), 1);
}

// removeFromScene detaches only the item; the item keeps its child and can be added to the layer
// again.
TEST_F(Mixins, RemovingFromTheSceneKeepsTheItemAndItsChildren)
{
    RefPtr<Thing> thing = new Thing;
    Component* item = thing->getSceneItem();
    layer->addChild(item);
    RefPtr<scenetest::Box> child = new scenetest::Box(1.0f, 1.0f);
    static_cast<Container*>(item)->addChild(child.get());
    thing->removeFromScene();
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(layer->getChildCount(), 0);
    EXPECT_EQ(static_cast<Container*>(item)->getChildCount(), 1);
    layer->addChild(item);
    EXPECT_EQ(layer->getChildCount(), 1);
}

// The test keeps its own reference to the item, so the item outlives the thing and can be checked.
// Releasing the thing detaches the item and its child.
TEST_F(Mixins, DestroyingTheObjectTakesItsItemOutAndEmptiesIt)
{
    RefPtr<Thing> thing = new Thing;
    RefPtr<Component> item = thing->getSceneItem();
    layer->addChild(item.get());
    RefPtr<scenetest::Box> child = new scenetest::Box(1.0f, 1.0f);
    static_cast<Container*>(item.get())->addChild(child.get());
    thing = nullptr;
    EXPECT_EQ(layer->getChildCount(), 0);
    EXPECT_EQ(static_cast<Container*>(item.get())->getChildCount(), 0);
    EXPECT_EQ(child->getParent(), nullptr);
}

// The children move to the fresh item in their order. The old item is marked FLAG_DELETE_PENDING
// and stays in the layer until an update. The fresh item is not placed where the old one was.
TEST_F(Mixins, AReplacedItemHandsOverItsChildrenAndLeavesAtTheNextUpdate)
{
    RefPtr<Thing> thing = new Thing;
    RefPtr<Component> old = thing->getSceneItem();
    layer->addChild(old.get());
    RefPtr<scenetest::Box> a = new scenetest::Box(1.0f, 1.0f);
    RefPtr<scenetest::Box> b = new scenetest::Box(1.0f, 1.0f);
    static_cast<Container*>(old.get())->addChild(a.get());
    static_cast<Container*>(old.get())->addChild(b.get());

    RefPtr<Container> fresh = new Container("fresh");
    thing->replaceSceneItem(fresh.get());
    EXPECT_EQ(thing->getSceneItem(), fresh.get());
    ASSERT_EQ(fresh->getChildCount(), 2);
    EXPECT_EQ(fresh->getChild(0), a.get());
    EXPECT_EQ(fresh->getChild(1), b.get());
    EXPECT_TRUE(old->getOwnFlags() & Component::FLAG_DELETE_PENDING);
    EXPECT_EQ(fresh->getParent(), nullptr);

    // A zero time step is enough for the pending removal to happen.
    engine::UpdateContext ctx = scenetest::frame(0.0f);
    scene->update(&ctx);
    EXPECT_EQ(layer->getChildCount(), 0);
    // Passing the current item again neither marks it for deletion nor changes anything.
    thing->replaceSceneItem(fresh.get());  // the same item again: nothing
    EXPECT_FALSE(fresh->getOwnFlags() & Component::FLAG_DELETE_PENDING);
}

// Before setLayerCount there is no item and the current layer is -1. With 3 layers, index 3 is out
// of range. setCurrentLayer(7) clamps to 3, meaning no current layer, so the getters return the
// defaults 1, 1 and (0, 0); -4 clamps to 0, which brings back the scale of 4 set on layer 0.
TEST_F(Mixins, LayerCountAndCurrentLayerClamping)
{
    RefPtr<LayeredThing> thing = new LayeredThing;
    EXPECT_EQ(thing->getCurrentLayer(), -1);
    EXPECT_EQ(thing->getSceneItem(), nullptr);
    thing->setLayerCount(3);
    EXPECT_EQ(thing->getLayerCount(), 3);
    EXPECT_EQ(thing->getCurrentLayer(), 0);
    EXPECT_NE(thing->getLayerItem(0), thing->getLayerItem(1));
    EXPECT_EQ(thing->getLayer(-1), nullptr);
    EXPECT_EQ(thing->getLayer(3), nullptr);
    EXPECT_EQ(thing->getLayerItem(3), nullptr);

    thing->getLayer(0)->setScale(4.0f);
    thing->setCurrentLayer(7);
    EXPECT_EQ(thing->getCurrentLayer(), 3);  // no current layer
    EXPECT_EQ(thing->getScale(), 1.0f);
    EXPECT_EQ(thing->getAlpha(), 1.0f);
    EXPECT_EQ(thing->getPosition(), Vector2<float>(0.0f, 0.0f));
    thing->setCurrentLayer(-4);
    EXPECT_EQ(thing->getCurrentLayer(), 0);
    EXPECT_EQ(thing->getScale(), 4.0f);

    // Shrinking to one layer keeps current layer 0.
    thing->setLayerCount(1);
    EXPECT_EQ(thing->getLayerCount(), 1);
    EXPECT_EQ(thing->getCurrentLayer(), 0);
}

// setPosition puts layer 0 at the target and keeps layer 1's offset of (5, 5), giving (15, 15).
TEST_F(Mixins, LayersMoveTogetherKeepingTheirOffsets)
{
    RefPtr<LayeredThing> thing = new LayeredThing;
    thing->setLayerCount(2);
    layer->addChild(thing->getLayerItem(0));
    camera->addChild(thing->getLayerItem(1));
    thing->getLayer(1)->setPosition({5.0f, 5.0f});
    thing->setPosition({10.0f, 10.0f});
    EXPECT_EQ(thing->getLayer(0)->getPosition(), Vector2<float>(10.0f, 10.0f));
    EXPECT_EQ(thing->getLayer(1)->getPosition(), Vector2<float>(15.0f, 15.0f));

    // Layer 0 sits in a layer at (100, 50): its world position is (110, 60).
    thing->setWorldPosition({200.0f, 100.0f});
    EXPECT_EQ(thing->getWorldPosition(), Vector2<float>(200.0f, 100.0f));
    EXPECT_EQ(thing->getLayer(1)->getPosition(), Vector2<float>(105.0f, 55.0f));
}

TEST_F(Mixins, LayersScaleAndFadeKeepingTheirRatios)
{
    RefPtr<LayeredThing> thing = new LayeredThing;
    thing->setLayerCount(2);
    thing->getLayer(1)->setScale(2.0f);
    thing->setScale(3.0f);
    EXPECT_EQ(thing->getLayer(0)->getScale(), 3.0f);
    EXPECT_EQ(thing->getLayer(1)->getScale(), 6.0f);

    thing->getLayer(1)->setAlpha(0.5f);
    thing->setAlpha(0.5f);
    EXPECT_EQ(thing->getLayer(0)->getAlpha(), 0.5f);
    EXPECT_EQ(thing->getLayer(1)->getAlpha(), 0.25f);
}

// After scaling or fading to zero, each layer is set to the requested value itself (0.7 for both
// alphas, and a scale of 2).
TEST_F(Mixins, FadingBackFromZeroSetsEveryLayerToTheRequestedValue)
{
    RefPtr<LayeredThing> thing = new LayeredThing;
    thing->setLayerCount(2);
    thing->setAlpha(0.0f);
    thing->setAlpha(0.7f);
    EXPECT_FLOAT_EQ(thing->getLayer(0)->getAlpha(), 0.7f);
    EXPECT_FLOAT_EQ(thing->getLayer(1)->getAlpha(), 0.7f);
    thing->setScale(0.0f);
    thing->setScale(2.0f);
    EXPECT_EQ(thing->getLayer(1)->getScale(), 2.0f);
}

// Hiding only layer 0 leaves the thing visible, because layer 1 still shows; setVisible(false)
// hides it. Both removeFromScene and releasing the thing detach both layer items.
TEST_F(Mixins, LayeredVisibilityRemovalAndDestruction)
{
    RefPtr<LayeredThing> thing = new LayeredThing;
    thing->setLayerCount(2);
    for (int i = 0; i < 2; ++i) {
        thing->getLayerItem(i)->setFlags(Component::FLAG_VISIBLE);
        layer->addChild(thing->getLayerItem(i));
    }
    camera->setFlags(Component::FLAG_VISIBLE);
    layer->setFlags(Component::FLAG_VISIBLE);
    thing->getLayer(0)->setVisible(false);
    EXPECT_TRUE(thing->isVisible());
    EXPECT_TRUE(thing->isVisibleOnScene());
    thing->setVisible(false);
    EXPECT_FALSE(thing->isVisible());
    EXPECT_FALSE(thing->isVisibleOnScene());

    thing->removeFromScene();
    EXPECT_EQ(layer->getChildCount(), 0);
    for (int i = 0; i < 2; ++i)
        layer->addChild(thing->getLayerItem(i));
    thing = nullptr;
    EXPECT_EQ(layer->getChildCount(), 0);
}

// Index 5 is out of range for two layers and changes nothing, so layer 1 keeps the fresh item and
// layer 0 keeps its own.
TEST_F(Mixins, ReplacingALayerItemUsesThatLayersReplacement)
{
    RefPtr<LayeredThing> thing = new LayeredThing;
    thing->setLayerCount(2);
    RefPtr<Container> fresh = new Container("fresh");
    thing->replaceLayerItem(1, fresh.get());
    thing->replaceLayerItem(5, fresh.get());
    EXPECT_EQ(thing->getLayerItem(1), fresh.get());
    EXPECT_NE(thing->getLayerItem(0), fresh.get());
}
