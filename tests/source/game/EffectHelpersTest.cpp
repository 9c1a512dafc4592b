// The effect helpers over the application's interface: where each one asks
// for its effect, and that they do nothing without an application.
#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "resources/ParticleSystem.h"
#include "source/game/IVornhelmApp.h"
#include "source/tools/IScenePositioned.h"
#include "tests/support/FakeVornhelmApp.h"

#include <gtest/gtest.h>

using engine::Component;
using engine::Container;
using engine::Vector2;
using testsupport::FakeVornhelmApp;

namespace {

// A game object whose local and world positions differ.
class Positioned : public engine::Object, public IScenePositioned {
public:
    // The local position (1, 1), the world position (70, 80) and the centre (120, 130) all differ,
    // so the test can tell which one spawnEffectAtObject uses: it is the world position.
    const Vector2<float>& getPosition() override { return local; }
    Vector2<float> getWorldPosition() override { return world; }
    void setPosition(const Vector2<float>& position) override { local = position; }
    void setWorldPosition(const Vector2<float>& position) override { world = position; }
    Vector2<float> getCenter() override { return world + Vector2<float>(50.0f, 50.0f); }

    Vector2<float> local{1.0f, 1.0f};
    Vector2<float> world{70.0f, 80.0f};
};

// scene root > camera (coordinate root, scrolled) > layer > group > item
struct SceneTree {
    // Only the root is held by a RefPtr; the tests reach the other containers through the raw
    // pointers kept here.
    RefPtr<Container> root = new Container("root");
    Container* camera = new Container("camera");
    Container* layer = new Container("layer");
    Container* group = new Container("group");
    Container* item = new Container("item");

    SceneTree()
    {
        root->setPosition(3.0f, 3.0f);
        camera->setPosition(-800.0f, 0.0f);
        // The camera is marked as the coordinate root, so sums from the item stop below it, and
        // the camera's own (-800, 0) and the root's (3, 3) are not added.
        camera->setFlags(Component::FLAG_COORDINATE_ROOT);
        layer->setPosition(10.0f, 20.0f);
        group->setPosition(5.0f, 5.0f);
        item->setPosition(1.0f, 2.0f);
        root->addChild(camera);
        camera->addChild(layer);
        layer->addChild(group);
        group->addChild(item);
    }
};

} // namespace

TEST(EffectHelpers, AtComponentSumsPositionsUpToTheCoordinateRoot)
{
    FakeVornhelmApp app;
    SceneTree tree;
    // item (1, 2) plus group (5, 5) plus layer (10, 20) gives (16, 27).
    spawnEffectAtComponent(tree.item, "sparkle");
    spawnEffectAtComponent(tree.camera, "atcamera");   // stops at itself: (0, 0)
    // A null component still spawns an effect, at (0, 0).
    spawnEffectAtComponent(nullptr, "nowhere");
    // A root that lost its mark sums up to the top of the tree.
    tree.camera->clearFlags(Component::FLAG_COORDINATE_ROOT);
    // Without the mark the sum goes on through the camera and the root: 16 - 800 + 3 = -781 and 27
    // + 0 + 3 = 30.
    spawnEffectAtComponent(tree.item, "unrooted");
    // A masked mark does not count either.
    tree.camera->setFlags(Component::FLAG_COORDINATE_ROOT);
    tree.camera->setMaskFlags(Component::FLAG_COORDINATE_ROOT);
    spawnEffectAtComponent(tree.item, "masked");

    ASSERT_EQ(app.effectsAt.size(), 5u);
    const struct {
        const char* name;
        Vector2<float> position;
    } expected[] = {
        {"sparkle", {16.0f, 27.0f}},
        {"atcamera", {0.0f, 0.0f}},
        {"nowhere", {0.0f, 0.0f}},
        {"unrooted", {-781.0f, 30.0f}},
        {"masked", {-781.0f, 30.0f}},
    };
    for (std::size_t i = 0; i < app.effectsAt.size(); ++i) {
        EXPECT_EQ(app.effectsAt[i].name, expected[i].name);
        EXPECT_EQ(app.effectsAt[i].position, expected[i].position)
            << expected[i].name << ": " << app.effectsAt[i].position.x << ", " << app.effectsAt[i].position.y;
    }
}

