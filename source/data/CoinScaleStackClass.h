// The description of one coin stack of the HUD's coin scale: its capacity in
// compartments of coins, the height of a coin, the layout item it hangs on,
// and how its coins are scattered.
#pragma once

#include "engine/Object.h"

#include <string>
#include <utility>

class CoinScaleStackClass : public engine::Object {
public:
    ~CoinScaleStackClass() override = default;

    // The most coins a stack may hold: the game's stacks hold tens.
    static constexpr int kMaxCapacity = 10000;

    int compartmentSize = 1;
    int maxItems = 10;  // capacity in coins: compartments times compartmentSize
    int itemHeight = 5;
    std::string layoutAttach;
    int extraCompartments = 0;
    std::pair<float, float> coinXOffsetRange{0.0f, 0.0f};
    std::pair<float, float> coinXScaleRange{1.0f, 1.0f};
    int minGoalCoinsToUse = 0;
};
