// The raised statues throw their coins onto the coin scale, each at its own
// pace from a random point of its rectangle; when all are thrown the
// building rests again and tells whoever waits.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/building/VornhelmBuilding.h"

#include <vector>

namespace buildingstates {

class ThrowingBonusCoinsState : public VornhelmBuilding::BuildingState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    const char* getDebugName() const override { return "ThrowingCoins"; }

private:
    struct Thrower {
        RefPtr<VornhelmBuilding::CoinStatue> statue;
        int coinsLeft = 0;
        // Seconds towards the next coin.
        float phase = 0.0f;
    };

    std::vector<Thrower> throwers_;
};

} // namespace buildingstates
