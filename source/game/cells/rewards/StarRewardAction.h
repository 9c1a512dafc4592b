// "star": one star flies from the cell to the click-frenzy meter.
#pragma once

#include "source/game/cells/rewards/CellRewardInstantAction.h"

class StarRewardAction : public CellRewardInstantAction {
public:
    using CellRewardInstantAction::CellRewardInstantAction;

    void start() override;
};
