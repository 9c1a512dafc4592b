// The base of the actions that do all their work in start: the first update
// reports them finished, and finishing does nothing.
#pragma once

#include "source/game/cells/rewards/CellRewardAction.h"

class CellRewardInstantAction : public CellRewardAction {
public:
    using CellRewardAction::CellRewardAction;

    bool update(float) override { return true; }
    void finish() override {}
};
