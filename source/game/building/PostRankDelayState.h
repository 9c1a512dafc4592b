// The pause after a funded rank: the tier's post-delay pieces play.
#pragma once

#include "source/game/building/VornhelmBuilding.h"

namespace buildingstates {

class PostRankDelayState : public VornhelmBuilding::BuildingState {
public:
    void enter() override;
    void update(float seconds) override;
    const char* getDebugName() const override { return "Post Fundage Delay"; }
    std::string getDebugText() override;

private:
    float timer_ = 0.0f;
};

} // namespace buildingstates
