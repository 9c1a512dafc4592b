/*
 * Throws one coin from the reward's world position in the running normal level and adds the
 * entry's points to the cell's unlock processor; outside a normal level nothing happens.
 */
#include "source/game/cells/rewards/CoinPopRewardAction.h"

#include "engine/Engine.h"
#include "engine/Params.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/board/IUnlockProcessor.h"
#include "source/game/ICellReward.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ISceneObject.h"

void CoinPopRewardAction::start()
{
    const std::string flipAnim = params_.getString("flipanim", "copperCoinFlip");
    const int points = params_.getInt("points", 1);
    const int value = params_.getInt("value", 1);
    ISceneObject* scene = reward_ ? reward_->asSceneObject() : nullptr;
    // Without a reward scene the coin starts from a default-constructed position.
    const engine::Vector2<float> position = scene ? scene->getWorldPosition() : engine::Vector2<float>();
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IGameLevel* running = manager ? manager->currentLevel() : nullptr;
    INormalGameLevel* level = running ? running->asNormalLevel() : nullptr;
    if (!level)
        return;
    // A value outside 1..3 is only logged; the coin is still thrown with it.
    if (value > 3 || value < 1)
        if (engine::Engine* engine = engine::getEngine())
            engine->log("WARNING VALUE PROCESSED OUT OF EXPECTED RANGE! %s: %d\n", flipAnim.c_str(), value);
    level->throwCoin(flipAnim, value, position);
    // The processor is looked up for the reward's cell, or for null without a reward; no processor
    // means no points.
    if (IUnlockProcessor* processor = level->getCellUnlockProcessor(reward_ ? reward_->getCell() : nullptr))
        processor->addPoints(points);
}
