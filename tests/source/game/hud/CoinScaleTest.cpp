// The coin scale over a small layout: the tray's spring, the choice of
// stacks, flights, acid, the tooltip, and the checks on its data.
#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "resources/CoinFlip.h"
#include "resources/FreezableContainer.h"
#include "source/data/CoinScaleClass.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/IVornhelmTooltip.h"
#include "source/game/hud/CoinScaleStack.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/game/CoinScaleFixture.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::CoinScaleSetUp;

class Scale : public testsupport::HeadlessEngineTest {
protected:
    // A fixed seed makes tie-breaks between stacks and the acid's choice between stacks come out
    // the same on every run.
    Scale() { engine::srand(7); }

    // Assigning to the RefPtr releases any earlier scale, so calling make in a loop starts each
    // case on a fresh scale.
    CoinScale* make()
    {
        scale = new CoinScale(setUp.scaleClass.get());
        return scale.get();
    }
    // Lays coins straight onto a stack (as a landed flight does).
    void lay(uint32_t stack, int coins)
    {
        // Coins added this way skip the flight and the throw, so the tally counts them as landed
        // without any throw.
        for (int i = 0; i < coins; ++i)
            scale->getStack(stack)->addCoin("copperCoinFlip", 9, 1.0f);
    }
    void throwCoins(int coins, float flightTime = 1.0f)
    {
        for (int i = 0; i < coins; ++i)
            scale->throwCoin("copperCoinFlip", 1, {20.0f, 500.0f}, flightTime, "");
    }
    // Updates in frames of a sixtieth of a second.
    void run(float seconds)
    {
        // The loop stops at the first frame whose start reaches the given time, so 1.1 s runs
        // about 66 frames.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            scale->update(1.0f / 60.0f);
    }
    int count(const std::string& sound) const
    {
        const std::vector<std::string>& played = setUp.app.playedSounds;
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }

    CoinScaleSetUp setUp{engine()};
    RefPtr<CoinScale> scale;
};

// --- the tray ---------------------------------------------------------------------------------

TEST_F(Scale, TheSpringStiffensWithTheGoal)
{
    make();
    struct Case {
        float goal;
        float constant;  // (max(goal, 0) + 1) / 200 x 5 x 500
    } cases[] = {{0.0f, 12.5f}, {-5.0f, 12.5f}, {3.0f, 50.0f}, {100.0f, 1262.5f}};
    // For a goal of 3, (3 + 1) / 200 × 5 × 500 = 50; a goal of -5 counts as 0 and gives the same
    // 12.5 as a goal of 0.
    for (const Case& c : cases) {
        scale->setGoal(c.goal);
        EXPECT_FLOAT_EQ(scale->getSpringConstant(), c.constant) << c.goal;
        // The goal the scale keeps is clamped at zero as well.
        EXPECT_FLOAT_EQ(scale->getCoinGoal(), std::max(c.goal, 0.0f));
    }
}

TEST_F(Scale, TheTraySettlesAtTheTravelTimesCoinsOverFiveGoals)
{
    struct Case {
        int coins;
        int goal;
    } cases[] = {{0, 0}, {4, 4}, {9, 4}, {19, 9}, {30, 1}};
    for (const Case& c : cases) {
        make();
        scale->setGoal(static_cast<float>(c.goal));
        lay(0, c.coins / 2);
        lay(1, c.coins - c.coins / 2);
        // Thirty seconds is long enough for the spring to come to rest.
        run(30.0f);
        // For 9 coins against a goal of 4 the rest point is travel × 10 / 25 = 0.4 of the travel;
        // 30 coins against a goal of 1 give 31 / 10, which is capped at the full travel.
        const float expected =
            std::min(CoinScaleSetUp::kTravel * (c.coins + 1) / (5.0f * (c.goal + 1)), CoinScaleSetUp::kTravel);
        EXPECT_NEAR(scale->getTrayPosition(), expected, 0.05f) << c.coins << " coins, goal " << c.goal;
        // The coins container rides with the tray, so its y equals the tray's position.
        EXPECT_EQ(scale->getCoinsContainer()->getPosition().y, scale->getTrayPosition());
    }
}

