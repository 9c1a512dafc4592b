/*
 * Creates the game manager's ten states and registers the function that does so with the manager,
 * so each manager built after registerGameStates gets the full set.
 */
#include "source/game/gamestates/GameStates.h"

#include "source/game/VornhelmGameMgr.h"
#include "source/game/gamestates/ChapterIntroState.h"
#include "source/game/gamestates/ChapterOutroState.h"
#include "source/game/gamestates/EndGameConfirmState.h"
#include "source/game/gamestates/GameInitState.h"
#include "source/game/gamestates/GameOverState.h"
#include "source/game/gamestates/InGameMapState.h"
#include "source/game/gamestates/MapState.h"
#include "source/game/gamestates/PauseState.h"
#include "source/game/gamestates/GamePlayState.h"
#include "source/game/gamestates/QuitConfirmState.h"

#include <memory>

void makeGameStates(VornhelmGameMgr& manager)
{
    // Each assignment replaces any state already in that slot, and unique_ptr destroys the old
    // one.
    manager.gameInitState = std::make_unique<gamestates::GameInitState>();
    manager.chapterIntroState = std::make_unique<gamestates::ChapterIntroState>();
    manager.playState = std::make_unique<gamestates::GamePlayState>();
    manager.chapterOutroState = std::make_unique<gamestates::ChapterOutroState>();
    manager.mapState = std::make_unique<gamestates::MapState>();
    manager.gameOverState = std::make_unique<gamestates::GameOverState>();
    manager.pauseState = std::make_unique<gamestates::PauseState>();
    manager.inGameMapState = std::make_unique<gamestates::InGameMapState>();
    manager.quitConfirmState = std::make_unique<gamestates::QuitConfirmState>();
    manager.endGameConfirmState = std::make_unique<gamestates::EndGameConfirmState>();
}

void registerGameStates()
{
    // A plain function pointer is enough, since makeGameStates needs nothing beyond the manager it
    // is given.
    VornhelmGameMgr::setStatesMaker(&makeGameStates);
}
