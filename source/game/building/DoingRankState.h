// The funded rank plays: its start sound, the tier's pieces common to every
// rank and the rank's own, and the character's event, for the rank's time.
#pragma once

#include "source/game/building/VornhelmBuilding.h"

namespace buildingstates {

class DoingRankState : public VornhelmBuilding::BuildingState {
public:
    void enter() override;
    void update(float seconds) override;
    const char* getDebugName() const override { return "Rank State"; }

private:
    float timer_ = 0.0f;
    float rankTime_ = 0.0f;
};

} // namespace buildingstates
