// "frenzylightning": the lightning's line, and every struck cell is clicked,
// which during a click frenzy rewards it.
#pragma once

#include "source/game/cells/rewards/LightningRewardAction.h"

class FrenzyLightningRewardAction : public LightningRewardAction {
public:
    using LightningRewardAction::LightningRewardAction;

    void zap(IGameCell* cell) override;
};
