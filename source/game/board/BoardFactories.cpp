#include "source/game/board/BoardFactories.h"

#include "source/data/FactorySlot.h"
#include "source/game/board/Gameboard.h"

void registerBoardFactories()
{
    FactorySlot<GameboardClass>::fill(
        [](GameboardClass* boardClass, void*) -> AbstractClassInstance* { return new Gameboard(boardClass); });
}