// Twenty coins against a goal of 0 give 21 / 5 of the travel, so the tray must stop at the bound
// with no speed left.
TEST_F(Scale, TheTrayStaysWithinItsTravel)
{
    make();
    scale->setGoal(0.0f);
    lay(0, 10);
    lay(1, 10);
    run(20.0f);
    EXPECT_EQ(scale->getTrayPosition(), CoinScaleSetUp::kTravel);
    EXPECT_EQ(scale->getTrayVelocity(), 0.0f);
    // Emptied, the spring pulls the tray back up, never above its rest.
    for (uint32_t i = 0; i < 2; ++i)
        while (scale->getStack(i)->getCoinCount() > 0) {
            std::string type;
            engine::Vector2<float> at;
            int value = 0;
            scale->getStack(i)->takeTopCoin(type, at, value);
        }
    // With no coins and a goal of 100, the rest point is 1 / 505 of the travel, very near the top.
    scale->setGoal(100.0f);
    run(5.0f);
    EXPECT_GE(scale->getTrayPosition(), 0.0f);
    EXPECT_LT(scale->getTrayPosition(), 2.0f);
}

// --- choosing stacks --------------------------------------------------------------------------

TEST_F(Scale, CoinsThrownInOneFrameSpreadOverTheStacks)
{
    // Copying the first stack's entry gives the scale three stacks.
    setUp.scaleClass->stacks.push_back(setUp.scaleClass->stacks[0]);
    make();
    throwCoins(6);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(scale->getStack(i)->getCoinFlightCount(), 2) << i;
    EXPECT_TRUE(scale->isBusy());
    // The coins expected only take in the new flights at an update.
    scale->update(0.0f);
    EXPECT_EQ(scale->getCoinsExpected(), 6.0f);
    EXPECT_EQ(scale->getCoinsOnScale(), 0.0f);
    // The run lasts slightly longer than the 1.0 s flights.
    run(1.1f);
    EXPECT_FALSE(scale->isBusy());
    EXPECT_EQ(scale->getCoinsOnScale(), 6.0f);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(scale->getStack(i)->getCoinCount(), 2) << i;
    // One landing sound plays for each coin that lands.
    EXPECT_EQ(count("coin"), 6);
}

TEST_F(Scale, CompartmentsAndExtraCompartmentsSetTheFillOrder)
{
    // Left counts in compartments of 3 coins; right claims one compartment
    // less than it holds.
    setUp.scaleClass->stacks[0].compartmentSize = 3;
    setUp.scaleClass->stacks[1].extraCompartments = 1;
    make();
    lay(0, 2);  // key 1
    lay(1, 1);  // key 0
    // The lower key wins: the right stack's 0 against the left stack's 1.
    EXPECT_EQ(scale->pickStackForCoin(), 1u);
    lay(1, 1);  // key 1: a tie, either
    lay(1, 1);  // key 2
    // Now the left stack's 1 beats the right stack's 2.
    EXPECT_EQ(scale->pickStackForCoin(), 0u);
}

TEST_F(Scale, AStackTakesCoinsOnlyFromItsMinimumGoal)
{
    setUp.scaleClass->stacks[1].minGoalCoinsToUse = 50;
    make();
    struct Case {
        float goal;
        int rightCoins;  // of 4 thrown
    } cases[] = {{10.0f, 0}, {49.0f, 0}, {50.0f, 2}, {80.0f, 2}};
    for (const Case& c : cases) {
        // createStacks empties the stacks, so each case throws onto a bare scale without making a
        // new one.
        scale->createStacks();
        scale->setGoal(c.goal);
        throwCoins(4);
        // Below 50 the right stack takes nothing; from 50 on the four coins spread two and two.
        EXPECT_EQ(scale->getStack(1)->getCoinFlightCount(), c.rightCoins) << c.goal;
        EXPECT_EQ(scale->getStack(0)->getCoinFlightCount(), 4 - c.rightCoins) << c.goal;
    }
}

