// The cell of a completed network that is being shown before it unlocks: its
// image state and its path show the unlock processor's preview. A sparkle
// moves it on to SparkleWaiting; a click takes it out of the preview into a
// turn.
#pragma once

#include "source/game/board/cell/GameCellState.h"

class CBaseCell::PreviewingState : public CBaseCell::GameCellState {
public:
    void enter() override;
    void exit() override;
    void onClick(bool rightButton) override;
    void sparkle() override;
    bool isPreviewing() override { return true; }
    bool isBusy() override { return true; }
    std::string getDebugName() override { return "Previewing"; }
    bool canPreview() override { return true; }
    bool isRewardSequenceDone() override { return false; }
    bool canInterrupt() override { return false; }
};
