/*
 * Runs a glob's turn: after spawn sickness, and outside a click frenzy, it calls the kind's
 * spit(). A creature debug click runs that turn at once, and any other click goes to the base
 * cell.
 */
#include "source/game/cells/kinds/CGlobCell.h"

#include "source/game/INormalGameLevel.h"

CGlobCell::CGlobCell(CellClass* cellClass) : CNormalCell(cellClass)
{
    createDefaultPath(PathID());
}

void CGlobCell::takeTurn()
{
    if (!passSpawnSickness())
        return;
    INormalGameLevel* level = getLevel();
    if (level && level->isClickFrenzy())
        return;
    spit();
}

void CGlobCell::click(bool rightButton)
{
    if (isCreatureDebugClick(rightButton))
        takeTurn();
    else
        CNormalCell::click(rightButton);
}