TEST_F(Scale, WithNoUsableStackACoinStillLandsOnSomeStack)
{
    setUp.scaleClass->stacks[0].minGoalCoinsToUse = 50;
    setUp.scaleClass->stacks[1].minGoalCoinsToUse = 50;
    make();
    scale->setGoal(10.0f);
    // No stack is usable at a goal of 10, yet every one of the eight coins thrown must still be
    // given a flight.
    EXPECT_EQ(scale->pickStackForCoin(), CoinScale::kNoStack);
    throwCoins(8);
    EXPECT_EQ(scale->getStack(0)->getCoinFlightCount() + scale->getStack(1)->getCoinFlightCount(), 8);
}

TEST_F(Scale, EmptyingTakesFromTheFullestStack)
{
    make();
    // An empty scale has nothing to take and nothing for acid to eat.
    EXPECT_EQ(scale->pickStackToEmpty(), CoinScale::kNoStack);
    EXPECT_EQ(scale->pickStackForAcid(), CoinScale::kNoStack);
    lay(0, 2);
    lay(1, 5);
    EXPECT_EQ(scale->pickStackToEmpty(), 1u);
    // The fullest stack is emptied first, while new coins go to the emptiest stack.
    EXPECT_EQ(scale->pickStackForCoin(), 0u);
}

TEST_F(Scale, TakingTheTopCoinGivesItsTypePlaceAndValue)
{
    make();
    scale->getStack(1)->addCoin("copperCoinFlip", 9, 1.0f);
    scale->getStack(1)->addCoin("goldCoinFlip", 3, 3.0f);
    // The totals are refreshed at an update: 1 + 3 = 4 from the two coins' values.
    scale->update(0.0f);
    EXPECT_EQ(scale->getCoinValueOnScale(), 4.0f);
    std::string type;
    engine::Vector2<float> at;
    int value = 0;
    ASSERT_TRUE(scale->getStack(1)->takeTopCoin(type, at, value));
    EXPECT_EQ(type, "goldCoinFlip");
    EXPECT_EQ(value, 3);
    // The stack hangs at (360, 100); its second coin lies one coin height up.
    EXPECT_FLOAT_EQ(at.x, 360.0f);
    EXPECT_FLOAT_EQ(at.y, 100.0f - 5.0f + scale->getTrayPosition());
    scale->update(0.0f);
    // Only the copper coin is left, giving one coin with a value of 1.
    EXPECT_EQ(scale->getCoinsOnScale(), 1.0f);
    EXPECT_EQ(scale->getCoinValueOnScale(), 1.0f);
    EXPECT_EQ(scale->getCoinsText()->getString(), "1");
    ASSERT_TRUE(scale->getStack(1)->takeTopCoin(type, at, value));
    // The last coin comes off, after which the empty stack reports failure.
    EXPECT_FALSE(scale->getStack(1)->takeTopCoin(type, at, value));
}

TEST_F(Scale, FlippingTheTopCoinTakesItOffTheFullestStack)
{
    make();
    // With no coin on the scale, there is nothing to flip.
    EXPECT_EQ(scale->flipTopCoin({0.0f, 0.0f}, 300.0f), nullptr);
    lay(0, 1);
    scale->getStack(1)->addCoin("silverCoinFlip", 9, 2.0f);
    scale->getStack(1)->addCoin("goldCoinFlip", 3, 3.0f);
    RefPtr<CoinFlip> flip = scale->flipTopCoin({100.0f, 700.0f}, 300.0f);
    ASSERT_NE(flip, nullptr);
    // The fullest stack is stack 1, with two coins, and its top coin is the gold one of value 3.
    EXPECT_EQ(flip->getValue(), 3);
    EXPECT_EQ(scale->getStack(1)->getCoinCount(), 1);
    EXPECT_EQ(scale->getStack(0)->getCoinCount(), 1);
}

// --- acid ---------------------------------------------------------------------------------------

class AcidOnScale : public Scale {
protected:
    // Six coins on the left stack, acid taken, and one glob landed on it.
    void landAcid()
    {
        make();
        lay(0, 6);
        scale->setStacksAcidActive(true);
        scale->throwAcid("", {20.0f, 500.0f});
        EXPECT_EQ(scale->getStack(0)->getAcidFlightCount(), 1);
        EXPECT_TRUE(scale->isBusy());
        // The loop waits until the glob has landed.
        while (scale->isBusy())
            scale->update(1.0f / 60.0f);
    }
};

