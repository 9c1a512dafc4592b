// The cell on its way out: its paths are off and it is not busy; it stays in
// this state until it is destroyed.
#pragma once

#include "source/game/board/cell/GameCellState.h"

class CBaseCell::CondemnedState : public CBaseCell::GameCellState {
public:
    void enter() override;
    void exit() override;
    bool isCondemned() override { return true; }
    bool isBusy() override { return true; }
    std::string getDebugName() override { return "Condemned"; }
    bool canPreview() override { return false; }
    bool canInterrupt() override { return false; }
};
