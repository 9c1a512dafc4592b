/*
 * Fills the factory slots so the reward, sequence and scoring event data classes make their game
 * objects, then fills the action makers and hands findReward to the cells' Reward state.
 */
#include "source/game/cells/rewards/RewardFactories.h"

#include "source/data/FactorySlot.h"
#include "source/game/board/cell/RewardState.h"
#include "source/game/cells/rewards/CellReward.h"
#include "source/game/cells/rewards/CellRewardAction.h"
#include "source/game/cells/rewards/CellRewardSequence.h"
#include "source/game/cells/rewards/FindReward.h"
#include "source/game/VornhelmScoringEvent.h"

void registerRewardFactories()
{
    FactorySlot<CellRewardClass>::fill(
        [](CellRewardClass* rewardClass, void*) -> AbstractClassInstance* { return new CellReward(rewardClass); });
    FactorySlot<CellRewardSequenceClass>::fill([](CellRewardSequenceClass* sequenceClass, void*) -> AbstractClassInstance* {
        return new CellRewardSequence(sequenceClass);
    });
    FactorySlot<VornhelmScoringEventClass>::fill(
        [](VornhelmScoringEventClass* eventClass, void*) -> AbstractClassInstance* {
            return new VornhelmScoringEvent(eventClass);
        });
    // Fatal if a word of the action table is left without a maker.
    registerRewardActionMakers();
    // From here on the Reward state resolves reward names through findReward.
    CBaseCell::RewardState::setRewardFinder(&findReward);
}
