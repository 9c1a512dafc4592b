// The game scene: its containers and layers, regions, jumps and slides with
// their signals, darkening, shake, full-screen layers, drawing and picking.

#include "engine/ClipPane.h"
#include "engine/Random.h"
#include "source/tools/VornhelmScene.h"
#include "tests/source/tools/SceneTestSupport.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "ui/RectangleItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using engine::Component;
using engine::Vector2;
using scenetest::Box;
using scenetest::FatalListener;
using scenetest::frame;
using scenetest::layerClass;
using testsupport::RecordingDrawContext;

namespace {

using Change = std::pair<std::string, std::string>;

// Records each regionChangeStarted and each regionChanged as a (to, from) pair, in the order they
// are emitted.
class Listener : public sigslot::HasSlots {
public:
    void started(const std::string& to, const std::string& from) { starts.emplace_back(to, from); }
    void changed(const std::string& to, const std::string& from) { ends.emplace_back(to, from); }
    std::vector<Change> starts;
    std::vector<Change> ends;
};

class Scenes : public testsupport::HeadlessEngineTest {
protected:
    // The layers are back; clipped, with a 100 x 50 clip; dark, fading in over 0.5 s to 0.6; tied,
    // darkening only at sky; the camera-following hud; the full-screen-only full; and based and
    // lost, whose base regions are east and an unknown name. missing is in the order but not in
    // the class, and unordered is in the class but not in the order. The regions are land at the
    // origin, sky 600 above it and east 800 to its right.
    void SetUp() override
    {
        sceneClass = new VornhelmSceneClass;
        sceneClass->appendLayerOrder("back,clipped,missing,dark,hud,full,tied,based,lost");
        sceneClass->addLayer("back", layerClass({10.0f, 20.0f}).get(), false);
        auto clipped = layerClass({5.0f, 5.0f});
        clipped->clip = engine::Rect<float>(0.0f, 0.0f, 100.0f, 50.0f);
        sceneClass->addLayer("clipped", clipped.get(), false);
        auto dark = layerClass({3.0f, 4.0f});
        dark->darkenLayer = true;
        dark->darkenTime = 0.5f;
        dark->darkenOpacity = 0.6f;
        // dark is added with the last argument true. The fade test's setDarken(false, "") reaches
        // dark, so dark is the default darkening layer.
        sceneClass->addLayer("dark", dark.get(), true);
        auto hud = layerClass({7.0f, 7.0f});
        hud->followCamera = true;
        sceneClass->addLayer("hud", hud.get(), false);
        auto full = layerClass();
        full->fullScreenOnly = true;
        sceneClass->addLayer("full", full.get(), false);
        auto tied = layerClass();
        tied->darkenLayer = true;
        tied->darkenTime = 0.5f;
        tied->tieToRegion = "sky";
        sceneClass->addLayer("tied", tied.get(), false);
        auto based = layerClass({1.0f, 1.0f});
        based->baseRegion = "east";
        sceneClass->addLayer("based", based.get(), false);
        auto lost = layerClass({2.0f, 2.0f});
        lost->baseRegion = "nowhere";
        sceneClass->addLayer("lost", lost.get(), false);
        sceneClass->addLayer("unordered", layerClass().get(), false);
        sceneClass->addRegion("land", {0.0f, 0.0f});
        sceneClass->addRegion("sky", {0.0f, -600.0f});
        sceneClass->addRegion("east", {800.0f, 0.0f});

        // The scene is made directly, both region signals go to listener, and app.scene points the
        // fake host at this scene so it can record the throttle calls.
        scene = VornhelmScene::create(sceneClass);
        scene->regionChangeStarted.connect(&listener, &Listener::started);
        scene->regionChanged.connect(&listener, &Listener::changed);
        app.scene = scene.get();
    }

    // Each step builds a fresh frame context of dt seconds and updates the scene directly.
    void update(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            engine::UpdateContext ctx = frame(dt);
            scene->update(&ctx);
        }
    }

    // Darkening shows only in the alpha of the layer's rectangle.
    float darkAlpha(const std::string& name) { return scene->getDarkenLayer(name)->rectangle->getAlpha(); }

    RefPtr<VornhelmSceneClass> sceneClass;
    RefPtr<VornhelmScene> scene;
    Listener listener;
    testsupport::FakeSceneHost app;
};

} // namespace

