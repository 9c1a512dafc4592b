/*
 * Plays the entry's effect and sounds at the reward's position, then gives time through the HUD: a
 * freeze in an untimed game, added freeze time in a timed one.
 */
#include "source/game/cells/rewards/TimeRewardAction.h"

#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/ICellReward.h"
#include "source/tools/ISceneObject.h"

#include <vector>

void TimeRewardAction::start()
{
    ISceneObject* scene = reward_ ? reward_->asSceneObject() : nullptr;
    const engine::Vector2<float> position = scene ? scene->getWorldPosition() : engine::Vector2<float>();
    const std::string fx = params_.getString("fx", "");
    IVornhelmApp* app = getVornhelmApp();
    // An empty "fx" or no app plays no effect.
    if (app && !fx.empty())
        app->spawnEffectAt(fx, position);
    std::vector<std::string> sounds;
    splitCommaList(params_.getString("sounds", ""), sounds);
    // Sounds play even when there is no HUD.
    playSounds(sounds);
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IVornhelmHud* hud = manager ? manager->getHud() : nullptr;
    if (!hud)
        return;
    // manager is not null here, since hud came from it.
    if (!manager->isTimedGame())
        hud->setFrozen(true, false, false);
    else
        hud->addFreezeTime(params_.getFloat("freezetime", kDefaultFreezeTime));
}