TEST_F(AcidOnScale, AcidEatsOneCoinPerTimerPeriod)
{
    landAcid();
    CoinScaleStack* stack = scale->getStack(0);
    // Four of the six coins are marked to be eaten, so two remain, as the loop below confirms.
    EXPECT_EQ(stack->getCoinsToEat(), 4);
    ASSERT_NE(stack->getAcidGlob(), nullptr);
    EXPECT_EQ(stack->getAcidGlob()->getParent(), stack->getSceneItem());
    EXPECT_EQ(stack->getAcidGlob()->getPosition().y, -30.0f);
    EXPECT_EQ(count("acidland"), 2);
    // The eating sound starts once, when the first stack begins to eat.
    EXPECT_EQ(count("acideat"), 1);
    EXPECT_EQ(scale->getAcidStackCount(), 1u);

    // After a quarter second nothing has been eaten yet.
    scale->update(0.25f);
    EXPECT_EQ(stack->getCoinCount(), 6);
    const int expected[] = {5, 4, 3, 2, 2};
    // One coin goes every 0.5 s: 5 at 0.5 s, 4 at 1.0 s, 3 at 1.5 s, 2 at 2.0 s, and still 2 at
    // 2.5 s once the four are eaten.
    for (int coins : expected) {
        scale->update(coins == 5 ? 0.25f : 0.5f);
        EXPECT_EQ(stack->getCoinCount(), coins);
    }
    EXPECT_EQ(scale->getCoinsOnScale(), 2.0f);
    EXPECT_EQ(count("acidchomp"), 4);
    // After the last bite the glob is taken out of the scene and the stack no longer counts as
    // eating.
    EXPECT_EQ(stack->getAcidGlob()->getParent(), nullptr);
    EXPECT_EQ(scale->getAcidStackCount(), 0u);
}

TEST_F(AcidOnScale, AcidStopsWhenTheLevelHasFinished)
{
    landAcid();
    // Once the level has succeeded, the next update stops the eating, with no coin taken.
    setUp.level->succeed();
    scale->update(0.5f);
    EXPECT_EQ(scale->getStack(0)->getCoinCount(), 6);
    EXPECT_EQ(scale->getStack(0)->getCoinsToEat(), 0);
    EXPECT_EQ(scale->getAcidStackCount(), 0u);
}

TEST_F(AcidOnScale, ClearingTheAcidFlagEndsTheAcid)
{
    landAcid();
    // The count drops at once, without waiting for an update.
    scale->setStacksAcidActive(false);
    EXPECT_EQ(scale->getAcidStackCount(), 0u);
    scale->update(2.0f);
    EXPECT_EQ(scale->getStack(0)->getCoinCount(), 6);
}

TEST_F(Scale, AcidThrownWhileInactiveLandsWithoutEffect)
{
    make();
    lay(0, 6);
    // The acid flag was never set, so the glob lands with no sound, no eating and no glob left on
    // the stack.
    scale->throwAcid("", {20.0f, 500.0f});
    while (scale->isBusy())
        scale->update(1.0f / 60.0f);
    scale->update(3.0f);
    EXPECT_EQ(scale->getStack(0)->getCoinCount(), 6);
    EXPECT_EQ(scale->getStack(0)->getCoinsToEat(), 0);
    EXPECT_EQ(scale->getStack(0)->getAcidGlob(), nullptr);
    EXPECT_EQ(count("acidland"), 0);
    EXPECT_EQ(count("acideat"), 0);
}

TEST_F(Scale, AcidPrefersAStackWithCoinsAndNoAcid)
{
    make();
    lay(0, 6);
    lay(1, 6);
    scale->setStacksAcidActive(true);
    // Stack 1 already holds acid, so every pick goes to stack 0, which has coins and no acid.
    scale->getStack(1)->landAcid();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(scale->pickStackForAcid(), 0u);
    scale->getStack(0)->landAcid();
    std::vector<int> picked(2, 0);
    // Once both stacks hold acid, forty picks under the fixed seed must reach each of them at
    // least once.
    for (int i = 0; i < 40; ++i)
        ++picked[scale->pickStackForAcid()];
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);
}

