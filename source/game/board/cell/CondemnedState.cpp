/*
 * Entering runs the cell's condemned hook and clears its pending mark on the level; exiting runs
 * the condemn-end hook.
 */
#include "source/game/board/cell/CondemnedState.h"

#include "source/game/INormalGameLevel.h"

void CBaseCell::CondemnedState::enter()
{
    CBaseCell* c = cell();
    c->onCondemned();
    if (INormalGameLevel* level = c->getLevel())
        level->setCellPending(c, false);
}

void CBaseCell::CondemnedState::exit()
{
    cell()->onCondemnEnd();
}
