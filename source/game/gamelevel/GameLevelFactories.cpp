/*
 * Fills the GameLevelClass factory slot with a lambda that builds a new GameLevel from the given
 * class and ignores the slot's second argument.
 */
#include "source/game/gamelevel/GameLevelFactories.h"

#include "source/data/FactorySlot.h"
#include "source/data/GameLevelClass.h"
#include "source/game/gamelevel/GameLevel.h"

void registerGameLevelFactories()
{
    FactorySlot<GameLevelClass>::fill([](GameLevelClass* levelClass, void*) -> AbstractClassInstance* {
        return new GameLevel(levelClass);
    });
}
