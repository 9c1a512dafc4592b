// The background fader on a scene of its own: it brings both backdrop layers
// towards full colour only while the camera is away from the play area,
// works from the engine's frames, leaves the backdrop whole when it goes and
// skips a layer the scene does not have.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RefPtr.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/game/gamestates/BackgroundFader.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Start colour of every layer. With a 0.1 s step each channel rises by 0.3, so r goes from 0.2 to
// 0.5, g from 0.4 to 0.7 and b from 0.6 to 0.9. The 0.5 alpha shows the fader raises alpha to 1.
const engine::Color kTint{0.2f, 0.4f, 0.6f, 0.5f};

class BackgroundFaderTest : public testsupport::HeadlessEngineTest {
protected:
    // Adds the named layers and joins their names into the layer order, e.g.
    // "skybg,background,main". Adds two regions: sky at the top and land 600 pixels down, with
    // land as the default. The scene is hung on the app, and every layer is tinted.
    void makeScene(const std::vector<std::string>& layers)
    {
        RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
        std::string order;
        for (const std::string& name : layers) {
            order += (order.empty() ? "" : ",") + name;
            sceneClass->addLayer(name, new VornhelmSceneLayerClass, false);
        }
        sceneClass->appendLayerOrder(order);
        sceneClass->addRegion("sky", {0.0f, 0.0f});
        sceneClass->addRegion("land", {0.0f, 600.0f});
        sceneClass->setDefaultRegion("land");
        // The class is kept with the scene for the fixture's lifetime.
        sceneClass_ = sceneClass;
        scene = VornhelmScene::create(sceneClass);
        ASSERT_TRUE(scene);
        app.scene = scene.get();
        for (const std::string& name : layers)
            scene->getLayer(name)->setColor(kTint);
    }

    engine::Color colorOf(const std::string& layer) { return scene->getLayer(layer)->getColor(); }

    testsupport::FakeVornhelmApp app;
    RefPtr<VornhelmSceneClass> sceneClass_;
    RefPtr<VornhelmScene> scene;
};

TEST_F(BackgroundFaderTest, RestingOnLandTheBackdropKeepsItsTint)
{
    makeScene({"skybg", "background", "main"});
    // The camera is placed on land at once, with no slide.
    scene->jumpToRegion("land");
    RefPtr<VornhelmGameMgr::BackgroundFader> fader = new VornhelmGameMgr::BackgroundFader;
    engine().emitUpdate(0.5f);
    fader = nullptr;  // on land even the final step changes nothing
    for (const char* layer : {"skybg", "background"}) {
        const engine::Color color = colorOf(layer);
        EXPECT_FLOAT_EQ(color.r, kTint.r) << layer;
        EXPECT_FLOAT_EQ(color.a, kTint.a) << layer;
    }
}

// The first 0.1 s frame gives 0.5, 0.7 and 0.9 with alpha 1. The second adds 0.3 again: r becomes
// 0.8, and b would be 1.2, so it is capped at 1.
TEST_F(BackgroundFaderTest, AwayFromLandEachFrameRaisesTheColourThreeTimesItsStepUpToWhite)
{
    makeScene({"skybg", "background", "main"});
    scene->jumpToRegion("sky");
    RefPtr<VornhelmGameMgr::BackgroundFader> fader = new VornhelmGameMgr::BackgroundFader;
    engine().emitUpdate(0.1f);
    for (const char* layer : {"skybg", "background"}) {
        const engine::Color color = colorOf(layer);
        EXPECT_NEAR(color.r, 0.5f, 1e-5f) << layer;
        EXPECT_NEAR(color.g, 0.7f, 1e-5f) << layer;
        EXPECT_NEAR(color.b, 0.9f, 1e-5f) << layer;
        EXPECT_EQ(color.a, 1.0f) << layer;
    }
    engine().emitUpdate(0.1f);
    const engine::Color capped = colorOf("background");
    EXPECT_EQ(capped.b, 1.0f);
    EXPECT_NEAR(capped.r, 0.8f, 1e-5f);
    // Only the two backdrop layers.
    EXPECT_FLOAT_EQ(colorOf("main").r, kTint.r);
}

TEST_F(BackgroundFaderTest, GoingAwayFromLandItLeavesTheBackdropWholeAndStopsListening)
{
    makeScene({"skybg", "background"});
    scene->jumpToRegion("sky");
    RefPtr<VornhelmGameMgr::BackgroundFader> fader = new VornhelmGameMgr::BackgroundFader;
    // Dropping the only reference destroys the fader while the camera is on sky. That sets both
    // backdrop layers to full colour at once; after that, a re-tinted layer keeps its tint through
    // a whole frame.
    fader = nullptr;
    EXPECT_EQ(colorOf("skybg").r, 1.0f);
    EXPECT_EQ(colorOf("background").b, 1.0f);

    scene->getLayer("skybg")->setColor(kTint);
    engine().emitUpdate(1.0f);  // nothing listens any more
    EXPECT_FLOAT_EQ(colorOf("skybg").r, kTint.r);
}

// The scene has no skybg layer. The fader still brings the background layer to full colour.
TEST_F(BackgroundFaderTest, AMissingBackdropLayerIsSkipped)
{
    makeScene({"background", "main"});
    scene->jumpToRegion("sky");
    RefPtr<VornhelmGameMgr::BackgroundFader> fader = new VornhelmGameMgr::BackgroundFader;
    engine().emitUpdate(1.0f);
    EXPECT_EQ(colorOf("background").r, 1.0f);
}

} // namespace
