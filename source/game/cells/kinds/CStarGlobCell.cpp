/*
 * Spitting asks the HUD to take one star per "eatnumstars" (1 by default) from the glob's world
 * position; without a manager or a HUD it does nothing.
 */
#include "source/game/cells/kinds/CStarGlobCell.h"

#include "source/data/CellClass.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"

void CStarGlobCell::spit()
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IVornhelmHud* hud = manager ? manager->getHud() : nullptr;
    if (!hud)
        return;
    const int stars = dataClass->attributes.getInt("eatnumstars", 1);
    for (int i = 0; i < stars; ++i)
        hud->takeStar(getWorldPosition());
}
