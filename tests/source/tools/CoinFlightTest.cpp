// Coin flights: the parabola under gravity, landing exactly on time and on
// target, re-aiming in the air, the trailing effect handed to the scene's
// "fx" layer, the fallback flights, and coins bouncing along the floor.

#include "engine/Container.h"
#include "engine/Exception.h"
#include "resources/CoinBounce.h"
#include "resources/CoinFlip.h"
#include "resources/ParticleSystem.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Container;
using engine::Vector2;

namespace {

// Records the integers passed by a flight's landed signal or a bounce's done signal.
struct LandingLog : sigslot::HasSlots {
    std::vector<int> values;
    void onLanded(int value) { values.push_back(value); }
};

// Sets up a scene whose "coins" layer is offset by (10, 20) and an "fx" layer. The host's spawner
// puts a new particle system into whichever layer it is handed.
class CoinFlights : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        sceneClass = new VornhelmSceneClass;
        sceneClass->appendLayerOrder("coins,fx");
        RefPtr<VornhelmSceneLayerClass> coins = new VornhelmSceneLayerClass;
        coins->baseOffset = {10.0f, 20.0f};
        sceneClass->addLayer("coins", coins.get(), false);
        sceneClass->addLayer("fx", new VornhelmSceneLayerClass, false);
        scene = VornhelmScene::create(sceneClass);
        app.scene = scene.get();
        app.spawner = [](const std::string&, Container* layer) {
            auto* effect = new ParticleSystem;
            layer->addChild(effect);
            return effect;
        };
        parent = new Container("parent");
        coin = new Container("coin");
    }

    Container* layer(const char* name) { return static_cast<Container*>(scene->getLayer(name)); }

    RefPtr<VornhelmSceneClass> sceneClass;
    RefPtr<VornhelmScene> scene;
    testsupport::FakeSceneHost app;
    RefPtr<Container> parent;
    RefPtr<Container> coin;
};

} // namespace