TEST_F(Scenes, BuildsTheContainerChainAndTheLayersInOrder)
{
    // The scene's one child is the camera container, the shake container sits inside it and the
    // screen container inside that, so camera, shake and layers are nested in that order.
    ASSERT_EQ(scene->getChildCount(), 1);
    EXPECT_EQ(scene->getChild(0), scene->getCameraContainer());
    EXPECT_EQ(scene->getCameraContainer()->getName(), "Scene Camera Container");
    EXPECT_EQ(scene->getShakeContainer()->getName(), "Scene Shake Container");
    EXPECT_EQ(scene->getScreenContainer()->getName(), "Scene Sceen Container");
    EXPECT_EQ(scene->getShakeContainer()->getParent(), scene->getCameraContainer());
    EXPECT_EQ(scene->getScreenContainer()->getParent(), scene->getShakeContainer());
    EXPECT_TRUE(scene->getCameraContainer()->getOwnFlags() & Component::FLAG_COORDINATE_ROOT);
    EXPECT_EQ(scene->getClassName(), "Scene");

    // The layers appear in the screen container in layer order. missing and unordered are absent,
    // which leaves eight, and the clipped and darkening layers carry their kind in their names.
    const std::vector<std::string> names = {
        "Scene Layer: back",  "Scene Layer (Clipped): clipped", "Scene Layer: Darken Layer: dark",
        "Scene Layer: hud",   "Scene Layer: full",              "Scene Layer: Darken Layer: tied",
        "Scene Layer: based", "Scene Layer: lost"};
    engine::Container* screen = scene->getScreenContainer();
    ASSERT_EQ(screen->getChildCount(), static_cast<int>(names.size()));
    for (int i = 0; i < screen->getChildCount(); ++i)
        EXPECT_EQ(screen->getChild(i)->getName(), names[static_cast<std::size_t>(i)]);

    // A layer's position is its base offset.
    EXPECT_EQ(scene->getLayer("back")->getPosition(), Vector2<float>(10.0f, 20.0f));
    auto* pane = dynamic_cast<engine::ClipPane*>(scene->getLayer("clipped"));
    ASSERT_NE(pane, nullptr);
    // The clipped layer is a ClipPane whose local bounds are the class's clip.
    EXPECT_EQ(pane->getLocalBounds(), engine::Rect<float>(0.0f, 0.0f, 100.0f, 50.0f));
    // A base region adds its position; an unknown one adds nothing.
    EXPECT_EQ(scene->getLayer("based")->getPosition(), Vector2<float>(801.0f, 1.0f));
    EXPECT_EQ(scene->getLayer("lost")->getPosition(), Vector2<float>(2.0f, 2.0f));
}

