/*
 * Asks the game manager, when one exists, to spit acid from the cell's world position.
 */
#include "source/game/cells/kinds/CAcidGlobCell.h"

#include "source/game/IVornhelmGameMgr.h"

void CAcidGlobCell::spit()
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->acidSpit("", getWorldPosition());
}
