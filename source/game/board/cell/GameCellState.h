// The base of the cell's states: a static state over the cell that adds the
// queries the cell forwards (free, busy, idle, falling, ...), the click, the
// fall direction, the unlocking and reward steps and the interrupt of a
// lightning zap. Each answer here is the one of a state that does not say
// otherwise.
#pragma once

#include "engine/StaticState.h"
#include "source/game/board/cell/CBaseCell.h"

#include <string>

namespace engine {
class DrawContext;
}

class CBaseCell::GameCellState : public StaticState<CBaseCell> {
public:
    ~GameCellState() override = default;

    virtual bool isFree() { return false; }
    virtual bool isInReward() { return false; }
    virtual void debugDraw(engine::DrawContext*) {}
    // false: the left button, true: the right one.
    virtual void onClick(bool) {}
    virtual bool isIdle() { return false; }
    virtual bool isFalling() { return false; }
    virtual bool isCondemned() { return false; }
    virtual bool isAwaitingReward() { return false; }
    virtual bool isPreviewing() { return false; }
    virtual void setFallDirection(const Direction&) {}
    virtual bool isBusy() { return false; }
    virtual std::string getDebugName() { return "BASE!"; }
    virtual void emptyHook() {}
    virtual void sparkle() {}
    virtual bool canPreview() { return true; }
    virtual void armRewardFinish() {}
    virtual bool isRewardSequenceDone() { return true; }
    virtual void notify(void*) {}
    virtual bool canInterrupt() { return true; }
    virtual void interrupt(const std::string&) {}
    virtual bool isFadeSwitching() { return false; }
    virtual bool reservedQuery() { return false; }
    virtual void setRewardEndDelay(float) {}

protected:
    CBaseCell* cell() const { return getOwner(); }
};
