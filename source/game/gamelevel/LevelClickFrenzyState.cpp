// The level's click frenzy state.
#include "source/game/gamelevel/LevelClickFrenzyState.h"

#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/gamelevel/LevelStateSupport.h"

void GameLevel::LevelClickFrenzyState::enter()
{
    GameLevel* level = getOwner();
    // boardQuiet stays set for the whole frenzy; exit clears it again.
    level->boardQuiet = true;
    // The meter is told to stop running, yet update still ticks it every frame.
    if (level->pathMeter)
        level->pathMeter->setRunning(false);
    level->showScreenItem("frenzybacking", true, 1.0f);
    level->showScreenItem("normalbacking", false, 0.0f);
    // This state never restarts the timer. LevelClickFrenzyCooldownState::exit does that, and only
    // for timed levels.
    if (IVornhelmHud* hud = level->getHud())
        hud->setTimerRunning(false);
}

void GameLevel::LevelClickFrenzyState::exit()
{
    GameLevel* level = getOwner();
    level->boardQuiet = false;
    // The game manager's star grows are cleared as the frenzy ends, before the normal backing
    // returns.
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->clearStarGrows();
    level->showScreenItem("frenzybacking", false, 0.0f);
    level->showScreenItem("normalbacking", true, 1.0f);
}

void GameLevel::LevelClickFrenzyState::update(float dt)
{
    GameLevel* level = getOwner();
    if (level->pathMeter)
        level->pathMeter->update(dt);
    // Cells keep settling each frame, with both of settleBoard's flags false.
    level->settleBoard(dt, false, false);
}

void GameLevel::LevelClickFrenzyState::onMouseDown(const engine::Vector2<int>& point, int button)
{
    // All three mouse handlers go to the shared levelstates pot helpers, so the pots keep handling
    // input during the frenzy.
    levelstates::clickPot(getOwner(), point, button);
}

void GameLevel::LevelClickFrenzyState::onMouseMove(const engine::Vector2<int>& point)
{
    levelstates::hoverPot(getOwner(), point);
}

void GameLevel::LevelClickFrenzyState::onMouseWheel(const engine::Vector2<int>& point, int delta)
{
    levelstates::wheelPot(getOwner(), point, delta);
}