// A continue replaced the stacks while acid ate: the eating loop went on and
// never started again, as the gone stack was still counted as eating.
TEST_F(AcidOnScale, AcidOnAReplacedStackLetsTheEatingSoundStartAgain)
{
    landAcid();
    // The replaced stacks must take their acid out of the eating count, or the eating sound would
    // never start again.
    scale->createStacks();
    EXPECT_EQ(scale->getAcidStackCount(), 0u);
    lay(0, 6);
    scale->setStacksAcidActive(true);
    scale->throwAcid("", {20.0f, 500.0f});
    while (scale->isBusy())
        scale->update(1.0f / 60.0f);
    EXPECT_EQ(scale->getAcidStackCount(), 1u);
    // A second start of the eating sound shows the count began again from zero.
    EXPECT_EQ(count("acideat"), 2);
}

// --- the tooltip ---------------------------------------------------------------------------------

class CountingTooltip : public engine::Object, public IVornhelmTooltip {
public:
    // The tooltip holds a reference to the test's pointer, so clearing that pointer stops dismiss
    // from reaching the scale.
    explicit CountingTooltip(CoinScale*& focus) : focus_(focus) {}
    void dismiss() override
    {
        ++dismissals;
        if (focus_)
            focus_->clearTooltip(this);
    }
    int dismissals = 0;

private:
    CoinScale*& focus_;
};

TEST_F(Scale, TheTooltipComesOnlyOnceEveryFlightHasLanded)
{
    setUp.scaleClass->tooltipOnNumCoins = 2;
    make();
    scale->throwCoin("copperCoinFlip", 1, {20.0f, 500.0f}, 1.0f, "");
    scale->throwCoin("copperCoinFlip", 1, {20.0f, 500.0f}, 2.0f, "");
    run(1.2f);
    // Only the 1.0 s flight has landed; two coins are needed, so no tooltip is asked for yet.
    EXPECT_EQ(scale->getCoinsOnScale(), 1.0f);
    EXPECT_TRUE(setUp.manager.tooltips.empty());
    run(1.0f);
    // Both flights have landed by 2.2 s, so the tooltip is asked for once, focused on the scale.
    ASSERT_EQ(setUp.manager.tooltips.size(), 1u);
    EXPECT_EQ(setUp.manager.tooltips[0].trigger, "coinscale");
    EXPECT_EQ(setUp.manager.tooltips[0].focus, scale.get());
    run(1.0f);
    // Further landings do not ask for the tooltip again.
    EXPECT_EQ(setUp.manager.tooltips.size(), 1u);
}

TEST_F(Scale, TooFewCoinsOfferNoTooltip)
{
    setUp.scaleClass->tooltipOnNumCoins = 3;
    make();
    throwCoins(2);
    run(2.0f);
    EXPECT_TRUE(setUp.manager.tooltips.empty());
}

TEST_F(Scale, WhileTheTooltipShowsTheTrayStandsStill)
{
    make();
    scale->setGoal(0.0f);
    CoinScale* focus = scale.get();
    RefPtr<CountingTooltip> tooltip = new CountingTooltip(focus);
    scale->setTooltip(tooltip.get());
    // Once the tooltip is shown, the tray is held at its rest and landings stay silent.
    scale->onTooltipShown(tooltip.get());
    lay(0, 3);
    run(2.0f);
    EXPECT_EQ(scale->getTrayPosition(), 0.0f);
    // A coin landing under an attached tooltip makes no sound.
    EXPECT_EQ(count("coin"), 0);
    engine::Vector2<float> anchor;
    EXPECT_EQ(scale->getTooltipPosition(anchor), engine::Vector2<float>(310.0f, 110.0f));
    // Clearing the tooltip lets the spring move the tray under its three coins.
    scale->clearTooltip(tooltip.get());
    run(0.5f);
    EXPECT_GT(scale->getTrayPosition(), 0.0f);
    // Dismissed when the scale goes while a tooltip is attached.
    scale->setTooltip(tooltip.get());
    // Releasing the scale while a tooltip is attached dismisses that tooltip once; focus is
    // cleared afterwards so the tooltip, still held by the test, no longer points at the released
    // scale.
    scale = nullptr;
    focus = nullptr;
    EXPECT_EQ(tooltip->dismissals, 1);
}

