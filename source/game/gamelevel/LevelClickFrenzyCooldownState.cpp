// The level's click-frenzy cool-down state.
#include "source/game/gamelevel/LevelClickFrenzyCooldownState.h"

#include "engine/Random.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/gamelevel/LevelStateSupport.h"

void GameLevel::LevelClickFrenzyCooldownState::enter()
{
    GameLevel* level = getOwner();
    for (IGameCell* cell : GameCellSet(level->allCells))
        cell->setImageCondition("clickfrenzy_hover", false);
    // First phase, 1.3 s: each rewarded cell still on the board finishes its reward after a random
    // delay of up to 0.1 s.
    timer = 1.3f;
    firstPhase = true;
    // Rewarded cells that left the board meanwhile are not armed.
    for (IGameCell* cell : GameCellSet(level->frenzyRewardedCells)) {
        if (level->allCells.count(cell) == 0)
            continue;
        cell->setRewardFinishDelay(levelstates::randomUpTo(0.1f));
        cell->armRewardFinish();
    }
    // The HUD timer stays stopped through both phases; exit restarts it for timed levels.
    if (IVornhelmHud* hud = level->getHud())
        hud->setTimerRunning(false);
}

void GameLevel::LevelClickFrenzyCooldownState::update(float dt)
{
    GameLevel* level = getOwner();
    if (level->pathMeter)
        level->pathMeter->update(dt);
    if (Gameboard* board = level->getBoard())
        board->update(dt);
    timer -= dt;
    // Until the timer runs out, only the path meter and the board advance.
    if (timer >= 0.0f)
        return;
    // The 0.7 s second phase has ended, so play resumes about 2 s after enter.
    if (!firstPhase) {
        level->changeState(level->playState.get());
        return;
    }
    // The first phase has ended: every cell gets a random reward-end delay of up to 0.05 s, a
    // sound plays and the second phase starts.
    for (IGameCell* cell : GameCellSet(level->allCells))
        cell->setRewardEndDelay(levelstates::randomUpTo(0.05f));
    playSoundWithParams("pathexplode13+", 1.0f, 1.0f);
    timer = 0.7f;
    firstPhase = false;
}

void GameLevel::LevelClickFrenzyCooldownState::exit()
{
    GameLevel* level = getOwner();
    for (IGameCell* cell : GameCellSet(level->allCells))
        cell->setImageCondition("clickfrenzy_hover", false);
    // Clearing the set here lets the next frenzy start from no rewarded cells, since enter arms
    // the cells from it.
    level->frenzyRewardedCells.clear();
    if (IVornhelmHud* hud = level->getHud())
        hud->setTimerRunning(level->isTimed());
}
