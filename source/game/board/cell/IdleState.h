// The resting cell: settled, its paths on, its image stacks free to change.
// A click starts a turn (unless the class forbids turning); every update it
// starts to fall when the pot below it is empty.
#pragma once

#include "source/game/board/cell/GameCellState.h"

class CBaseCell::IdleState : public CBaseCell::GameCellState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    void onClick(bool rightButton) override;
    bool isFree() override { return true; }
    bool isIdle() override { return true; }
    std::string getDebugName() override { return "Idle"; }
    bool canPreview() override { return true; }
    bool canInterrupt() override { return true; }
};