TEST_F(CoinFlights, AFlightRisesPeaksAndLandsOnTimeAndTarget)
{
    // Crossing 300 units at speed 300 takes 1 second. Landing level after 1 s needs vy = -g/2, so
    // with vy = -750 the gravity is 1500. At 0.5 s the height is -750 × 0.5 + 1500 × 0.25 / 2 =
    // -187.5.
    RefPtr<CoinFlip> flight = new CoinFlip(coin.get(), 2, parent.get(), 300.0f, {0.0f, 100.0f}, {300.0f, 100.0f}, 0.5f);
    LandingLog log;
    flight->landed.connect(&log, &LandingLog::onLanded);
    EXPECT_EQ(coin->getParent(), parent.get());
    EXPECT_FLOAT_EQ(flight->getDuration(), 1.0f);
    EXPECT_FLOAT_EQ(flight->getVelocityY(), -750.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(flight->update(0.1f));
    EXPECT_NEAR(coin->getPosition().x, 150.0f, 1e-3f);
    EXPECT_NEAR(coin->getPosition().y, 100.0f - 187.5f, 1e-3f);
    // After five steps the scale is the one at t = 0.4, going from 1 toward 0.5: 1 - 0.5 × 0.4 =
    // 0.8.
    EXPECT_NEAR(coin->getScale().x, 1.0f - 0.5f * 0.4f, 1e-5f);  // scale of the step's start
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(flight->update(0.1f));
    EXPECT_TRUE(log.values.empty());
    // The tenth step lands exactly on the target and emits the flight's value, 2, once.
    EXPECT_TRUE(flight->update(0.1f));
    EXPECT_EQ(coin->getPosition(), Vector2<float>(300.0f, 100.0f));
    EXPECT_EQ(log.values, (std::vector<int>{2}));
}

TEST_F(CoinFlights, ALongFrameLandsExactlyOnTheTargetAndNotBeyond)
{
    RefPtr<CoinFlip> flight = new CoinFlip(coin.get(), 0, parent.get(), 300.0f, {0.0f, 100.0f}, {300.0f, 100.0f}, 1.0f);
    // A 5-second frame after 0.37 s would pass the 1-second landing. The coin is held exactly on
    // the target, and later updates keep answering true.
    flight->update(0.37f);
    EXPECT_TRUE(flight->update(5.0f));
    EXPECT_EQ(coin->getPosition(), Vector2<float>(300.0f, 100.0f));
    EXPECT_TRUE(flight->update(1.0f));
    EXPECT_EQ(coin->getPosition(), Vector2<float>(300.0f, 100.0f));
}

TEST_F(CoinFlights, ARedirectHalfwayBendsTheRestOfTheFlightToTheNewPoint)
{
    RefPtr<CoinFlip> flight = new CoinFlip(coin.get(), 0, parent.get(), 300.0f, {0.0f, 100.0f}, {300.0f, 100.0f}, 1.0f);
    flight->update(0.25f);
    flight->update(0.25f);
    // At t = 0.5 the target moves 30 units in x. Spreading that over the remaining 0.5 s gives a
    // drift of 60 per second, and none in y.
    flight->redirect({330.0f, 100.0f});
    EXPECT_NEAR(flight->getDrift().x, 60.0f, 1e-3f);
    EXPECT_EQ(flight->getDrift().y, 0.0f);
    while (!flight->update(0.1f)) {
    }
    EXPECT_NEAR(coin->getPosition().x, 330.0f, 1e-3f);
    EXPECT_NEAR(coin->getPosition().y, 100.0f, 1e-3f);
}

TEST_F(CoinFlights, PointsAreConvertedIntoTheParentAndTheSceneCoinsLayerIsTheDefault)
{
    // Without a parent, the coin goes into the scene's "coins" layer, and the start is shifted by
    // that layer's offset.
    RefPtr<CoinFlip> flight = new CoinFlip(coin.get(), 1, nullptr, 100.0f, {110.0f, 220.0f}, {200.0f, 200.0f}, 1.0f);
    EXPECT_EQ(coin->getParent(), layer("coins"));
    EXPECT_EQ(flight->getStart(), Vector2<float>(100.0f, 200.0f));  // less the layer's (10, 20)
    EXPECT_EQ(coin->getPosition(), Vector2<float>(100.0f, 200.0f));
    EXPECT_FLOAT_EQ(flight->getDuration(), 1.0f);
    flight->redirect({310.0f, 220.0f});  // world: (300, 200) in the layer
    flight->update(2.0f);
    EXPECT_EQ(coin->getPosition(), Vector2<float>(300.0f, 200.0f));
    // Releasing the last reference to the flight takes the coin off its parent.
    flight = nullptr;
    EXPECT_EQ(coin->getParent(), nullptr);
}

TEST_F(CoinFlights, AFlightWithoutWidthOrSpeedHopsInAFixedTime)
{
    const struct {
        float speed;
        Vector2<float> target;
    } cases[] = {{300.0f, {0.0f, -50.0f}}, {0.0f, {120.0f, 100.0f}}, {-5.0f, {120.0f, 100.0f}}};
    for (const auto& c : cases) {
        RefPtr<CoinFlip> flight = new CoinFlip(coin.get(), 0, parent.get(), c.speed, {0.0f, 100.0f}, c.target, 1.0f);
        EXPECT_EQ(flight->getDuration(), CoinFlip::kFallbackDuration);
        EXPECT_TRUE(std::isfinite(flight->getVelocityX()));
        EXPECT_TRUE(std::isfinite(flight->getVelocityY()));
        // Landing on the second 0.25 s step but not the first puts kFallbackDuration above 0.25
        // and at most 0.5.
        EXPECT_FALSE(flight->update(0.25f));
        EXPECT_TRUE(flight->update(0.25f));
        EXPECT_EQ(coin->getPosition(), c.target);
    }
}

TEST_F(CoinFlights, TheTrailingEffectIsHandedToTheFxLayerAtTheLanding)
{
    RefPtr<CoinFlip> flight =
        new CoinFlip("", "sparkles", 3, parent.get(), 300.0f, {0.0f, 100.0f}, {300.0f, 100.0f}, 0.5f);
    EXPECT_EQ(app.spawnedEffects, (std::vector<std::string>{"sparkles"}));
    engine::Component* visual = flight->getVisual();
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->getName(), "CoinFlip: /sparkles");
    EXPECT_EQ(visual->getScale().x, 0.5f);
    // The effect is held here so it can still be checked after the flight lets go of it.
    RefPtr<engine::Component> effect = flight->getEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), visual);
    // At the landing the effect moves to the "fx" layer at the landing point and is stopped, and
    // the flight no longer holds it.
    EXPECT_TRUE(flight->update(1.0f));
    EXPECT_EQ(flight->getEffect(), nullptr);
    EXPECT_EQ(effect->getParent(), layer("fx"));
    EXPECT_EQ(effect->getPosition(), Vector2<float>(300.0f, 100.0f));
    EXPECT_TRUE(effect->isStopped());
}

