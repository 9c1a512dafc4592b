// The level's intro state.
#include "source/game/gamelevel/LevelIntroState.h"

#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"

void GameLevel::LevelIntroState::enter()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    // The building's darkness is set to 0 before the board fades in.
    if (ILevelHost* host = level->getHost())
        host->setBuildingDarkness(0.0f, false, false);
    playSounds(levelClass->levelPresentSounds);
    level->setBoardFadeTarget(1.0f);
    // A tiny 0.003 s board step runs before recomputePaths, so the paths come from a board that
    // has updated at least once.
    if (Gameboard* board = level->getBoard())
        board->update(0.003f);
    level->recomputePaths();
    if (ILevelHost* host = level->getHost())
        host->resetBuilding();
    // A pop asked for before the level runs must not take the level's screens.
    if (IVornhelmApp* app = getVornhelmApp())
        app->clearPendingPops();
    // The empty layout shows nothing. Only its time-out of fadeTime + warmupTime runs, and onDone
    // follows.
    showLayout("", levelClass->fadeTime + levelClass->warmupTime, 0.5f, false, false, true);
}

void GameLevel::LevelIntroState::onDone()
{
    GameLevel* level = getOwner();
    // The tip screen is pushed before the change to play, so it sits on top when play begins; a
    // level without one goes straight to play.
    if (level->playTipScreen)
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->pushScreen(level->playTipScreen.get());
    level->changeState(level->playState.get());
}
