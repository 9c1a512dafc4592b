// The cell counting down to its end: when the time is up an indestructible
// cell is reset to Idle and any other pops. The cell is busy meanwhile.
#pragma once

#include "source/game/board/cell/GameCellState.h"

class CBaseCell::TimeBombState : public CBaseCell::GameCellState {
public:
    void enter() override;
    void exit() override;
    void update(float seconds) override;
    bool isBusy() override { return true; }
    std::string getDebugName() override { return "Timebomb"; }
    bool canPreview() override { return false; }
    bool canInterrupt() override { return false; }

    // The time in seconds from the range: for an indestructible cell the
    // maximum plus a tenth of the range, else a draw from it.
    void setTimer(float minimum, float maximum);
    float getRemaining() const { return remaining_; }

private:
    float remaining_ = 0.0f;
};
