/*
 * Sends one star from the reward cell's world position through the HUD; without a game manager,
 * HUD or layered cell scene nothing happens.
 */
#include "source/game/cells/rewards/StarRewardAction.h"

#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/IGameCell.h"
#include "source/tools/ILayeredSceneObject.h"

void StarRewardAction::start()
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IVornhelmHud* hud = manager ? manager->getHud() : nullptr;
    ILayeredSceneObject* scene = cell_ ? cell_->asLayeredSceneObject() : nullptr;
    if (hud && scene)
        hud->addStar(1.0f, 0.0f, scene->getWorldPosition());
}