// --- its data ------------------------------------------------------------------------------------

// Each broken scale stops at construction with a text that names it; a
// scale without stacks once divided by zero at its first throw, and one
// without its tray items went on with null items.
TEST_F(Scale, BrokenDataStopsAtConstruction)
{
    // Each case names the damage done, the function that does it, the text the stop must contain
    // and the text the log must contain.
    struct Case {
        const char* what;
        void (*spoil)(CoinScaleClass&);
        const char* error;
        const char* log;
    } cases[] = {
        {"no stacks", [](CoinScaleClass& c) { c.stacks.clear(); }, "COIN SCALE test HAS NO STACKS", ""},
        {"no tray group", [](CoinScaleClass& c) { c.trayGroup = "lid"; }, "COIN SCALE test NEEDS \"traygroup\"",
         "no item named \"lid\" in scale.xml"},
        {"empty tray group name", [](CoinScaleClass& c) { c.trayGroup.clear(); },
         "COIN SCALE test NEEDS \"traygroup\"", "no item named \"\" in scale.xml"},
        {"no lower bound", [](CoinScaleClass& c) { c.trayLowerBound = "floor"; },
         "COIN SCALE test NEEDS \"traylowerbound\"", "no item named \"floor\" in scale.xml"},
        {"bound at the tray", [](CoinScaleClass& c) { c.trayLowerBound = "left"; },
         "COIN SCALE test NEEDS \"left\" BELOW THE TRAY", ""},
        {"weightless tray", [](CoinScaleClass& c) { c.trayWeight = 0.0f; },
         "COIN SCALE test NEEDS A POSITIVE \"trayweight\"", ""},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly filled class and spoils only one thing.
        RefPtr<CoinScaleClass> scaleClass = new CoinScaleClass;
        CoinScaleSetUp::fillClass(*scaleClass);
        c.spoil(*scaleClass);
        // Clearing the log makes each log check see only this construction.
        engine().clearLog();
        // errorOf catches the stop, and the RefPtr releases whatever was built before it.
        const std::string error = testsupport::errorOf([&] { RefPtr<CoinScale> broken = new CoinScale(scaleClass.get()); });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(engine().logContains(c.log)) << c.what;
    }
}

