// The counting after a won level: the time left turns into points over a
// duration that grows with it, the jackpot chest opens and its bonus fires,
// and the scale's coins fill the count-up bar that funds the building tier
// at the rank reached; a click hurries each count.
#include "tests/source/game/gamelevel/BareLevelFixture.h"
#include "tests/source/game/gamelevel/CountingLayouts.h"

#include "engine/Container.h"
#include "resources/AnimationData.h"
#include "resources/CoinFlip.h"
#include "resources/Theme.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/TestSurface.h"
#include "ui/GenericScreen.h"
#include "ui/RectangleItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

using gameleveltest::BareLevelFixture;
using gameleveltest::CountingLayouts;

namespace {

class GameLevelCountingTest : public BareLevelFixture {
protected:
    GameLevelCountingTest()
    {
        app.pushResult = true;
        app.theme = theme.get();
        for (const char* type : {"coin", "gold"}) {
            RefPtr<AnimationData> coin = new AnimationData;
            for (int i = 0; i < 4; ++i) {
                RefPtr<testsupport::TestSurface> frame = new testsupport::TestSurface(8, 8);
                coin->addFrameToSequence(frame.get(), "flip", 24.0f);
            }
            theme->addAnimationData(type, coin.get());
        }
        level->succeeded = true;
        // Straight from the time count to the money count.
        levelClass->useJackpotChest = false;
        engine().clearLog();
    }

    std::string stateName() const
    {
        GameLevel::LevelState* state = level->getCurrentState();
        return state ? state->getName() : "";
    }
    // The screen the state pushed last has faded in.
    void fadeIn()
    {
        ASSERT_FALSE(app.pushedScreens.empty());
        app.pushedScreens.back().screen->setAlpha(1.0f);
        level->update(0.0f);
    }
    // Frames of the step until the seconds are over or the state changed;
    // answers the frames run.
    int run(float seconds, float step = 0.01f)
    {
        GameLevel::LevelState* start = level->getCurrentState();
        int frames = 0;
        for (float done = 0.0f; done + step / 2 < seconds && level->getCurrentState() == start; done += step) {
            level->update(step);
            ++frames;
        }
        return frames;
    }
    GenericScreen* shown() const { return app.pushedScreens.back().screen; }

    // A timed level whose timer has that much time left.
    void timeLeft(float seconds)
    {
        levelClass->levelTime = 100.0f;
        hud->hasTimer = true;
        hud->timerTotal = 100.0f;
        hud->timerElapsed = 100.0f - seconds;
    }

    // The building tier: copper, silver and gold at the untimed costs given,
    // in the meter zones 0, 0.33 and 0.66 of the bar, over a goal of 20.
    void ranks(int copper, int silver, int gold)
    {
        levelClass->coinsToComplete = 20;
        levelClass->bonusStarExtraValue = 10.0f;
        levelClass->buildingTierName = "l1t";
        levelClass->buildingCosts[true] = {{"copper", copper}, {"silver", silver}, {"gold", gold}};
        levelClass->meterZones[true] = {{"copper", 0.0f}, {"silver", 0.33f}, {"gold", 0.66f}};
        host->ranks.clear();
        for (const char* name : {"gold", "copper", "silver"}) {
            ILevelHost::RankRecord record;
            record.rankName = name;
            record.zoneName = name;
            record.eventList = std::string("rank") + name;
            record.worldPoints = 2;
            record.worldPointName = "l1t";
            host->ranks.push_back(record);
        }
    }

