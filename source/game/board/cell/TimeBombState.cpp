/*
 * Counts a cell down to its pop, or to its reset when it is indestructible, and keeps it pending
 * on the level while it is in this state.
 */
#include "source/game/board/cell/TimeBombState.h"

#include "engine/Random.h"
#include "source/game/INormalGameLevel.h"

void CBaseCell::TimeBombState::enter()
{
    if (INormalGameLevel* level = cell()->getLevel())
        level->setCellPending(cell(), true);
}

void CBaseCell::TimeBombState::exit()
{
    if (INormalGameLevel* level = cell()->getLevel())
        level->setCellPending(cell(), false);
}

void CBaseCell::TimeBombState::setTimer(float minimum, float maximum)
{
    // Indestructible cells get the maximum plus a tenth of the range: 10 to 20 gives 21.
    if (cell()->isIndestructible())
        remaining_ = maximum + (maximum - minimum) * 0.1f;
    else
        remaining_ = engine::randomFloat(minimum, maximum);
}

void CBaseCell::TimeBombState::update(float seconds)
{
    // A negative time means the bomb has fired, so each timer fires only once.
    if (remaining_ < 0.0f)
        return;
    remaining_ -= seconds;
    if (remaining_ >= 0.0f)
        return;
    CBaseCell* c = cell();
    if (c->isIndestructible())
        c->resetToNormal();
    else
        c->pop();
}
