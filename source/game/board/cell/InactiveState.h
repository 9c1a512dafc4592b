// The state of a cell that does nothing: it ignores clicks and is not busy.
#pragma once

#include "source/game/board/cell/GameCellState.h"

class CBaseCell::InactiveState : public CBaseCell::GameCellState {
public:
    void enter() override;
    bool isFree() override { return true; }
    std::string getDebugName() override { return "Inactive!"; }
    bool canPreview() override { return false; }
    bool canInterrupt() override { return false; }
};