TEST_F(CoinFlights, AnEmptyEffectNameSpawnsNothingAndAnUnknownOneLeavesNoEffect)
{
    // An empty effect name never calls the spawner.
    RefPtr<CoinFlip> plain = new CoinFlip("", "", 0, parent.get(), 300.0f, {0.0f, 0.0f}, {30.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(app.spawnedEffects.empty());
    app.spawner = nullptr;  // the theme has no such effect
    RefPtr<CoinFlip> unknown = new CoinFlip("", "nope", 0, parent.get(), 300.0f, {0.0f, 0.0f}, {30.0f, 0.0f}, 1.0f);
    EXPECT_EQ(unknown->getEffect(), nullptr);
    // Without an effect the flight still lands normally.
    EXPECT_TRUE(unknown->update(1.0f));
}

TEST_F(CoinFlights, AValueOutsideTheExpectedRangeIsReported)
{
    // The two constructors log an out-of-range value in slightly different forms: the named one
    // adds ": " before the number.
    RefPtr<CoinFlip> flight = new CoinFlip(coin.get(), 7, parent.get(), 300.0f, {0.0f, 0.0f}, {30.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(engine().logContains("WARNING VALUE OUTSIDE OF EXPECTED RANGE! 7\n"));
    RefPtr<CoinFlip> named = new CoinFlip("", "", -1, parent.get(), 300.0f, {0.0f, 0.0f}, {30.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(engine().logContains("WARNING VALUE OUTSIDE OF EXPECTED RANGE! : -1\n"));
}

TEST_F(CoinFlights, ABounceHopsAlongTheFloorWithASoundPerBounceAndEndsOnItsPoint)
{
    LandingLog done;
    // Three flights cover x from 0 to 300 in steps of 100. The first lands at (100, 600).
    RefPtr<CoinBounce> bounce = new CoinBounce(coin.get(), 3, 2.0f, "bounce", 1, parent.get(), 300.0f,
                                               {0.0f, 300.0f}, {300.0f, 100.0f}, 0.5f);
    bounce->done.connect(&done, &LandingLog::onLanded);
    EXPECT_FLOAT_EQ(bounce->getStep(), 100.0f);
    std::vector<Vector2<float>> hops;
    EXPECT_EQ(bounce->getFlight()->getTarget(), Vector2<float>(100.0f, 600.0f));
    // Two bounces are left at the start. Each time the count drops and a new flight begins, its
    // start is recorded as a hop.
    int left = bounce->getBouncesLeft();
    EXPECT_EQ(left, 2);
    bool finished = false;
    // The 600-frame cap stops the loop if the bounce never finishes.
    for (int frame = 0; frame < 600 && !finished; ++frame) {
        finished = bounce->update(1.0f / 60.0f);
        if (bounce->getBouncesLeft() != left && !finished) {
            left = bounce->getBouncesLeft();
            hops.push_back(bounce->getFlight()->getStart());
        }
    }
    ASSERT_TRUE(finished);
    ASSERT_EQ(hops.size(), 2u);
    EXPECT_NEAR(hops[0].x, 100.0f, 1e-3f);
    EXPECT_NEAR(hops[0].y, 600.0f, 1e-3f);
    EXPECT_NEAR(hops[1].x, 200.0f, 1e-3f);
    EXPECT_NEAR(hops[1].y, 600.0f, 1e-3f);
    EXPECT_EQ(coin->getPosition(), Vector2<float>(300.0f, 100.0f));
    EXPECT_FLOAT_EQ(coin->getScale().x, 0.5f);
    // One sound plays per bounce between flights, and none for the final landing.
    EXPECT_EQ(app.playedSounds, (std::vector<std::string>{"bounce", "bounce"}));
    EXPECT_EQ(done.values, (std::vector<int>{1}));
    // After the end the count is -1. Another update answers true without emitting done again.
    EXPECT_EQ(bounce->getBouncesLeft(), -1);
    EXPECT_TRUE(bounce->update(0.1f));
    EXPECT_EQ(done.values.size(), 1u);
}

TEST_F(CoinFlights, TheFirstHopIsMeasuredInTheParentsCoordinates)
{
    // The end point (250, 60) plus the parent's (50, 40) is world x 300, so two hops give a step
    // of 150. The first landing, at world (150, 600), is (100, 560) in the parent.
    parent->setPosition(50.0f, 40.0f);
    RefPtr<CoinBounce> bounce = new CoinBounce(coin.get(), 2, 1.0f, "", 0, parent.get(), 300.0f, {0.0f, 300.0f},
                                               {250.0f, 60.0f}, 1.0f);
    // World: from x 0 to 300 in two hops; the first lands at world (150, 600).
    EXPECT_FLOAT_EQ(bounce->getStep(), 150.0f);
    EXPECT_EQ(bounce->getFlight()->getTarget(), Vector2<float>(100.0f, 560.0f));
}

TEST_F(CoinFlights, ABounceCountOfZeroIsASingleFlight)
{
    LandingLog done;
    RefPtr<CoinBounce> bounce = new CoinBounce(coin.get(), 0, 1.0f, "bounce", 0, parent.get(), 300.0f,
                                               {0.0f, 300.0f}, {300.0f, 100.0f}, 1.0f);
    bounce->done.connect(&done, &LandingLog::onLanded);
    // A count of 0 becomes one flight covering the whole 300.
    EXPECT_EQ(bounce->getBounceCount(), 1);
    EXPECT_FLOAT_EQ(bounce->getStep(), 300.0f);
    bool finished = false;
    for (int frame = 0; frame < 300 && !finished; ++frame)
        finished = bounce->update(1.0f / 30.0f);
    EXPECT_TRUE(finished);
    EXPECT_EQ(done.values.size(), 1u);
    EXPECT_TRUE(app.playedSounds.empty());
    EXPECT_NEAR(coin->getPosition().x, 300.0f, 1e-3f);
    // The test expects this single flight to end at (300, 600), with no bounce sound played.
    EXPECT_NEAR(coin->getPosition().y, 600.0f, 1e-3f);
}

TEST_F(CoinFlights, RedirectingABounceMovesItsEndPointOrTheLastFlight)
{
    RefPtr<CoinBounce> bounce = new CoinBounce(coin.get(), 2, 1.0f, "", 0, parent.get(), 300.0f, {0.0f, 300.0f},
                                               {300.0f, 100.0f}, 1.0f);
    // Before the last flight, a redirect only moves the stored end point.
    bounce->redirect({400.0f, 120.0f});
    EXPECT_EQ(bounce->getEndPoint(), Vector2<float>(400.0f, 120.0f));
    while (bounce->getBouncesLeft() > 0)
        bounce->update(1.0f / 60.0f);
    // Once no bounces are left, a redirect bends the last flight itself, and the coin ends on
    // (500, 100).
    bounce->redirect({500.0f, 100.0f});
    while (!bounce->update(1.0f / 60.0f)) {
    }
    EXPECT_NEAR(coin->getPosition().x, 500.0f, 1e-3f);
    EXPECT_NEAR(coin->getPosition().y, 100.0f, 1e-3f);
}

TEST_F(CoinFlights, AnAnimatedCoinWithoutAThemeIsAClearError)
{
    // A named coin animation with no theme to load it throws engine::Exception and logs the name.
    EXPECT_THROW(CoinFlip("spin", "", 0, parent.get(), 300.0f, {0.0f, 0.0f}, {30.0f, 0.0f}, 1.0f), engine::Exception);
    EXPECT_TRUE(engine().logContains("NO THEME FOR THE COIN ANIMATION \"spin\""));
}
