// The cell of an unlocking network that a sparkle has announced itself to:
// it shows the sparkle's images and counts the sparkles on their way until
// the first of them enters it and starts its reward.
#pragma once

#include "source/game/board/cell/GameCellState.h"

class CBaseCell::SparkleWaitingState : public CBaseCell::GameCellState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    void sparkle() override { ++sparkleCount_; }
    bool isAwaitingReward() override { return true; }
    bool isBusy() override { return true; }
    std::string getDebugName() override { return "SparkleWaiting"; }
    bool canPreview() override { return false; }
    bool isRewardSequenceDone() override { return false; }
    bool canInterrupt() override { return false; }

    int getSparkleCount() const { return sparkleCount_; }

private:
    bool firstUpdateDone_ = false;
    bool secondUpdateDone_ = false;
    int sparkleCount_ = 0;
};
