// "popcoin": a coin of the entry's flip animation and value flies from the
// reward to the coin scale (or a kraken that wants it); its points go to the
// tally of the cell's unlock processor.
#pragma once

#include "source/game/cells/rewards/CellRewardInstantAction.h"

class CoinPopRewardAction : public CellRewardInstantAction {
public:
    using CellRewardInstantAction::CellRewardInstantAction;

    void start() override;
};
