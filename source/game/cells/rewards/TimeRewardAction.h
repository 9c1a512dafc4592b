// "time": an effect and sounds at the reward, then time for the player: the
// jackpot chest freezes in an untimed game, the level timer is frozen for the
// entry's "freezetime" in a timed one.
#pragma once

#include "source/game/cells/rewards/CellRewardInstantAction.h"

class TimeRewardAction : public CellRewardInstantAction {
public:
    // Seconds the timer freezes without "freezetime".
    static constexpr float kDefaultFreezeTime = 10.0f;

    using CellRewardInstantAction::CellRewardInstantAction;

    void start() override;
};
