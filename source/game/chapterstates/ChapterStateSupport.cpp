/*
 * Gives chapter states the running game manager and its HUD, both null when no manager is running.
 */
#include "source/game/chapterstates/ChapterStateSupport.h"

#include "source/game/IVornhelmHud.h"
#include "source/game/VornhelmGameMgr.h"

namespace chapterstates {

VornhelmGameMgr* gameMgr()
{
    return getRunningGameMgr();
}

IVornhelmHud* gameHud()
{
    VornhelmGameMgr* manager = gameMgr();
    return manager ? manager->hud.get() : nullptr;
}

} // namespace chapterstates
