// The rewards' registration: after it, the reward, reward sequence and
// scoring event classes make their runtime objects, each keeping its class.
#include "source/game/cells/rewards/RewardFactories.h"

#include "engine/RefPtr.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellRewardSequenceClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/data/CellRewardActionClass.h"
#include "source/data/RewardActionWords.h"
#include "source/game/cells/rewards/CellReward.h"
#include "source/game/cells/rewards/CellRewardAction.h"
#include "source/game/cells/rewards/CoinPopRewardAction.h"
#include "source/game/cells/rewards/FrenzyLightningRewardAction.h"
#include "source/game/cells/rewards/LightningRewardAction.h"
#include "source/game/cells/rewards/StarRewardAction.h"
#include "source/game/cells/rewards/TimeRewardAction.h"
#include "source/game/cells/rewards/CellRewardSequence.h"
#include "source/game/VornhelmScoringEvent.h"
#include "tests/support/ExpectMade.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>

using testsupport::expectMade;

namespace {

class RewardFactoriesTest : public testsupport::HeadlessEngineTest {};

TEST_F(RewardFactoriesTest, RewardsSequencesAndScoringEventsComeFromTheirClasses)
{
    testsupport::ScopedFactorySlots restore;
    restore.empty<CellRewardClass>();
    restore.empty<CellRewardSequenceClass>();
    restore.empty<VornhelmScoringEventClass>();
    RefPtr<CellRewardClass> rewardClass = new CellRewardClass;
    EXPECT_EQ(rewardClass->createInstance(nullptr), nullptr) << "an empty slot makes nothing";

    registerRewardFactories();
    expectMade<CellReward>(rewardClass.get());
    RefPtr<CellRewardSequenceClass> sequenceClass = new CellRewardSequenceClass;
    expectMade<CellRewardSequence>(sequenceClass.get());
    RefPtr<VornhelmScoringEventClass> eventClass = new VornhelmScoringEventClass;
    expectMade<VornhelmScoringEvent>(eventClass.get());
}

// The start-up check passes every word of the table, so every one of them
// must make its own kind of action once the rewards are registered; a word
// the check knows but no maker makes would pass the start and stop the game
// at its first pay-out.
TEST_F(RewardFactoriesTest, EveryWordTheStartUpCheckKnowsMakesItsOwnKindOfAction)
{
    registerRewardFactories();
    const std::map<std::string, std::type_index> kinds = {
        {"popcoin", typeid(CoinPopRewardAction)},
        {"lightning", typeid(LightningRewardAction)},
        {"frenzylightning", typeid(FrenzyLightningRewardAction)},
        {"star", typeid(StarRewardAction)},
        {"time", typeid(TimeRewardAction)},
    };
    ASSERT_EQ(kinds.size(), RewardActionWords::kWords.size());
    for (const char* word : RewardActionWords::kWords) {
        ASSERT_EQ(kinds.count(word), 1u) << word << ": a word of the table this test does not know";
        RefPtr<CellRewardActionClass> entry = new CellRewardActionClass;
        entry->action = word;
        RefPtr<CellRewardAction> action = createRewardAction(*entry);
        ASSERT_TRUE(action) << word;
        CellRewardAction& made = *action;
        EXPECT_EQ(std::type_index(typeid(made)), kinds.at(word)) << word << " made " << typeid(made).name();
        EXPECT_EQ(&action->getParams(), &entry->params) << word << ": the action reads its entry's settings";
    }
    RefPtr<CellRewardActionClass> other = new CellRewardActionClass;
    other->action = "Star";
    EXPECT_FALSE(createRewardAction(*other)) << "the words are compared exactly";
}

} // namespace
