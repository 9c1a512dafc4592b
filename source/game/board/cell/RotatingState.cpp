/*
 * Turns a cell by sixths of a circle. Clicks add or take back sides and their angle, and each
 * update moves the drawn angle toward the target at the cell's rotate speed. When nothing is left
 * to turn, the orientation takes the pending sides and the path turns before the cell goes idle. A
 * cell that keeps rotating queues side after side and can break off into a fall.
 */
#include "source/game/board/cell/RotatingState.h"

#include "source/game/board/cell/FallingState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/board/Direction.h"

#include <algorithm>
#include <cmath>

void CBaseCell::RotatingState::enter()
{
    CBaseCell* c = cell();
    pendingTurn_ = 0;
    unpathedTurn_ = 0;
    remaining_ = 0.0f;
    const Direction& orientation = c->orientation_;
    // Orientation 2 starts the angle at 2·kSide, about 2.09 rad; an invalid orientation starts it
    // at 0.
    angle_ = orientation.isValid() ? static_cast<float>(orientation.value) * kSide : 0.0f;
    c->playSounds("rotate");
    c->onRotationStart();
    c->imageStack_->beginRotation(angle_);
    c->setImageCondition("rotating", true);
    if (INormalGameLevel* level = c->getLevel()) {
        level->markBoardChanged(c->getDebugName() + " begin rotate");
        level->setCellPending(c, false);
    }
}

void CBaseCell::RotatingState::exit()
{
    CBaseCell* c = cell();
    c->setImageCondition("rotating", false);
    c->imageStack_->endRotation(angle_);
    c->onRotationEnd();
}

void CBaseCell::RotatingState::queueSide()
{
    ++pendingTurn_;
    remaining_ += kSide;
}

void CBaseCell::RotatingState::onClick(bool rightButton)
{
    // Three sides leave 3.14 < 3.2 to turn, so a fourth click is taken and a fifth one refused.
    if (std::fabs(remaining_) >= kQueueLimit)
        return;
    if (rightButton) {
        queueSide();
    } else {
        // A left click turns the other way, so mixed clicks cancel out.
        remaining_ -= kSide;
        --pendingTurn_;
    }
    if (INormalGameLevel* level = currentNormalLevel())
        level->incrementTally();
}

void CBaseCell::RotatingState::update(float seconds)
{
    CBaseCell* c = cell();
    // With less than one side left, the cell either falls now or queues the next side, so the turn
    // does not run out.
    if (c->keepRotating_ && std::fabs(remaining_) < kSide) {
        Direction fall = Direction::down;
        if (INormalGameLevel* level = c->getLevel())
            level->getDefaultDirection(fall);
        if (c->canFallToward(fall)) {
            // The side in progress is given up.
            c->rotatePath(Direction::fromSide(unpathedTurn_ + pendingTurn_ - 1));
            c->orientation_.add(Direction::fromSide(pendingTurn_ - 1));
            if (GameCellState* falling = c->changeState("falling"))
                falling->setFallDirection(fall);
            return;
        }
        queueSide();
    }
    const float step = c->rotateSpeed_ * seconds;
    // Clamped to what is left, so the last move makes remaining_ exactly 0 for the equality tests
    // below; 0.6 rad per frame over 1.05 rad leaves 0.45, then 0.
    float delta = std::min(step, std::fabs(remaining_));
    if (remaining_ < 0.0f)
        delta = -delta;
    else if (remaining_ == 0.0f)
        delta = 0.0f;
    remaining_ -= delta;
    angle_ += delta;
    if (remaining_ == 0.0f) {
        c->orientation_.add(Direction::fromSide(pendingTurn_));
        // Snaps the angle to the whole side, which drops any float drift.
        angle_ = static_cast<float>(c->orientation_.value) * kSide;
    }
    c->imageStack_->setHostAngle(angle_);
    if (remaining_ != 0.0f)
        return;
    if (c->keepRotating_) {
        // The orientation holds the sides turned so far; the path takes
        // them all when the turn ends.
        unpathedTurn_ += pendingTurn_;
        pendingTurn_ = 0;
        queueSide();
        return;
    }
    // unpathedTurn_ is non-zero only after the keep-rotating branch below has run.
    c->rotatePath(Direction::fromSide(unpathedTurn_ + pendingTurn_));
    c->changeState("idle");
}

void CBaseCell::RotatingState::interrupt(const std::string&)
{
    cell()->changeState("idle");
}
