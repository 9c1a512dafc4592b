// The building at rest between fundings: once a level's board has faded in
// fully it builds itself up (its settled pieces, the progress of a level's
// timer from nothing), and it starts funding when the chapter asks.
#pragma once

#include "source/game/building/VornhelmBuilding.h"

namespace buildingstates {

class BuildingIdleState : public VornhelmBuilding::BuildingState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    void begin() override;
    const char* getDebugName() const override { return "Building Hidden"; }
    // Idle: nothing to hurry.
    void skip() override {}

private:
    bool built_ = false;
};

} // namespace buildingstates
