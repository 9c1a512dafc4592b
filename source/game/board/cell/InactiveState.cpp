/*
 * Entering only drops the cell's pending mark on its level, if it has one.
 */
#include "source/game/board/cell/InactiveState.h"

#include "source/game/INormalGameLevel.h"

void CBaseCell::InactiveState::enter()
{
    if (INormalGameLevel* level = cell()->getLevel())
        level->setCellPending(cell(), false);
}
