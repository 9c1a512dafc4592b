/*
 * Holds the chapter before a level until the building's statues have thrown their coins and the
 * HUD coin scale has settled, then moves to level play. enter decides whether there is anything to
 * wait for and connects to the signal throwStatueCoins returns. The slot sets done_, and update
 * polls done_ and the scale every frame.
 */
#include "source/game/chapterstates/LevelStatuesThrowingCoinsState.h"

#include "source/game/IVornhelmHud.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/building/VornhelmBuilding.h"
#include "source/game/chapterstates/ChapterStateSupport.h"

namespace chapterstates {

void LevelStatuesThrowingCoinsState::enter()
{
    IVornhelmHud* hud = gameHud();
    if (hud) {
        hud->setMidasStateActive("bonuslevelsucceeded", false);
        hud->setMidasStateActive("bonuslevelfailed", false);
    }
    if (VornhelmGameMgr* manager = gameMgr())
        manager->dismissAllTooltips();
    VornhelmChapter* chapter = getOwner();
    // Statues throw only before a normal level, and stand only in a
    // building: a chapter without one has no statue coins to wait for.
    VornhelmBuilding* building = chapter->getBuilding();
    // When done_ starts true, update still waits for a busy coin scale before the level begins.
    done_ = chapter->isCursorAtEnd() || chapter->isCursorOnBonus() || !building;
    if (!done_)
        building->throwStatueCoins().connect(this, &LevelStatuesThrowingCoinsState::onStatuesDone);
}

void LevelStatuesThrowingCoinsState::exit()
{
    if (VornhelmBuilding* building = getOwner()->getBuilding())
        building->statuesDone.disconnect(this);
}

void LevelStatuesThrowingCoinsState::onStatuesDone()
{
    done_ = true;
}

void LevelStatuesThrowingCoinsState::update(float)
{
    IVornhelmHud* hud = gameHud();
    // Without a HUD the scale counts as settled, so only done_ decides.
    if (done_ && !(hud && hud->isCoinScaleBusy()))
        getOwner()->changeState(getOwner()->levelPlayState.get());
}

} // namespace chapterstates
