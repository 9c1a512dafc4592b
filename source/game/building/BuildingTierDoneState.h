// The funded tier stands: its completion sounds play, its finish pieces
// settle, and the chapter hears once that the tier is done; the next level
// puts the tier away.
#pragma once

#include "source/game/building/VornhelmBuilding.h"

namespace buildingstates {

class BuildingTierDoneState : public VornhelmBuilding::BuildingState {
public:
    void enter() override;
    void update(float seconds) override;
    void finishTier() override;
    const char* getDebugName() const override { return "Building Tier Done"; }

private:
    bool fired_ = false;
};

} // namespace buildingstates
