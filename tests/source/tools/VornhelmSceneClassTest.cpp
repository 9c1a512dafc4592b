// The scene data class: reading the scene, layer and region attributes, the
// default darkening layer, and making the scene.

#include "engine/Params.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a Params from key and value pairs, set in the order given, so the tests can write
// attributes inline.
engine::Params params(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    engine::Params p;
    for (const auto& [key, value] : entries)
        p.set(key, value);
    return p;
}

using SceneClasses = testsupport::HeadlessEngineTest;

} // namespace

TEST_F(SceneClasses, LayerOrderIsLowerCasedWithEmptyItemsSkipped)
{
    RefPtr<VornhelmSceneClass> c = new VornhelmSceneClass;
    // layerorder is split on commas and empty items are dropped. Each item is lower-cased but its
    // spaces are kept, so " fx" keeps its leading space.
    c->readSceneAttributes(params({{"layerorder", "back,,Main, fx"}, {"defaultregion", "land"}}));
    EXPECT_EQ(c->getLayerOrder(), (std::vector<std::string>{"back", "main", " fx"}));
    EXPECT_EQ(c->getDefaultRegion(), "land");
    // With no layer parsed yet, there is no default darkening layer.
    EXPECT_EQ(c->getDefaultDarkenLayer(), "");
}

TEST_F(SceneClasses, LayerAttributesAndTheirDefaults)
{
    RefPtr<VornhelmSceneClass> c = new VornhelmSceneClass;
    // The default region is read first, and a layer with no baseregion takes it, as plain shows
    // with land.
    c->readSceneAttributes(params({{"defaultregion", "land"}}));
    c->parseSceneLayer(params({{"name", "plain"}}));
    c->parseSceneLayer(params({{"name", "full"},
                               {"baseoffset", "3, 4"},
                               {"baseregion", "sky"},
                               {"followcamera", "true"},
                               {"darkenlayer", "true"},
                               {"darkentime", "0.5"},
                               {"tietoregion", "sky"},
                               {"darkenopacity", "0.9"},
                               {"fullscreenonly", "true"},
                               {"clip", "1, 2, 30, 40"}}));
    // A layer without a name is dropped, so two layers remain.
    c->parseSceneLayer(params({{"baseoffset", "1,1"}}));  // no name: skipped

    ASSERT_EQ(c->getLayers().size(), 2u);
    const VornhelmSceneLayerClass* plain = c->findLayer("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->baseOffset, engine::Vector2<float>(0, 0));
    EXPECT_EQ(plain->baseRegion, "land");
    EXPECT_FALSE(plain->followCamera);
    EXPECT_FALSE(plain->darkenLayer);
    // When unset, darkenTime is 0.75 and darkenOpacity 0.6, the offset and clip are zero, and each
    // flag is false.
    EXPECT_FLOAT_EQ(plain->darkenTime, 0.75f);
    EXPECT_FLOAT_EQ(plain->darkenOpacity, 0.6f);
    EXPECT_FALSE(plain->fullScreenOnly);
    EXPECT_EQ(plain->clip, engine::Rect<float>(0, 0, 0, 0));

    const VornhelmSceneLayerClass* full = c->findLayer("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->baseOffset, engine::Vector2<float>(3, 4));
    EXPECT_EQ(full->baseRegion, "sky");
    EXPECT_TRUE(full->followCamera);
    EXPECT_TRUE(full->darkenLayer);
    EXPECT_FLOAT_EQ(full->darkenTime, 0.5f);
    EXPECT_EQ(full->tieToRegion, "sky");
    EXPECT_FLOAT_EQ(full->darkenOpacity, 0.9f);
    EXPECT_TRUE(full->fullScreenOnly);
    EXPECT_EQ(full->clip, engine::Rect<float>(1, 2, 30, 40));
}

// The first parsed layer becomes the default darkening layer, a second one without default leaves
// it in place, and a layer with default true takes over. A defaultdarkenlayer scene attribute wins
// over the first layer, even when it names a layer that was never parsed.
TEST_F(SceneClasses, TheFirstLayerIsTheDefaultDarkeningLayerUntilALaterOneSaysDefault)
{
    RefPtr<VornhelmSceneClass> c = new VornhelmSceneClass;
    c->parseSceneLayer(params({{"name", "a"}}));
    EXPECT_EQ(c->getDefaultDarkenLayer(), "a");
    c->parseSceneLayer(params({{"name", "b"}}));
    EXPECT_EQ(c->getDefaultDarkenLayer(), "a");
    c->parseSceneLayer(params({{"name", "c"}, {"default", "true"}}));
    EXPECT_EQ(c->getDefaultDarkenLayer(), "c");

    RefPtr<VornhelmSceneClass> named = new VornhelmSceneClass;
    named->readSceneAttributes(params({{"defaultdarkenlayer", "dim"}}));
    named->parseSceneLayer(params({{"name", "a"}}));
    EXPECT_EQ(named->getDefaultDarkenLayer(), "dim");
}

TEST_F(SceneClasses, ALaterLayerOrRegionOfTheSameNameReplacesTheFirst)
{
    // Parsing a name again replaces the earlier entry instead of adding one: layer a keeps the
    // second offset and region sky the second position.
    RefPtr<VornhelmSceneClass> c = new VornhelmSceneClass;
    c->parseSceneLayer(params({{"name", "a"}, {"baseoffset", "1,1"}}));
    c->parseSceneLayer(params({{"name", "a"}, {"baseoffset", "2,2"}}));
    c->parseSceneRegion(params({{"name", "sky"}, {"pos", "0,-600"}}));
    c->parseSceneRegion(params({{"name", "sky"}, {"pos", "0,-700"}}));
    // A region without a name is skipped, so only sky is counted.
    c->parseSceneRegion(params({{"pos", "5,5"}}));
    EXPECT_EQ(c->findLayer("a")->baseOffset, engine::Vector2<float>(2, 2));
    ASSERT_EQ(c->getRegions().size(), 1u);
    EXPECT_EQ(c->findRegion("sky")->pos, engine::Vector2<float>(0, -700));
}

TEST_F(SceneClasses, CreateInstanceMakesAValidUnheldSceneBoundToTheClass)
{
    // The game fills the class's slot with the scene's maker at start.
    testsupport::ScopedFactorySlots slots;
    // The slot's maker ignores its second argument and returns what VornhelmScene::create gives.
    slots.fill<VornhelmSceneClass>(
        [](VornhelmSceneClass* sceneClass, void*) -> AbstractClassInstance* { return VornhelmScene::create(sceneClass); });
    RefPtr<VornhelmSceneClass> c = new VornhelmSceneClass;
    // The cast to IBaseDataClass reaches the createInstance that takes one argument and returns a
    // raw pointer.
    AbstractClassInstance* made = static_cast<IBaseDataClass*>(c.get())->createInstance(nullptr);
    ASSERT_NE(made, nullptr);
    auto* scene = dynamic_cast<VornhelmScene*>(made);
    ASSERT_NE(scene, nullptr);
    // The scene comes back with no reference held, so the RefPtr below is its first owner. The
    // scene is also valid and points back to its class.
    EXPECT_EQ(scene->getRefCount(), 0);
    EXPECT_TRUE(scene->valid);
    EXPECT_EQ(scene->dataClass, c.get());
    RefPtr<VornhelmScene> held(scene);
    EXPECT_EQ(held->getRefCount(), 1);
}
