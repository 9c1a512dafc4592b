#include "source/game/chapterstates/LevelStatuesThrowingCoinsState.h"

#include "source/game/IVornhelmHud.h"
#include "source/game/VornhelmGameMgr.h"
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
    // Statues stand only in a building; a chapter without one has no
    // statue coins to wait for.
    done_ = true;
}

void LevelStatuesThrowingCoinsState::update(float)
{
    IVornhelmHud* hud = gameHud();
    if (done_ && !(hud && hud->isCoinScaleBusy()))
        getOwner()->changeState(getOwner()->levelPlayState.get());
}

} // namespace chapterstates
