/*
 * Loads the first chapter when the game begins and hands over to the chapter intro.
 */
#include "source/game/gamestates/GameInitState.h"

namespace gamestates {

void GameInitState::begin()
{
    VornhelmGameMgr* manager = getOwner();
    manager->loadFirstChapter();
    manager->changeState(manager->chapterIntroState.get());
}

} // namespace gamestates
