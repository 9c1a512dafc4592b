// The pause before a funded rank plays: the tier's full-tier pieces start
// for the whole funding, then its pre-delay pieces.
#pragma once

#include "source/game/building/VornhelmBuilding.h"

namespace buildingstates {

class PreRankDelayState : public VornhelmBuilding::BuildingState {
public:
    void enter() override;
    void update(float seconds) override;
    const char* getDebugName() const override { return "Pre Fundage Delay"; }
    std::string getDebugText() override;

private:
    float timer_ = 0.0f;
};

} // namespace buildingstates
