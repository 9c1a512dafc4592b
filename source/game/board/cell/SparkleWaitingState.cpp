/*
 * Holds a cell in the sparkle-waiting look, pending on the level, counting the sparkles that
 * arrive until it leaves the state.
 */
#include "source/game/board/cell/SparkleWaitingState.h"

#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/INormalGameLevel.h"

void CBaseCell::SparkleWaitingState::enter()
{
    CBaseCell* c = cell();
    firstUpdateDone_ = false;
    secondUpdateDone_ = false;
    // Starts at one: the sparkle whose call moved the cell into this state.
    sparkleCount_ = 1;
    c->imageStack_->setImageStateFromTwo(c->rewardColour_, "sparklewaiting");
    c->onSparkleWaitStart();
    c->setImageCondition("sparkle", true);
    if (INormalGameLevel* level = c->getLevel())
        level->setCellPending(c, true);
}

void CBaseCell::SparkleWaitingState::update(float)
{
    CBaseCell* c = cell();
    // Each hook runs once, on the first and on the second update; later updates do nothing.
    if (!firstUpdateDone_) {
        c->onSparkleWaitFirstUpdate();
        firstUpdateDone_ = true;
    } else if (!secondUpdateDone_) {
        c->onSparkleWaitSecondUpdate();
        secondUpdateDone_ = true;
    }
}

void CBaseCell::SparkleWaitingState::exit()
{
    cell()->onSparkleWaitEnd();
}