TEST(EffectHelpers, AtObjectUsesTheObjectsWorldPosition)
{
    FakeVornhelmApp app;
    RefPtr<Positioned> object = new Positioned;
    spawnEffectAtObject(object.get(), "chomp");
    spawnEffectAtObject(nullptr, "nowhere");
    ASSERT_EQ(app.effectsAt.size(), 2u);
    EXPECT_EQ(app.effectsAt[0].name, "chomp");
    EXPECT_EQ(app.effectsAt[0].position, Vector2<float>(70.0f, 80.0f));
    EXPECT_EQ(app.effectsAt[1].position, Vector2<float>(0.0f, 0.0f));
}

TEST(EffectHelpers, InLayerSpawnsThereAndMovesTheEffectToThePosition)
{
    FakeVornhelmApp app;
    RefPtr<Container> layer = new Container("hud");
    std::vector<Container*> layersAsked;
    // The spawner records which layer it is asked for and puts the effect into that layer when one
    // is given.
    app.spawner = [&layersAsked](const std::string&, Container* target) {
        layersAsked.push_back(target);
        auto* effect = new ParticleSystem;
        if (target)
            target->addChild(effect);
        return effect;
    };
    ParticleSystem* effect = spawnEffectInLayer("burst", layer.get(), {12.0f, -4.0f});
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), layer.get());
    EXPECT_EQ(effect->getPosition(), Vector2<float>(12.0f, -4.0f));
    // The effect is parented to the given layer and then moved to the requested position.
    EXPECT_EQ(app.spawnedEffects, (std::vector<std::string>{"burst"}));

    // No layer: the application picks its default one.
    RefPtr<ParticleSystem> loose = spawnEffectInLayer("loose", nullptr, {1.0f, 2.0f});
    EXPECT_EQ(loose->getPosition(), Vector2<float>(1.0f, 2.0f));
    // A null layer is passed on to the application as null.
    EXPECT_EQ(layersAsked, (std::vector<Container*>{layer.get(), nullptr}));

    // The theme has no such effect: nothing comes back, nothing is moved.
    app.spawner = nullptr;
    EXPECT_EQ(spawnEffectInLayer("unknown", layer.get(), {5.0f, 5.0f}), nullptr);
    // The layer still has only "burst" as a child.
    EXPECT_EQ(layer->getChildCount(), 1);
}

TEST(EffectHelpers, WithoutAnApplicationNothingHappens)
{
    // No FakeVornhelmApp exists in this test, and the test first checks that getVornhelmApp() is
    // null.
    ASSERT_EQ(getVornhelmApp(), nullptr);
    SceneTree tree;
    RefPtr<Positioned> object = new Positioned;
    spawnEffectAtComponent(tree.item, "sparkle");
    spawnEffectAtObject(object.get(), "chomp");
    EXPECT_EQ(spawnEffectInLayer("burst", tree.layer, {1.0f, 1.0f}), nullptr);
    // The layer still has only its group as a child, so nothing was added to it.
    EXPECT_EQ(tree.layer->getChildCount(), 1);
    EXPECT_EQ(playSound("click"), nullptr);
    EXPECT_EQ(playSoundWithParams("click", 0.5f, 2.0f), nullptr);
}

TEST(EffectHelpers, SoundShortcutsPassVolumeAndPitch)
{
    FakeVornhelmApp app;
    // playSound plays at volume 1 and pitch 1.
    playSound("growstar");
    playSoundWithParams("acidspit", 0.25f, 1.5f);
    ASSERT_EQ(app.soundPlays.size(), 2u);
    EXPECT_EQ(app.soundPlays[0].name, "growstar");
    EXPECT_EQ(app.soundPlays[0].volume, 1.0f);
    EXPECT_EQ(app.soundPlays[0].pitch, 1.0f);
    EXPECT_EQ(app.soundPlays[1].name, "acidspit");
    EXPECT_EQ(app.soundPlays[1].volume, 0.25f);
    EXPECT_EQ(app.soundPlays[1].pitch, 1.5f);
}