// Coins show frames 9 and 3 of their type's animation; a shorter animation
// was read past its end.
TEST_F(Scale, AShortCoinAnimationShowsItsLastFrameWithOneWarning)
{
    setUp.addCoinType("tinyCoin", 4);
    make();
    engine().clearLog();
    // Frames 9 and 3 lie past the end of a four-frame animation, so each coin shows the last
    // frame, 4 pixels wide.
    for (int variant : {9, 3, 9})
        scale->getStack(0)->addCoin("tinyCoin", variant, 1.0f);
    scale->getStack(0)->addCoin("copperCoinFlip", 9, 1.0f);
    const std::vector<CoinScaleStack::Coin>& coins = scale->getStack(0)->getCoins();
    ASSERT_EQ(coins.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(coins[i].image->getSurface()->getWidth(), 4) << i;
    EXPECT_EQ(coins[3].image->getSurface()->getWidth(), 10);
    const std::string log = engine().getLog();
    const std::string warning = "COIN TYPE \"tinyCoin\" HAS 4 FRAMES";
    const std::size_t first = log.find(warning);
    EXPECT_NE(first, std::string::npos) << log;
    // The warning is written for the first coin only, not for each of the three.
    EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << log;
}

// A coin of a type the theme has no animation for lands without a coin; it
// once stayed among the coins expected, so a level could end on coins that
// never arrived.
TEST_F(Scale, AFlightThatLaysNoCoinLeavesTheCoinsExpected)
{
    make();
    // The theme has no animation for this type, so the flight lands without laying a coin.
    scale->throwCoin("leadCoin", 1, {20.0f, 500.0f}, 1.0f, "");
    scale->update(0.0f);
    // After the update the flight counts among the coins expected, and it must leave that count
    // when it lands.
    EXPECT_EQ(scale->getCoinsExpected(), 1.0f);
    run(1.2f);
    EXPECT_FALSE(scale->isBusy());
    EXPECT_EQ(scale->getCoinsOnScale(), 0.0f);
    EXPECT_EQ(scale->getCoinsExpected(), 0.0f);
}

TEST_F(Scale, AContinueEmptiesTheScale)
{
    make();
    lay(0, 3);
    throwCoins(2);
    // createStacks drops the laid coins and the two flights; markChanged and an update then bring
    // the totals and the text back to zero.
    scale->createStacks();
    scale->markChanged();
    scale->update(0.0f);
    EXPECT_FALSE(scale->isBusy());
    EXPECT_EQ(scale->getCoinsOnScale(), 0.0f);
    EXPECT_EQ(scale->getCoinsExpected(), 0.0f);
    EXPECT_EQ(scale->getCoinsText()->getString(), "0");
    EXPECT_EQ(scale->getCoinsContainer()->getChildCount(), 0);
}

// The tally tells what became of every coin since the stacks were made:
// throws, landings (with and without a picture), acid and takings, so that
// the coins lying are always landed - eaten - taken and the coins thrown are
// landed + lost + in the air (besides the coins laid by hand); a continue
// starts it over.
TEST_F(AcidOnScale, TheTallyAccountsForEveryCoinThrownLandedLostEatenAndTaken)
{
    // The six coins landAcid lays land without a throw.
    int laidByHand = 6;
    // Besides the five counts, the lambda checks the two balances: the coins lying equal landed −
    // eaten − taken, and the coins thrown equal the landings not laid by hand, plus the coins
    // lost, plus those still flying.
    auto expectTally = [&](int thrown, int landed, int lost, int eaten, int taken, const char* when) {
        const CoinScale::CoinTally& tally = scale->getCoinTally();
        EXPECT_EQ(tally.thrown, thrown) << when;
        EXPECT_EQ(tally.landed, landed) << when;
        EXPECT_EQ(tally.lost, lost) << when;
        EXPECT_EQ(tally.eaten, eaten) << when;
        EXPECT_EQ(tally.taken, taken) << when;
        int lying = 0;
        int flying = 0;
        for (uint32_t i = 0; i < scale->getStackCount(); ++i) {
            lying += scale->getStack(i)->getCoinCount();
            flying += scale->getStack(i)->getCoinFlightCount();
        }
        EXPECT_EQ(lying, tally.landed - tally.eaten - tally.taken) << when;
        EXPECT_EQ(tally.thrown, tally.landed - laidByHand + tally.lost + flying) << when;
    };
    landAcid();
    expectTally(0, 6, 0, 0, 0, "six coins laid");
    throwCoins(3);
    // The lead coin has no picture, so it will count as lost instead of landed.
    scale->throwCoin("leadCoin", 1, {20.0f, 500.0f}, 1.0f, "");
    expectTally(4, 6, 0, 0, 0, "four in the air");
    // Three copper coins land, bringing landed to 6 + 3 = 9, the lead coin is lost, and the acid
    // eats its four.
    run(3.0f);
    // The acid ate its four coins meanwhile; the lead coin had no picture.
    expectTally(4, 9, 1, 4, 0, "landed and eaten");
    std::string type;
    engine::Vector2<float> at;
    int value = 0;
    ASSERT_TRUE(scale->getStack(scale->pickStackToEmpty())->takeTopCoin(type, at, value));
    // A coin flipped off counts as taken just like one taken by hand, so taken reaches 2.
    RefPtr<CoinFlip> flip = scale->flipTopCoin({0.0f, 0.0f}, 300.0f);
    ASSERT_NE(flip, nullptr);
    expectTally(4, 9, 1, 4, 2, "two taken off");
    scale->createStacks();
    laidByHand = 0;
    // A continue resets every count; with no coins left, nothing counts as laid by hand.
    expectTally(0, 0, 0, 0, 0, "after a continue");
}

} // namespace