    CountingLayouts layouts{engine()};
    RefPtr<Theme> theme = new Theme;
    testsupport::FakeVornhelmApp app;
};

// --- time ------------------------------------------------------------------------------------

// The count runs over a duration set by the time left and pays
// ceil(time left x "pointspersecond") points times the score multiplier.
TEST_F(GameLevelCountingTest, TheTimeLeftCountsForItsDurationAndPaysItsPoints)
{
    const struct {
        float left;
        int frames;  // of 0.01 s until the count is done
        int points;
    } cases[] = {
        {40.0f, 300, 2 * 60},  // ceil(40 x 1.5) = 60
        {5.0f, 50, 2 * 8},     // ceil(7.5) = 8
        {12.0f, 100, 2 * 18},
    };
    levelClass->pointsPerSecond = 1.5f;
    manager.scoreMultiplier = 2.0f;
    for (const auto& c : cases) {
        timeLeft(c.left);
        manager.score = 0;
        hud->countCalls.clear();
        level->changeState(level->timeCountState.get());
        EXPECT_EQ(hud->countCalls, std::vector<std::string>{"bonus count"});
        run(1.0f);  // nothing is counted before the screen has faded in
        EXPECT_EQ(manager.score, 0);
        fadeIn();
        int frames = 0;
        GameLevel::LevelTimeCountState* state = level->timeCountState.get();
        while (state->progress < state->duration && frames < 1000) {
            level->update(0.01f);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1) << c.left;
        EXPECT_EQ(manager.score, c.points) << c.left;
        EXPECT_EQ(hud->countCalls.back(), "progress 1.000000");
        EXPECT_EQ(shown()->findTextItem("timestring")->getString(), std::to_string(static_cast<int>(c.left)));
    }
}

// The screen closes a second after the count, the timer goes to its
// resetting, and the level's time and target time are booked.
TEST_F(GameLevelCountingTest, TheTimeCountClosesASecondAfterTheCountAndResetsTheTimer)
{
    timeLeft(5.0f);
    manager.timed = true;
    level->changeState(level->timeCountState.get());
    ASSERT_EQ(manager.stats.size(), 2u);
    EXPECT_EQ(manager.stats[0].name, "targettime");
    EXPECT_EQ(manager.stats[0].value, 100.0f);
    EXPECT_EQ(manager.stats[1].name, "time");
    EXPECT_EQ(manager.stats[1].value, 95.0f);
    fadeIn();
    run(1.45f);
    EXPECT_TRUE(app.popRequests.empty());
    EXPECT_TRUE(hud->levelCalls.empty());
    run(0.1f);  // the close, and its short delay
    EXPECT_EQ(app.popRequests.size(), 1u);
    EXPECT_EQ(stateName(), "CountMoney");
    EXPECT_EQ(hud->levelCalls, std::vector<std::string>{"reset timer"});
}

TEST_F(GameLevelCountingTest, AClickMakesTheTimeCountFiveTimesFaster)
{
    timeLeft(40.0f);
    level->changeState(level->timeCountState.get());
    fadeIn();
    level->timeCountState->onAction("hurry");
    EXPECT_EQ(stateName(), "TimeCount");  // an action never closes the screen
    const int frames = run(5.0f);
    EXPECT_NEAR(frames, 80, 2);  // 3 s of count and 1 s of end delay, five times faster
}

// Each bonus threshold the timer passes grows a star from "stargrow"; the
// signal is let go when the count ends.
TEST_F(GameLevelCountingTest, EachBonusThresholdGrowsAStar)
{
    timeLeft(40.0f);
    level->changeState(level->timeCountState.get());
    hud->timerBonus.emit();
    hud->timerBonus.emit();
    ASSERT_EQ(manager.starGrows.size(), 2u);
    EXPECT_EQ(manager.starGrows[0], shown()->findGroup("stargrow"));
    fadeIn();
    run(5.0f);
    EXPECT_EQ(stateName(), "CountMoney");
    hud->timerBonus.emit();
    EXPECT_EQ(manager.starGrows.size(), 2u);
}

// --- jackpots --------------------------------------------------------------------------------

TEST_F(GameLevelCountingTest, ALevelWithoutJackpotsPassesTheJackpotCountInOneFrame)
{
    level->jackpotCount = 0;
    level->changeState(level->jackpotCountState.get());
    EXPECT_TRUE(app.pushedScreens.empty());
    level->update(0.02f);
    EXPECT_EQ(stateName(), "CountMoney");
}

// The lock pops when the screen is in, the chest opens, each jackpot of the
// bonus fires at the splat item, then "postjackpot", and the lock pop ends.
TEST_F(GameLevelCountingTest, TheChestOpensAndEachJackpotOfTheBonusFires)
{
    level->jackpotCount = 3;
    levelClass->jackpotBonus = 2;
    hud->hasChest = true;
    level->changeState(level->jackpotCountState.get());
    EXPECT_EQ(shown()->findTextItem("jackpotstring")->getString(), "3");
    EXPECT_TRUE(hud->countCalls.empty());
    fadeIn();
    EXPECT_EQ(hud->countCalls, std::vector<std::string>{"pop lock"});
    run(1.15f);
    EXPECT_EQ(hud->countCalls.size(), 1u);
    run(0.1f);
    EXPECT_EQ(hud->countCalls, (std::vector<std::string>{"pop lock", "open chest"}));
    run(1.5f);
    ASSERT_EQ(manager.events.size(), 1u);
    EXPECT_EQ(manager.events[0].names, "jackpot");
    EXPECT_EQ(manager.events[0].position, engine::Vector2<float>(350.0f, 250.0f));
    run(0.1f);
    ASSERT_EQ(manager.events.size(), 2u);
    run(1.1f);
    ASSERT_EQ(manager.events.size(), 3u);
    EXPECT_EQ(manager.events[2].names, "postjackpot");
    EXPECT_TRUE(app.popRequests.empty());
    run(1.1f);
    EXPECT_EQ(hud->countCalls.back(), "drop lock pop");
    EXPECT_EQ(app.popRequests.size(), 1u);
    run(0.6f);
    EXPECT_EQ(stateName(), "CountMoney");
}

// Without a chest the count does not wait for one to open.
TEST_F(GameLevelCountingTest, WithoutAChestTheJackpotCountGoesOn)
{
    level->jackpotCount = 1;
    levelClass->jackpotBonus = 1;
    level->changeState(level->jackpotCountState.get());
    fadeIn();
    run(4.0f);
    ASSERT_EQ(manager.events.size(), 2u);
    EXPECT_EQ(manager.events[1].names, "postjackpot");
}

// --- money -----------------------------------------------------------------------------------

// The markers stand at their zones along the bar, each rectangle reaching
// the next; the tier is funded at the rank the coins above the goal reach
// (the first when they reach none) and the bar stops on that rank's span.
TEST_F(GameLevelCountingTest, TheCoinsAboveTheGoalFundTheRankTheyReach)
{
    const struct {
        int coins;  // of value 1 on the scale
        const char* rank;
        float target;
    } cases[] = {
        {20, "copper", 0.0f},     // none above the goal, below copper's 5
        {27, "copper", 66.0f},    // 7 on copper's span 5..10 (0..165)
        {45, "silver", 288.75f},  // 25 on silver's span 10..30 (165..330)
        {200, "gold", 500.0f},    // past gold plus the extra value: the end
    };
    ranks(25, 30, 50);
    for (const auto& c : cases) {
        hud->scaleCoins.clear();
        hud->coinValueOnScale = 0.0f;
        hud->layCoins(c.coins, 1);
        host->calls.clear();
        level->changeState(level->countMoneyState.get());
        GameLevel::LevelCountMoneyState* state = level->countMoneyState.get();
        EXPECT_EQ(host->tier, "l1t");
        EXPECT_EQ(host->calls, std::vector<std::string>{std::string("fund l1t ") + c.rank}) << c.coins;
        EXPECT_NEAR(state->barTarget, c.target, 0.01f) << c.coins;
        EXPECT_EQ(level->buildingFunding.rankName, c.rank);
        ASSERT_EQ(state->ranks.size(), 3u);
        EXPECT_EQ(state->ranks[1].zoneX, 165);
        auto* copper = dynamic_cast<RectangleItem*>(shown()->findComponent("copper"));
        auto* gold = dynamic_cast<RectangleItem*>(shown()->findComponent("gold"));
        EXPECT_EQ(gold->getPosition(), engine::Vector2<float>(330.0f, 30.0f));
        EXPECT_EQ(copper->getRect(), engine::Rect<float>(0.0f, 0.0f, 165.0f, 20.0f));
        EXPECT_EQ(gold->getRect(), engine::Rect<float>(0.0f, 0.0f, 170.0f, 20.0f));
    }
}

// Two ranks of the same cost leave no span: the bar stops at the rank's
// marker instead of dividing by nothing.
TEST_F(GameLevelCountingTest, RanksOfEqualCostStopTheBarAtTheRank)
{
    ranks(25, 25, 50);
    hud->layCoins(20, 1);
    level->changeState(level->countMoneyState.get());
    EXPECT_EQ(level->countMoneyState->barTarget, 0.0f);
    EXPECT_EQ(GameLevel::LevelCountMoneyState::barTargetFor(10.0f, 10.0f, 330.0f, 10.0f, 500.0f), 330.0f);
    EXPECT_FALSE(std::isnan(GameLevel::LevelCountMoneyState::barTargetFor(7.0f, 10.0f, 330.0f, 10.0f, 500.0f)));
}

TEST_F(GameLevelCountingTest, AMeterWithoutItsBarStopsTheGame)
{
    layouts.dir.write("data/config/screens/postlevelcoinmeter.xml",
                      "<screen name='meter'><group name='barstart'/><group name='barend' x='10'/></screen>");
    EXPECT_EQ(testsupport::errorOf([&] { level->changeState(level->countMoneyState.get()); }),
              "POSTLEVEL LAYOUT NEEDS \"countupbar\"!");
    layouts.dir.write("data/config/screens/postlevelcoinmeter.xml",
                      "<screen name='meter'><group name='countupbar'/><group name='barend' x='10'/></screen>");
    EXPECT_EQ(testsupport::errorOf([&] { level->changeState(level->countMoneyState.get()); }),
              "POSTLEVEL LAYOUT NEEDS BARSTART AND BAREND!");
    level->stateMachine = StaticStateMachine<GameLevel>();
}

// Coins past the last rank and the extra value fill the bar to its end:
// every rank is reached in turn (its events, its world points, its active
// item lit) and a star grows; the coins fly to the landing spot one by one.
TEST_F(GameLevelCountingTest, AFullBarReachesEveryRankAndGrowsAStar)
{
    ranks(25, 30, 50);
    levelClass->soundsOnCoinThrow = {"throw"};
    levelClass->soundsOnCoinLand = {"land"};
    levelClass->buildingMusic = "builder";
    hud->layCoins(50, 1);
    hud->layCoins(10, 3, "gold");
    level->changeState(level->countMoneyState.get());
    fadeIn();
    run(0.5f);
    EXPECT_EQ(app.musicCalls, std::vector<std::string>{"set builder"});
    EXPECT_GT(level->countMoneyState->coinFlights.size(), 0u);
    EXPECT_EQ(manager.events.front().names, "popacoin");
    EXPECT_EQ(app.playedSounds.front(), "throw");
    run(7.0f);
    GameLevel::LevelCountMoneyState* state = level->countMoneyState.get();
    EXPECT_TRUE(hud->scaleCoins.empty());
    EXPECT_TRUE(state->coinFlights.empty());
    EXPECT_EQ(state->barValue, 500.0f);
    EXPECT_FLOAT_EQ(state->countBar->getScale().x, 10.0f);  // 500 wide from a 50 wide image
    std::vector<std::string> rankEvents;
    for (const auto& event : manager.events)
        if (event.names != "popacoin")
            rankEvents.push_back(event.names);
    EXPECT_EQ(rankEvents, (std::vector<std::string>{"rankcopper", "ranksilver", "rankgold"}));
    EXPECT_EQ(manager.starGrows, std::vector<engine::Container*>{shown()->findGroup("stargrow")});
    EXPECT_EQ(level->coinCounts, (std::map<int, int>{{1, 50}, {3, 10}}));
    EXPECT_EQ(shown()->findComponent("activegold")->getAlpha(), 1.0f);
    // Done, but the screen waits for the player.
    EXPECT_EQ(stateName(), "CountMoney");
    EXPECT_TRUE(app.popRequests.empty());
    level->countMoneyState->onAction("hurry");
    run(0.7f);
    EXPECT_EQ(stateName(), "Done");
}

// A click hurries the count: the coins land at once without flights and
// the count runs five times faster.
TEST_F(GameLevelCountingTest, AClickHurriesTheMoneyCount)
{
    ranks(25, 30, 50);
    levelClass->soundsOnCoinLand = {"land"};
    hud->layCoins(50, 1);
    level->changeState(level->countMoneyState.get());
    fadeIn();
    level->countMoneyState->onAction("hurry");
    level->countMoneyState->onAction("hurry");
    EXPECT_EQ(level->countMoneyState->speed, 5.0f);
    const int frames = run(7.0f);
    EXPECT_EQ(stateName(), "Done");
    EXPECT_TRUE(manager.events.empty() || manager.events.front().names != "popacoin");
    EXPECT_TRUE(app.playedSounds.empty());
    EXPECT_NEAR(frames, 100 + 10, 3);  // 5 s of count five times faster, then the close delay
}

// The land lies 600 below the sky; the counted coins fly in the land's
// "coins" layer, so the landing spot is taken into that layer's frame: a
// flight once aimed at the spot's scene position came down 600 too low.
TEST_F(GameLevelCountingTest, RegressionACountedCoinFliesToTheLandingSpotOnTheLand)
{
    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    sceneClass->addRegion("sky", {0.0f, 0.0f});
    sceneClass->addRegion("land", {0.0f, 600.0f});
    sceneClass->setDefaultRegion("land");
    sceneClass->appendLayerOrder("menu,coins");
    for (const char* name : {"menu", "coins"}) {
        RefPtr<VornhelmSceneLayerClass> layer = new VornhelmSceneLayerClass;
        layer->baseRegion = "land";
        sceneClass->addLayer(name, layer.get(), false);
    }
    RefPtr<VornhelmScene> scene = VornhelmScene::create(sceneClass);
    scene->jumpToRegion("land");
    app.scene = scene.get();
    auto* menu = dynamic_cast<engine::Container*>(scene->findLayer("menu"));
    engine::Component* coins = scene->findLayer("coins");
    ASSERT_TRUE(menu && coins);

    ranks(25, 30, 50);
    hud->layCoins(5, 1);
    level->changeState(level->countMoneyState.get());
    menu->addChild(shown());
    fadeIn();
    std::list<RefPtr<CoinFlip>>& flights = level->countMoneyState->coinFlights;
    for (int frame = 0; frame < 500 && flights.empty(); ++frame)
        level->update(0.01f);
    ASSERT_FALSE(flights.empty());
    CoinFlip* flight = flights.front().get();
    EXPECT_EQ(flight->getVisual()->getParent(), coins);
    const engine::Vector2<float> spot = worldOffsetOf(shown()->findComponent("coinland"));
    EXPECT_EQ(spot.y, 700.0f);
    EXPECT_EQ(flight->getTarget() + worldOffsetOf(coins), spot);

    // The flights and the screen leave the scene before it goes.
    flights.clear();
    menu->removeAllChildren();
    app.scene = nullptr;
}

} // namespace
