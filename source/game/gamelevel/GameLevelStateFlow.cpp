// The level's own side of its states: the cells a click frenzy rewarded, the
// choice of the state that follows play, and the self-destruction that fades
// the board out and lets the level go.
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/gamelevel/GameLevelStates.h"

#include "engine/Engine.h"
#include "engine/UpdateContext.h"
#include "source/data/DataSetStack.h"
#include "source/game/FadingLevels.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/tools/ILayeredSceneObject.h"

#include <algorithm>
#include <cmath>

void GameLevel::onFrenzyCellRewarded(IGameCell* cell)
{
    if (!cell)
        return;
    if (hud)
        hud->onFrenzyClick();
    frenzyRewardedCells.insert(cell);
    if (frenzyRewardedCells.size() < pathCells.size())
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        ILayeredSceneObject* object = cell->asLayeredSceneObject();
        const engine::Vector2<float> at = object ? object->getWorldPosition() : engine::Vector2<float>();
        manager->fireEvents("perfectclickfrenzy", at, 0, "");
        manager->fireEvents("perfectclickfrenzyabspos", engine::Vector2<float>(500.0f, 300.0f), 0, "");
    }
    if (hud)
        hud->setFrenzyFastModeCountdown(0.75f);
}

void GameLevel::choosePostLevelState(LevelState* previous)
{
    if (previous)
        finishedStates.insert(previous);
    else
        finishedStates.clear();
    auto notRun = [this](LevelState* state) { return finishedStates.count(state) == 0; };
    auto fadeOut = [this] {
        fadingOut = true;
        fadeTarget = 0.0f;
    };
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    const bool timedGame = manager && manager->isTimedGame();
    LevelState* next = nullptr;
    if (!succeeded) {
        fadeOut();
        next = notRun(doneState.get()) ? doneState.get() : nullptr;
    } else if (isTimed() && notRun(timeCountState.get())) {
        next = timeCountState.get();
    } else if (!timedGame && dataClass->useJackpotChest && notRun(jackpotCountState.get())) {
        next = jackpotCountState.get();
    } else {
        fadeOut();
        if (notRun(countMoneyState.get()))
            next = countMoneyState.get();
        else if (notRun(doneState.get()))
            next = doneState.get();
    }
    changeState(next);
}

void GameLevel::selfDestruct()
{
    if (getCurrentState() == selfDestructState.get())
        return;
    selfReference = this;
    FadingLevels::add(this);
    // What the level put into its private set (a lost chest's "timecell")
    // must not answer the next level, made while this one still fades out.
    getDataSetStack().remove(privateDataSet.get());
    if (engine::Engine* e = engine::getEngine())
        e->updateSignal.connect(this, &GameLevel::onSelfDestructUpdate);
    changeState(selfDestructState.get());
}

void GameLevel::endFadeNow()
{
    FadingLevels::remove(this);
    if (engine::Engine* e = engine::getEngine())
        e->updateSignal.disconnect(this);
    // The last reference may go here: nothing of the level is touched after.
    RefPtr<GameLevel> released = std::move(selfReference);
}

void GameLevel::onSelfDestructUpdate(engine::UpdateContext* context)
{
    onSelfDestructFrame(context ? context->timeStep : 0.0f);
}

void GameLevel::onSelfDestructFrame(float dt)
{
    // Held for the frame: the state's update may let go of the level.
    RefPtr<GameLevel> keep = this;
    fadeTarget = 0.0f;
    const float fadeTime = dataClass ? dataClass->fadeTime : 0.0f;
    const float step = fadeTime > 0.0f ? std::fabs(dt / fadeTime) : 1.0f;
    if (boardFade != fadeTarget)
        setBoardFade(std::max(fadeTarget, boardFade - step));
    if (LevelState* state = getCurrentState())
        state->update(dt);
}