TEST_F(Scenes, DarkeningLayersAreInvisibleFullScreenRectanglesWithoutALayerEntry)
{
    // A darkening layer is a black 800 x 600 rectangle at the layer's base offset, with alpha 0 at
    // the start. Its rate of 2 per second is 1 / darkenTime of 0.5. getLayer returns null for it,
    // since it is kept only as darkening state.
    const VornhelmScene::DarkenLayerState* dark = scene->getDarkenLayer("dark");
    ASSERT_NE(dark, nullptr);
    RectangleItem* rect = dark->rectangle;
    EXPECT_EQ(rect->getRect(), engine::Rect<float>(0.0f, 0.0f, 800.0f, 600.0f));
    EXPECT_EQ(rect->getColor(), engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(rect->getAlpha(), 0.0f);
    EXPECT_EQ(rect->getPosition(), Vector2<float>(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(dark->rate, 2.0f);
    EXPECT_FLOAT_EQ(dark->opacity, 0.6f);
    EXPECT_EQ(dark->scene, scene.get());
    EXPECT_EQ(scene->getLayer("dark"), nullptr);
    // In the class but not in the order: never created.
    EXPECT_EQ(scene->getLayer("unordered"), nullptr);
}

TEST_F(Scenes, UnknownLayerAndRegionNamesAreFatal)
{
    // FatalListener records the location, line and text of the report that comes with each throw.
    FatalListener fatal;
    EXPECT_THROW(scene->getLayer("nope"), engine::Exception);
    EXPECT_EQ(fatal.location, ".\\source\\tools\\VornhelmScene");
    EXPECT_EQ(fatal.line, 259u);
    EXPECT_NE(fatal.text.find("REFERENCING A NON EXISTENT SCENE LAYER!"), std::string::npos);
    // A region the class lacks is fatal for a jump and for a slide alike.
    EXPECT_THROW(scene->jumpToRegion("moon"), engine::Exception);
    EXPECT_EQ(fatal.line, 297u);
    EXPECT_NE(fatal.text.find("NO UI REGION NAMED moon"), std::string::npos);
    EXPECT_THROW(scene->slideToRegion(1.0f, "moon"), engine::Exception);
    EXPECT_EQ(fatal.line, 310u);
}

TEST_F(Scenes, JumpMovesTheCameraAndKeepsFollowLayersOnScreenWithoutSignals)
{
    EXPECT_EQ(scene->getLayer("hud")->getPosition(), Vector2<float>(7.0f, 7.0f));
    // A jump places the camera at the region's negated position: sky's (0, -600) puts the camera
    // at (0, 600). The camera-following layer goes to (0, -600), so it stays put on screen, and
    // its own (7, 7) offset is not kept. Neither signal fires.
    scene->jumpToRegion("sky");
    EXPECT_EQ(scene->getCameraContainer()->getPosition(), Vector2<float>(0.0f, 600.0f));
    EXPECT_EQ(scene->getLayer("hud")->getPosition(), Vector2<float>(0.0f, -600.0f));
    EXPECT_EQ(scene->getCurrentRegion(), "sky");
    EXPECT_TRUE(listener.starts.empty());
    EXPECT_TRUE(listener.ends.empty());
    // World positions leave out the camera.
    EXPECT_EQ(scene->getLayer("back")->getPositionIn(nullptr), Vector2<float>(10.0f, 20.0f));
}

// The distance is 0 at the current region and 1 elsewhere. During a 1 s slide from land to sky,
// 0.25 s in gives 0.75 to sky and 0.25 to land, while east, outside the slide, stays at 1.
TEST_F(Scenes, RegionDistanceAtRestAndDuringASlide)
{
    scene->jumpToRegion("land");
    EXPECT_EQ(scene->getRegionDistance("land"), 0.0f);
    EXPECT_EQ(scene->getRegionDistance("sky"), 1.0f);
    scene->slideToRegion(1.0f, "sky");
    update(0.25f);
    EXPECT_FLOAT_EQ(scene->getRegionDistance("sky"), 0.75f);
    EXPECT_FLOAT_EQ(scene->getRegionDistance("land"), 0.25f);
    EXPECT_EQ(scene->getRegionDistance("east"), 1.0f);
}

TEST_F(Scenes, ASlideMovesTheCameraEmitsBothSignalsAndSuppressesThrottling)
{
    scene->jumpToRegion("land");
    // Starting a slide fires regionChangeStarted with (to, from) and turns throttling suppression
    // on through the host. The current region stays unchanged until the slide ends.
    scene->slideToRegion(1.0f, "sky");
    EXPECT_TRUE(scene->isSliding());
    EXPECT_EQ(listener.starts, (std::vector<Change>{{"sky", "land"}}));
    EXPECT_EQ(app.throttleCalls, (std::vector<bool>{true}));
    EXPECT_EQ(scene->getCurrentRegion(), "land");
    EXPECT_EQ(scene->getTargetRegion(), "sky");

    // Halfway through, the camera lies strictly between the two regions, and the follow layer
    // tracks it on every frame.
    update(0.5f);
    const float y = scene->getCameraContainer()->getPosition().y;
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, 600.0f);
    EXPECT_EQ(scene->getLayer("hud")->getPosition(), -scene->getCameraContainer()->getPosition());
    EXPECT_TRUE(listener.ends.empty());

    // At 1 s the slide ends: the camera is exactly at (0, 600), regionChanged fires once and
    // suppression is turned off. The current region is updated, the target is cleared and the
    // camera's modifier is removed.
    update(0.5f);
    EXPECT_FALSE(scene->isSliding());
    EXPECT_EQ(scene->getCameraContainer()->getPosition(), Vector2<float>(0.0f, 600.0f));
    EXPECT_EQ(scene->getLayer("hud")->getPosition(), Vector2<float>(0.0f, -600.0f));
    EXPECT_EQ(listener.ends, (std::vector<Change>{{"sky", "land"}}));
    EXPECT_EQ(app.throttleCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(scene->getCurrentRegion(), "sky");
    EXPECT_EQ(scene->getTargetRegion(), "");
    EXPECT_TRUE(scene->getCameraContainer()->getModifiers().empty());
}

TEST_F(Scenes, ASlideToTheRegionAlreadyShownIsAlmostInstantAndStillSignals)
{
    scene->jumpToRegion("land");
    // A slide to the current region still fires both signals, start and end, with from equal to
    // to.
    scene->slideToRegion(1.0f, "land");
    update(0.0001f);
    EXPECT_EQ(listener.starts, (std::vector<Change>{{"land", "land"}}));
    EXPECT_EQ(listener.ends, (std::vector<Change>{{"land", "land"}}));
}

TEST_F(Scenes, AnInterruptedSlideReportsTheRegionItLeft)
{
    scene->jumpToRegion("land");
    scene->slideToRegion(1.0f, "sky");
    update(0.25f);
    // The second slide starts while land is still current, so both start signals report land as
    // from. Only the last slide's end is reported, and the camera reaches east at (-800, 0).
    scene->slideToRegion(1.0f, "east");
    EXPECT_EQ(listener.starts, (std::vector<Change>{{"sky", "land"}, {"east", "land"}}));
    update(0.5f, 3);
    EXPECT_EQ(listener.ends, (std::vector<Change>{{"east", "land"}}));
    EXPECT_EQ(scene->getCameraContainer()->getPosition(), Vector2<float>(-800.0f, 0.0f));
}

TEST_F(Scenes, AReversedSlideTakesOnlyThePartAlreadyTravelled)
{
    scene->jumpToRegion("land");
    // Reversing after 0.25 s of a 1 s slide takes only 0.25 s going back: the scene is still
    // sliding at 0.2 s and has ended by 0.26 s, with the camera back at the origin.
    scene->slideToRegion(1.0f, "sky");
    update(0.25f);
    scene->slideToRegion(1.0f, "land");
    update(0.2f);
    EXPECT_TRUE(scene->isSliding());
    update(0.06f);
    EXPECT_FALSE(scene->isSliding());
    EXPECT_EQ(scene->getCameraContainer()->getPosition(), Vector2<float>(0.0f, 0.0f));
}

TEST_F(Scenes, NoComponentIsHitWhileASlideRuns)
{
    // The box sits in back, whose offset is (10, 20), so the press at (20, 30) lands at (10, 10)
    // inside the 50 x 50 box.
    RefPtr<Box> box = new Box(50.0f, 50.0f);
    static_cast<engine::Container*>(scene->getLayer("back"))->addChild(box.get());
    scene->setFreeInput(true);
    update(0.0f);
    scene->handleLeftDown({20, 30});
    EXPECT_EQ(box->presses, 1);

    scene->jumpToRegion("land");
    scene->slideToRegion(1.0f, "land");  // a slide of 0.00001 s, not yet ended
    // While the slide runs, presses hit nothing. Once an update ends the slide, the same press
    // hits the box again.
    scene->handleLeftDown({20, 30});
    EXPECT_EQ(box->presses, 1);
    update(0.1f);
    scene->handleLeftDown({20, 30});
    EXPECT_EQ(box->presses, 2);
}

TEST_F(Scenes, DarkeningFadesToItsOpacityWithoutOvershootAndBack)
{
    scene->jumpToRegion("land");
    // Alpha rises by rate times dt: 2 x 0.1 = 0.2 after one frame and 0.6 after three, and later
    // frames hold it at the opacity. Fading out goes down by 2 x 0.25 = 0.5 per frame, so two
    // frames take 0.6 down to 0 and not below.
    scene->setDarken(true, "dark");
    update(0.1f);
    EXPECT_FLOAT_EQ(darkAlpha("dark"), 0.2f);
    update(0.1f, 2);
    EXPECT_NEAR(darkAlpha("dark"), 0.6f, 1e-5f);
    update(0.1f, 3);
    EXPECT_FLOAT_EQ(darkAlpha("dark"), 0.6f);
    scene->setDarken(false, "");  // the default darkening layer
    update(0.25f, 2);
    EXPECT_EQ(darkAlpha("dark"), 0.0f);
    // An unknown layer name is ignored here, with no throw, unlike in getLayer.
    scene->setDarken(true, "no such layer");
    update(0.25f);
    EXPECT_EQ(darkAlpha("dark"), 0.0f);
}

TEST_F(Scenes, ALayerTiedToARegionDarkensOnlyThere)
{
    scene->jumpToRegion("land");
    // In land, the tied layer's current level reaches 0.6 while its rectangle stays at alpha 0.
    // During a slide to sky it shows part of that level, and all of it on arrival.
    scene->setDarken(true, "tied");
    update(0.5f, 3);
    EXPECT_EQ(darkAlpha("tied"), 0.0f);
    EXPECT_FLOAT_EQ(scene->getDarkenLayer("tied")->current, 0.6f);
    scene->slideToRegion(1.0f, "sky");
    update(0.5f);
    const float halfway = darkAlpha("tied");
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.6f);
    update(0.5f);
    EXPECT_FLOAT_EQ(darkAlpha("tied"), 0.6f);
}

TEST_F(Scenes, ADarkenTimeOfZeroSwitchesAtOnce)
{
    // Editing the class and then making a new scene shows that a darkenTime of 0 applies the full
    // opacity, and clears it again, within one frame, even a frame of 0 s.
    sceneClass->findLayer("dark")->darkenTime = 0.0f;
    RefPtr<VornhelmScene> other = VornhelmScene::create(sceneClass);
    other->setDarken(true, "dark");
    engine::UpdateContext ctx = frame(0.0f);
    other->update(&ctx);
    EXPECT_FLOAT_EQ(other->getDarkenLayer("dark")->rectangle->getAlpha(), 0.6f);
    other->setDarken(false, "dark");
    ctx = frame(0.016f);
    other->update(&ctx);
    EXPECT_EQ(other->getDarkenLayer("dark")->rectangle->getAlpha(), 0.0f);
}

TEST_F(Scenes, AShakeDecaysToRestAndEveryOffsetHasTheMagnitudeBeforeTheStep)
{
    // Seeding the engine's random source makes the offset directions repeatable, and only the
    // lengths are checked. A magnitude of 10 decaying at 20 per second loses 2 per 0.1 s frame,
    // and each frame's offset has the length from before its decay: 10, 8, 6, 4. The fifth frame
    // takes the magnitude from 2 to 0 and returns the shake container to the origin.
    engine::srand(7);
    scene->shakeMagnitude = 10.0f;
    scene->shakeDecay = 20.0f;
    const float expected[] = {10.0f, 8.0f, 6.0f, 4.0f};
    for (float magnitude : expected) {
        update(0.1f);
        const Vector2<float> offset = scene->getShakeContainer()->getPosition();
        EXPECT_NEAR(std::hypot(offset.x, offset.y), magnitude, 1e-4f);
    }
    update(0.1f);
    EXPECT_EQ(scene->shakeMagnitude, 0.0f);
    EXPECT_EQ(scene->getShakeContainer()->getPosition(), Vector2<float>(0.0f, 0.0f));
}

TEST_F(Scenes, FullScreenOnlyLayersShowAndTakeInputOnlyInFullScreen)
{
    Component* full = scene->getLayer("full");
    // Outside full screen, a full-screen-only layer is masked from view and from input. In full
    // screen those mask bits clear, and back is not masked there either.
    scene->setFullscreen(false);
    EXPECT_TRUE(full->getMaskFlags() & Component::FLAG_VISIBLE);
    EXPECT_TRUE(full->getMaskFlags() & Component::FLAG_INTERACTIVE);
    scene->setFullscreen(true);
    EXPECT_FALSE(full->getMaskFlags() & Component::FLAG_VISIBLE);
    EXPECT_FALSE(full->getMaskFlags() & Component::FLAG_INTERACTIVE);
    EXPECT_FALSE(scene->getLayer("back")->getMaskFlags() & Component::FLAG_VISIBLE);
}

TEST_F(Scenes, ADisabledSceneDrawsNothingAndNeitherShakesNorDarkens)
{
    RefPtr<Box> box = new Box(5.0f, 5.0f);
    static_cast<engine::Container*>(scene->getLayer("back"))->addChild(box.get());
    scene->jumpToRegion("land");
    // With enabled false, an update advances nothing: the shake stays at 10, the darkening stays
    // at 0 and the slide never ends. drawContent then records no operation, even with showOverdraw
    // on.
    scene->enabled = false;
    scene->shakeMagnitude = 10.0f;
    scene->shakeDecay = 1.0f;
    scene->setDarken(true, "dark");
    scene->slideToRegion(0.5f, "sky");
    update(1.0f, 2);
    EXPECT_EQ(scene->shakeMagnitude, 10.0f);
    EXPECT_EQ(darkAlpha("dark"), 0.0f);
    EXPECT_TRUE(listener.ends.empty());
    RecordingDrawContext ctx;
    scene->showOverdraw = true;
    scene->drawContent(&ctx);
    EXPECT_TRUE(ctx.ops().empty());
}

TEST_F(Scenes, FinishingASlideEndsItAtOnceEvenWhileDisabled)
{
    scene->jumpToRegion("land");
    scene->shakeMagnitude = 10.0f;
    scene->shakeDecay = 1.0f;
    scene->slideToRegion(1.0f, "east");
    scene->enabled = false;
    // finishRegionTransition ends the slide at once whatever enabled says: the camera goes to
    // east, one end signal fires and suppression goes off. It advances nothing else, and a second
    // call with no slide running fires nothing.
    scene->finishRegionTransition();
    EXPECT_FALSE(scene->isSliding());
    EXPECT_EQ(scene->getCameraContainer()->getPosition(), Vector2<float>(-800.0f, 0.0f));
    EXPECT_EQ(listener.ends, (std::vector<Change>{{"east", "land"}}));
    EXPECT_EQ(app.throttleCalls, (std::vector<bool>{true, false}));
    // Nothing else was advanced.
    EXPECT_EQ(scene->shakeMagnitude, 10.0f);
    scene->finishRegionTransition();
    EXPECT_EQ(listener.ends.size(), 1u);
}

TEST_F(Scenes, AJumpDuringASlideStopsTheSlide)
{
    scene->jumpToRegion("land");
    scene->slideToRegion(1.0f, "sky");
    update(0.25f);
    // A jump in mid-slide cancels the slide without an end signal and turns suppression off, and
    // later updates leave the camera at east.
    scene->jumpToRegion("east");
    EXPECT_FALSE(scene->isSliding());
    EXPECT_EQ(app.throttleCalls, (std::vector<bool>{true, false}));
    update(1.0f, 2);
    EXPECT_EQ(scene->getCameraContainer()->getPosition(), Vector2<float>(-800.0f, 0.0f));
    EXPECT_EQ(scene->getCurrentRegion(), "east");
    EXPECT_TRUE(listener.ends.empty());
}

TEST_F(Scenes, ASlideStartedFromTheEndSignalRunsToItsOwnEnd)
{
    // A regionChanged slot that starts a new slide when sky is reached.
    struct Chain : sigslot::HasSlots {
        VornhelmScene* scene = nullptr;
        void onChanged(const std::string& to, const std::string&)
        {
            if (to == "sky")
                scene->slideToRegion(1.0f, "east");
        }
    } chain;
    chain.scene = scene.get();
    scene->regionChanged.connect(&chain, &Chain::onChanged);
    scene->jumpToRegion("land");
    scene->slideToRegion(1.0f, "sky");
    // After 1 s the first slide has ended at sky, and the slide started from its end signal is
    // running towards east. Two more seconds end it, and the second end reports sky as from.
    update(1.0f);
    EXPECT_TRUE(scene->isSliding());
    EXPECT_EQ(scene->getCurrentRegion(), "sky");
    EXPECT_EQ(scene->getTargetRegion(), "east");
    update(1.0f, 2);
    EXPECT_EQ(listener.ends, (std::vector<Change>{{"sky", "land"}, {"east", "sky"}}));
    EXPECT_EQ(scene->getCameraContainer()->getPosition(), Vector2<float>(-800.0f, 0.0f));
}

TEST_F(Scenes, OverdrawClearsTheTargetFirstAndBothSwitchesReachTheContext)
{
    // With overdraw shown, drawing starts with a single clear to black at alpha 1/255, and both
    // switches are passed on to the context. The context is expected to hold one state.
    scene->showOverdraw = true;
    scene->showBlitModes = true;
    RecordingDrawContext ctx;
    scene->drawContent(&ctx);
    EXPECT_TRUE(ctx.isShowOverdraw());
    EXPECT_TRUE(ctx.isShowBlitModes());
    const auto clears = ctx.ops(RecordingDrawContext::Kind::Clear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].color, engine::Color(0.0f, 0.0f, 0.0f, 1.0f / 255.0f));
    EXPECT_EQ(ctx.getStateCount(), 1);
}
