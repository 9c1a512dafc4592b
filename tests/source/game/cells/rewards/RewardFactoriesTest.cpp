// The rewards' registration: after it, the reward, reward sequence and
// scoring event classes make their runtime objects, each keeping its class.
#include "source/game/cells/rewards/RewardFactories.h"

#include "engine/RefPtr.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellRewardSequenceClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/game/cells/rewards/CellReward.h"
#include "source/game/cells/rewards/CellRewardSequence.h"
#include "source/game/VornhelmScoringEvent.h"
#include "tests/support/ExpectMade.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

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

} // namespace
