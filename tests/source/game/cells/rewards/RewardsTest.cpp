// Finding rewards by name (with the circular and missing cases), the single
// reward's two timelines, and the sequence that makes its children step by
// step and gives them last first.
#include "engine/Random.h"
#include "source/data/DataErrorSuppression.h"
#include "source/game/board/cell/CPathedCell.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/cells/rewards/CellReward.h"
#include "source/game/cells/rewards/CellRewardSequence.h"
#include "source/game/cells/rewards/FindReward.h"
#include "tests/source/game/cells/rewards/RewardFixture.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::errorOf;

namespace {

class Rewards : public RewardFixture {};

CellRewardClass* classOf(const RefPtr<ICellReward>& reward)
{
    auto* single = dynamic_cast<CellReward*>(reward.get());
    return single ? single->getDataClass() : nullptr;
}

// A caught circular reference leaves nothing behind: the names it held and
// the quiet it put on the data reports both go with the error.
TEST_F(Rewards, ACircularRandomIsFatalAndLeavesNoNameOrQuietBehind)
{
    addReward("coin");
    CellRewardRandomClass* a = addRandom("a", {{"b", 1.0f}});
    addRandom("b", {{"a", 1.0f}});
    EXPECT_EQ(errorOf([] { findReward("a"); }), "CIRCULAR REFERENCE IN REWARD! \"a\" encountered twice");
    EXPECT_FALSE(dataErrorsSuppressed());
    a->rewards.clear();
    a->rewards.add("coin", 1.0f);
    RefPtr<ICellReward> found;
    EXPECT_EQ(errorOf([&] { found = findReward("a"); }), "");
    EXPECT_NE(classOf(found), nullptr);
    EXPECT_EQ(errorOf([&] { found = findReward("b"); }), "");  // b -> a -> coin
}

TEST_F(Rewards, UnknownNamesAndEmptyRandomsAreFatal)
{
    addRandom("nothing", {});
    for (const char* name : {"missing", "nothing"})
        EXPECT_EQ(errorOf([&] { findReward(name); }),
                  std::string("Could not find reward, rewardsequence or rewardrandom named \"") + name + "\"!!!");
    EXPECT_FALSE(dataErrorsSuppressed());
}

TEST_F(Rewards, ARandomOfOneEntryGivesItWhateverItsWeight)
{
    CellRewardClass* coin = addReward("coin");
    addRandom("only", {{"coin", 0.0f}});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(classOf(findReward("only")), coin);
}

// A random keeps its weights as written, a negative one too: the running
// totals here are 1, 0 and 3, and the pick takes the first total that
// reaches the draw (0 to 3), so the copper coin comes for a third of the
// draws. A bisection over totals that do not rise gave it almost never.
TEST_F(Rewards, RegressionARandomWithANegativeWeightPicksTheFirstTotalThatReachesTheDraw)
{
    CellRewardClass* copper = addReward("coin_copper");
    addReward("nothing");
    CellRewardClass* gold = addReward("coin_gold");
    addRandom("luckycoin", {{"coin_copper", 1.0f}, {"nothing", -1.0f}, {"coin_gold", 3.0f}});
    engine::srand(7);
    int coppers = 0;
    int golds = 0;
    for (int i = 0; i < 3000; ++i) {
        CellRewardClass* picked = classOf(findReward("luckycoin"));
        coppers += picked == copper;
        golds += picked == gold;
    }
    EXPECT_NEAR(coppers, 1000, 120);
    EXPECT_EQ(coppers + golds, 3000) << "a negative weight is never picked";
}

TEST_F(Rewards, AnEmptyPreparingTimelineIsDoneAtOnce)
{
    addReward("plain");
    RefPtr<ICellReward> reward = findReward("plain");
    reward->build();
    EXPECT_FALSE(reward->isDone());  // Init
    reward->start();
    EXPECT_TRUE(reward->isDone());
}

TEST_F(Rewards, ActionsStartByDelayThenInDataOrderAndAViewModeShows)
{
    CellRewardClass* coins = addReward("coins");
    addAction(coins, true, 0.0f, "popcoin", {{"flipanim", "first"}});
    addAction(coins, true, 0.0f, "popcoin", {{"flipanim", "second"}, {"viewmode", "spin"}});
    addAction(coins, true, 0.5f, "popcoin", {{"flipanim", "third"}});
    RefPtr<ICellReward> reward = findReward("coins");
    reward->build();
    reward->start();
    ASSERT_EQ(hud.coins.size(), 2u);
    EXPECT_EQ(hud.coins[0].type, "first");
    EXPECT_EQ(hud.coins[1].type, "second");
    EXPECT_EQ(dynamic_cast<CellReward*>(reward.get())->getLayerStack()->getImageState(), "primary_reward_spin");
    EXPECT_FALSE(reward->isDone());  // a delay remains
    reward->update(0.4f);
    EXPECT_EQ(hud.coins.size(), 2u);
    reward->update(0.1f);
    EXPECT_EQ(hud.coins.size(), 3u);
    EXPECT_EQ(hud.coins[2].type, "third");
    EXPECT_TRUE(reward->isDone());
}

TEST_F(Rewards, GivingFiresTheScoreEventPlaysItsSoundsAndFinishes)
{
    CellRewardClass* coin = addReward("coin");
    coin->scoreEvent = "tally";
    coin->giveSounds = {"chime"};
    coin->gameStats = {"coins"};
    addAction(coin, false, 0.0f, "popcoin");
    RefPtr<ICellReward> reward = findReward("coin");
    reward->setExtra(true);
    reward->build();
    ASSERT_EQ(gameMgr.stats.size(), 1u);
    EXPECT_EQ(gameMgr.stats[0].name, "coins");
    reward->start();
    reward->give();
    ASSERT_EQ(gameMgr.events.size(), 1u);
    EXPECT_EQ(gameMgr.events[0].names, "tally");
    EXPECT_EQ(played("chime"), 1);
    EXPECT_EQ(dynamic_cast<CellReward*>(reward.get())->getLayerStack()->getImageState(), "extra_reward_giving");
    EXPECT_EQ(hud.coins.size(), 1u);
    EXPECT_FALSE(reward->isFinished());
    EXPECT_TRUE(reward->update(0.02f));
}

TEST_F(Rewards, AnUnknownActionWordIsFatal)
{
    CellRewardClass* odd = addReward("odd");
    addAction(odd, true, 0.0f, "popcoins");
    RefPtr<ICellReward> reward = findReward("odd");
    reward->build();
    EXPECT_EQ(errorOf([&] { reward->start(); }), "COULD NOT CREATE REWARD ACTION \"popcoins\"");
}

class Sequences : public RewardFixture {
protected:
    Sequences()
    {
        for (const char* name : {"r1", "r2", "r3"})
            classes.push_back(addReward(name));
        sequence = addSequence("seq", {"r1", "r2", "r3"});
        place(0, 0, "normal", "03");
        start();
        cell = cellAt(0, 0);
    }
    RefPtr<CellRewardSequence> made()
    {
        RefPtr<ICellReward> reward = findReward("seq");
        reward->build();
        reward->setCell(cell);
        return RefPtr<CellRewardSequence>(dynamic_cast<CellRewardSequence*>(reward.get()));
    }
    std::vector<CellRewardClass*> classes;
    CellRewardSequenceClass* sequence;
    CPathedCell* cell = nullptr;
};

TEST_F(Sequences, SizeFiveOverThreeNamesCyclesThroughThemOnePerStep)
{
    sequence->size = 5;
    RefPtr<CellRewardSequence> s = made();
    s->start();
    EXPECT_EQ(s->getChildren().size(), 1u);  // the first at once
    s->update(0.1f);
    EXPECT_EQ(s->getChildren().size(), 1u);
    s->update(0.1f);
    EXPECT_EQ(s->getChildren().size(), 2u);
    s->update(1.0f);  // several steps in one frame
    ASSERT_EQ(s->getChildren().size(), 5u);
    const std::vector<CellRewardClass*> expected = {classes[0], classes[1], classes[2], classes[0], classes[1]};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(classOf(s->getChildren()[i]), expected[i]) << i;
    EXPECT_TRUE(s->isDone());
}

TEST_F(Sequences, AZeroStepMakesEveryChildWhenPreparingBegins)
{
    sequence->prepareTimeStep = 0.0f;
    RefPtr<CellRewardSequence> s = made();
    s->start();
    EXPECT_EQ(s->getChildren().size(), 3u);
}

// A size without names makes nothing rather than trying forever.
TEST_F(Sequences, ASizeWithoutNamesMakesNoChild)
{
    sequence->sequence.clear();
    sequence->size = 3;
    sequence->prepareTimeStep = 0.0f;
    RefPtr<CellRewardSequence> s = made();
    s->start();
    s->update(1.0f);
    EXPECT_TRUE(s->getChildren().empty());
}

// "size" 0 written in data means no child: such a sequence once paid every
// name it holds. A size below 0 makes none either.
TEST_F(Sequences, RegressionASequenceOfSizeZeroPaysNothing)
{
    for (int size : {0, -2}) {
        sequence->size = size;
        sequence->prepareTimeStep = 0.0f;
        RefPtr<CellRewardSequence> s = made();
        s->start();
        s->update(1.0f);
        EXPECT_TRUE(s->getChildren().empty()) << size;
        EXPECT_TRUE(s->isDone()) << size;
        s->give();
        s->update(0.3f);
        EXPECT_TRUE(s->isFinished()) << size;
    }
}

TEST_F(Sequences, ChildrenWalkFromTheCellsOriginOneRandomStepAtATime)
{
    sequence->prepareTimeStep = 0.0f;
    sequence->stepOffsetX = {10.0f, 10.0f};
    sequence->stepOffsetY = {-5.0f, -5.0f};
    ASSERT_TRUE(cell->isRewardOriginUnset());
    RefPtr<CellRewardSequence> s = made();
    s->start();
    const float xs[] = {0.0f, 10.0f, 20.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(s->getChildren()[i]->asSceneObject()->getPosition().x, xs[i]) << i;
        EXPECT_FLOAT_EQ(s->getChildren()[i]->asSceneObject()->getPosition().y, i == 0 ? 0.0f : -5.0f * i) << i;
    }
    EXPECT_FLOAT_EQ(cell->getRewardOrigin().x, 20.0f);
}

TEST_F(Sequences, GiveTheLastChildFirstOnePerStepThenFinish)
{
    sequence->prepareTimeStep = 0.0f;
    RefPtr<CellRewardSequence> s = made();
    s->start();
    s->give();
    const std::vector<RefPtr<ICellReward>> children = s->getChildren();
    auto finished = [&] {
        std::string flags;
        for (const RefPtr<ICellReward>& child : children)
            flags += child->isFinished() ? "f" : "-";
        return flags;
    };
    s->update(0.01f);  // gives the last
    s->update(0.01f);  // which finishes
    EXPECT_EQ(finished(), "--f");
    s->update(0.2f);
    s->update(0.0f);
    EXPECT_EQ(finished(), "-ff");
    s->update(0.2f);
    s->update(0.0f);
    // The update that finds every child given and finished ends the giving.
    EXPECT_EQ(finished(), "fff");
    EXPECT_TRUE(s->isFinished());
    EXPECT_TRUE(s->isDone());  // Done
}

} // namespace
