// The minotaur: a creature cell that charges across the board. Each of its
// turns arms a charge; a second later it picks a direction, weighted by the
// crushable cells lying in a row that way (the way back weighs 0.1), and
// runs in fixed steps of 1/30 s: it crushes the cell of each pot it enters,
// moves into that pot and leaves a rubble cell behind, until it meets
// something it cannot crush. An empty pot on the way is run through.
#pragma once

#include "source/game/board/Direction.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/cells/kinds/CNormalCell.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

class CMinotaurCell : public CNormalCell {
public:
    class CrushingState;

    // The countdown value of a charge that is not armed.
    static constexpr float kStopped = 1000.0f;
    // The weight of the direction the last charge came from.
    static constexpr float kReverseWeight = 0.1f;

    explicit CMinotaurCell(CellClass* cellClass);
    ~CMinotaurCell() override;

    void takeTurn() override;
    void endSpawnSickness() override { clearSpawnSickness(); }
    void update(float seconds) override;
    void click(bool rightButton) override;
    GameCellState* getStateByName(const std::string& name) override;
    // Hooks at the start and the end of a charge; empty.
    virtual void onChargeStart() {}
    virtual void onChargeEnd() {}

    // Picks the charge direction by weight and remembers it as the last one.
    Direction chooseChargeDirection();
    // The crushable cells in a row from the minotaur's pot towards the side.
    int countCrushable(const Direction& direction);

    float getChargeCountdown() const { return chargeCountdown_; }
    const Direction& getLastDirection() const { return lastDirection_; }
    void setLastDirection(const Direction& direction) { lastDirection_ = direction; }
    const Direction& getChargeDirection() const { return chargeDirection_; }

private:
    // One charge step into the next pot: crush its cell, move in, leave
    // rubble behind. False when the way is blocked.
    bool moveToNextPot(const Direction& direction);

    float chargeCountdown_ = kStopped;
    std::set<std::string> crushSounds_;
    Direction chargeDirection_ = Direction::up;
    std::string rubbleCellClass_;
    std::pair<float, float> chargeSpeedRange_;
    std::pair<float, float> chargeAccelRange_;
    Direction lastDirection_ = Direction::none;
    std::unique_ptr<CrushingState> crushingState_;
};

// The charge ("crushz0rz"): the minotaur runs on in fixed steps, its path
// dark, the cell busy at the level, until a step finds the way blocked and
// the grace after its last entered pot has run out.
class CMinotaurCell::CrushingState : public CBaseCell::GameCellState {
public:
    static constexpr float kStep = 1.0f / 30.0f;
    static constexpr float kGrace = 0.1f;

    explicit CrushingState(CMinotaurCell* minotaur) : minotaur(minotaur) {}

    void enter() override;
    void exit() override;
    void update(float seconds) override;
    bool isFree() override { return false; }
    bool isIdle() override { return false; }
    bool isBusy() override { return false; }
    bool canPreview() override { return false; }
    bool isRewardSequenceDone() override { return true; }
    bool canInterrupt() override { return true; }
    std::string getDebugName() override { return "Crushing"; }

    float getSpeed() const { return speed; }
    float getAccel() const { return accel; }

private:
    // One fixed step; false when it ends the charge.
    bool step();

    CMinotaurCell* minotaur;
    float accel = 0.0f;
    Direction direction = Direction::up;
    float graceTimer = 0.0f;
    float speed = 0.0f;
    float accumulator = 0.0f;
};
