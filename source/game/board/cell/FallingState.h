// The falling cell: it moves from pot to pot in fixed steps of 1/30 s,
// speeding up, passes into the next host pot whenever it reaches a pot's
// centre with an empty one below, and lands (with the "land" sounds) after
// waiting 0.1 s at the centre of the last pot it entered.
#pragma once

#include "source/game/board/cell/GameCellState.h"

class CBaseCell::FallingState : public CBaseCell::GameCellState {
public:
    static constexpr float kStep = 1.0f / 30.0f;
    // The wait at the last pot's centre before landing.
    static constexpr float kLandWait = 0.1f;

    void enter() override;
    void exit() override;
    void update(float seconds) override;
    void setFallDirection(const Direction& direction) override { direction_ = Direction::fromSide(direction.value); }
    bool isFree() override { return true; }
    bool isFalling() override { return true; }
    std::string getDebugName() override { return "Falling"; }
    bool canPreview() override { return false; }
    bool canInterrupt() override { return true; }
    void interrupt(const std::string&) override;

    float getSpeed() const { return speed_; }
    float getAccel() const { return accel_; }
    const Direction& getDirection() const { return direction_; }

private:
    // One step of 1/30 s; true when the cell has landed.
    bool step();
    // The cell passes into the nearest host pot in the direction.
    void moveToNextPot();

    float accel_ = 0.0f;
    Direction direction_;
    float landTimer_ = 0.0f;
    float speed_ = 0.0f;
    float accumulator_ = 0.0f;
};
