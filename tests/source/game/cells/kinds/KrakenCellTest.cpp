// The kraken on a real board: which coins it lets pass and which it takes,
// the pause after a meal, spawn sickness, the flight that pulls a coin in,
// unlocking while coins fly, and a flight that would never arrive.
#include "engine/Component.h"
#include "engine/Container.h"
#include "resources/AnimationData.h"
#include "resources/Theme.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/cells/kinds/CKrakenCell.h"
#include "tests/source/game/cells/kinds/CreatureFixture.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Kraken : public CreatureFixture {
protected:
    void SetUp() override
    {
        // The coins thrown are read off the recording HUD.
        recordHud();
        // The level throws coins as the theme's spinning animations.
        RefPtr<AnimationData> spin = new AnimationData;
        for (int i = 0; i < 4; ++i) {
            RefPtr<testsupport::TestSurface> frame = new testsupport::TestSurface(8, 8, "coin_gold");
            spin->addFrameToSequence(frame.get(), "flip", 24.0f);
        }
        theme->addAnimationData("coin_gold", spin.get());
        krakenClass = addCreature("kraken", "kraken");
        place(0, 0, "kraken");
    }

    CKrakenCell* kraken() { return dynamic_cast<CKrakenCell*>(cellAt(0, 0)); }

    // Offers one coin from the point: 'K' when the kraken took it, 'S' when
    // it went to the scale.
    char offer(const engine::Vector2<float>& from = {400.0f, 300.0f})
    {
        const std::size_t before = hud.coins.size();
        level->throwCoin("coin_gold", 1, from);
        return hud.coins.size() == before ? 'K' : 'S';
    }
    std::string offer(int count)
    {
        std::string got;
        for (int i = 0; i < count; ++i)
            got += offer();
        return got;
    }

    CellClass* krakenClass = nullptr;
};

TEST_F(Kraken, LetsTwoCoinsPassTakesTheThirdAndCountsNothingDuringItsPause)
{
    start();
    ASSERT_NE(kraken(), nullptr);
    EXPECT_EQ(offer(3), "SSK");
    EXPECT_TRUE(conditionOn(kraken(), "swirly"));
    // Within 0.05 s of the meal: declined and not counted.
    EXPECT_EQ(offer(2), "SS");
    EXPECT_EQ(kraken()->getCoinsUntilEat(), 2);
    run(0.1f);
    EXPECT_EQ(offer(3), "SSK");
}

TEST_F(Kraken, DeclinesUncountedCoinsWhileSickAndInAFrenzy)
{
    start();
    // The board's first cells start without spawn sickness: a new kraken
    // takes the pot.
    krakenClass->attributes.set("spawnsicknessturns", "2");
    RefPtr<IGameCell> sick = level->spawnCell("kraken", "normal", "");
    at(0, 0)->asHostPot()->switchContentsNow(sick->asPotContents());
    ASSERT_EQ(kraken(), sick.get());
    const struct {
        bool frenzy;
        const char* coins;
    } turns[] = {{false, "SSS"}, {false, "SSS"}, {true, "SSS"}, {false, "SSK"}};
    for (const auto& turn : turns) {
        if (turn.frenzy)
            startFrenzy();
        else
            resumePlay();
        EXPECT_EQ(offer(3), turn.coins);
        kraken()->takeTurn();
        run(0.1f);
    }
}

// A coin pulled in hard enough to arrive: swallowed with a chomp, the swirl
// gone; the board stays unsettled until a second after.
TEST_F(Kraken, ASwallowedCoinChompsAndHoldsTheBoardUnsettledForASecond)
{
    krakenClass->attributes.set("velocitydampmult", "3");
    krakenClass->attributes.set("coinaccel", "2000");
    krakenClass->attributes.set("coinspereat", "0");
    krakenClass->attributes.set("chompfx", "krakenchomp");
    start();
    RefPtr<CKrakenCell> eater = kraken();
    ASSERT_EQ(offer(eater->getWorldPosition() + engine::Vector2<float>(300.0f, 0.0f)), 'K');
    RefPtr<engine::Component> coin = eater->getSuckCoins().front()->coin;
    float flown = 0.0f;
    const float dt = 1.0f / 60.0f;
    while (!eater->getSuckCoins().empty() && flown < 3.0f) {
        EXPECT_FALSE(eater->isSettled(0));
        frame(dt);
        flown += dt;
    }
    EXPECT_LT(flown, 3.0f);
    EXPECT_TRUE(coin->getOwnFlags() & engine::Component::FLAG_DELETE_PENDING);
    EXPECT_TRUE(conditionOn(eater.get(), "coinchomp"));
    EXPECT_FALSE(conditionOn(eater.get(), "swirly"));
    ASSERT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(app.effectsAt[0].name, "krakenchomp");
    run(0.9f, dt);
    EXPECT_FALSE(eater->isSettled(0));
    run(0.2f, dt);
    EXPECT_TRUE(eater->isSettled(0));
}

// Without damping and pull a coin circles for ever; it is swallowed after
// 5 s of flight, and that is logged once for the kraken.
TEST_F(Kraken, AFlightThatNeverArrivesIsSwallowedAfterFiveSecondsAndLoggedOnce)
{
    krakenClass->attributes.set("coinspereat", "0");
    start();
    CKrakenCell* eater = kraken();
    const engine::Vector2<float> far = eater->getWorldPosition() + engine::Vector2<float>(300.0f, 0.0f);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(offer(far), 'K') << round;
        run(4.9f);
        EXPECT_EQ(eater->getSuckCoins().size(), 1u) << round;
        run(0.2f);
        EXPECT_TRUE(eater->getSuckCoins().empty()) << round;
    }
    EXPECT_EQ(logged("a coin flew 5 s without arriving"), 1);
}

TEST_F(Kraken, UnlockingDropsItsFlightsAndEndsItsMeals)
{
    krakenClass->attributes.set("coinspereat", "0");
    start();
    RefPtr<CKrakenCell> eater = kraken();
    ASSERT_EQ(offer(), 'K');
    RefPtr<engine::Component> coin = eater->getSuckCoins().front()->coin;
    RefPtr<engine::Container> flight = eater->getSuckCoins().front()->container;
    eater->startReward("gold");
    EXPECT_TRUE(eater->getSuckCoins().empty());
    EXPECT_TRUE(coin->getOwnFlags() & engine::Component::FLAG_DELETE_PENDING);
    EXPECT_TRUE(flight->getOwnFlags() & engine::Component::FLAG_DELETE_PENDING);
    EXPECT_EQ(level->krakens.count(eater.get()), 0u);
    EXPECT_TRUE(eater->hasLeftPlay());
    run(0.1f);
    EXPECT_EQ(offer(3), "SSS");
    EXPECT_FALSE(eater->wantsCoin());
    EXPECT_FALSE(conditionOn(eater.get(), "swirly"));
}

} // namespace
