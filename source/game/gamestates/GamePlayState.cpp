/*
 * Drives the chapter during play. Each update adds the time to the user's play time and updates
 * the chapter; once the chapter is done, it goes to the outro on success or ends the game on
 * failure. Mouse presses and wheel turns go to the chapter with float coordinates.
 */
#include "source/game/gamestates/GamePlayState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IGameLevel.h"
#include "source/game/gamestates/GameStateSupport.h"
#include "source/game/mode/GameMode.h"
#include "source/game/users/VornhelmUserData.h"

namespace gamestates {

void GamePlayState::enter()
{
    VornhelmGameMgr* manager = getOwner();
    if (manager->gameMode && manager->chapter)
        manager->gameMode->setChapterDescription(manager->chapter->getDescription());
}

void GamePlayState::update(float seconds)
{
    VornhelmGameMgr* manager = getOwner();
    if (IVornhelmApp* app = getVornhelmApp())
        if (VornhelmUserData* user = app->getUserData())
            user->addUserTime(seconds);
    // The chapter may end the game from its own update: keep it alive.
    const RefPtr<IVornhelmChapter> chapter = manager->chapter;
    if (!chapter)
        return;
    chapter->update(seconds);
    // The done check follows the update, so a chapter that ends on this frame is acted on in the
    // same frame.
    if (!chapter->isDone())
        return;
    if (chapter->isSucceeded())
        manager->changeState(manager->chapterOutroState.get());
    else
        manager->gameOver();
}

void GamePlayState::requestQuit()
{
    enterQuitConfirm(getOwner());
}

void GamePlayState::mouseDown(int x, int y, int button)
{
    if (IVornhelmChapter* chapter = getOwner()->chapter.get())
        chapter->onMouseDown(static_cast<float>(x), static_cast<float>(y), button);
}

void GamePlayState::mouseWheel(int x, int y, int delta)
{
    if (IVornhelmChapter* chapter = getOwner()->chapter.get())
        chapter->onMouseWheel(static_cast<float>(x), static_cast<float>(y), delta);
}

bool GamePlayState::canPause()
{
    IGameLevel* level = getOwner()->currentLevel();
    // With no level loaded, pausing is always allowed.
    return !level || level->allowsPause();
}

} // namespace gamestates
