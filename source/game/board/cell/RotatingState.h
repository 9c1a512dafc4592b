// The turning cell. The turn still to make is held as a count of sides and
// as an angle still to turn; clicks queue sides (at most four one way), the
// update turns at the class's speed and, when the angle runs out, commits
// the orientation on a whole side, turns the path and goes back to Idle.
// While the cell keeps rotating (the spinner) it turns on side after side
// and may break off into a fall.
#pragma once

#include "source/game/board/cell/GameCellState.h"

class CBaseCell::RotatingState : public CBaseCell::GameCellState {
public:
    // One side, in radians.
    static constexpr float kSide = 6.2831855f / 6.0f;
    // Clicks are taken while less than this is left to turn.
    static constexpr float kQueueLimit = 3.2f;

    void enter() override;
    void exit() override;
    void update(float seconds) override;
    void onClick(bool rightButton) override;
    bool isBusy() override { return true; }
    std::string getDebugName() override { return "Rotating"; }
    bool canPreview() override { return false; }
    bool canInterrupt() override { return true; }
    void interrupt(const std::string&) override;

    int getPendingTurn() const { return pendingTurn_; }
    float getRemaining() const { return remaining_; }
    float getAngle() const { return angle_; }

private:
    // One more side clockwise, as a right click queues it.
    void queueSide();

    int pendingTurn_ = 0;
    // Sides committed to the orientation while the cell kept rotating, which
    // the path has still to take.
    int unpathedTurn_ = 0;
    float remaining_ = 0.0f;
    float angle_ = 0.0f;
};
